/*
 * Shows one page of text in a table view whose cells are numbered from header row 0 and fixed
 * column 0. The model keeps every cell, headers included, in one flat vector and gives Qt rows and
 * columns that start one later, so cell (1,1) is model index (0,0). Colours and bold sit in a
 * separate hash keyed by row and column. The view keeps its own current cell, because row 0 and
 * column 0 have no model index. Moves by the user raise the cell events, while moves through
 * setRow and setCol do not.
 */
#include "grid/GrillaFlex.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace grid {

// ---------------------------------------------------------------------------
// ModeloFlex

int ModeloFlex::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : qMax(0, m_filas - 1); }

int ModeloFlex::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : qMax(0, m_columnas - 1); }

QVariant ModeloFlex::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) { return {}; }
    const int f = index.row() + 1;
    const int c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole: return texto(f, c);
    case Qt::BackgroundRole: {
        const QColor color = fondo(f, c);
        // A cell without a stored colour yields an invalid QColor; the empty variant lets the view
        // paint its usual background.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::FontRole:
        if (negrita(f, c)) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default: return {};
    }
}

QVariant ModeloFlex::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int f = orientation == Qt::Horizontal ? 0 : section + 1;
    const int c = orientation == Qt::Horizontal ? section + 1 : 0;
    if (role == Qt::DisplayRole) { return texto(f, c); }
    if (role == Qt::BackgroundRole) {
        const QColor color = fondo(f, c);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return {};
}

void ModeloFlex::redimensionar(int filas, int columnas)
{
    filas = qMax(1, filas);
    columnas = qMax(1, columnas);
    // An unchanged size must not reset the model, since a reset makes the view drop its current
    // index and selection.
    if (filas == m_filas && columnas == m_columnas) { return; }
    beginResetModel();
    std::vector<QString> nuevas(size_t(filas) * size_t(columnas));
    for (int f = 0; f < qMin(filas, m_filas); ++f) {
        for (int c = 0; c < qMin(columnas, m_columnas); ++c) {
            // The column count is the stride of the vector, so each kept cell gets a new place:
            // going from 3 to 4 columns, cell (1,2) moves from 1*3+2=5 to 1*4+2=6.
            nuevas[size_t(f) * size_t(columnas) + size_t(c)] = std::move(m_celdas[size_t(f) * size_t(m_columnas) + size_t(c)]);
        }
    }
    m_celdas = std::move(nuevas);
    // Format keys hold row and column, not a vector position, so the formats that still fit stay
    // valid; only those outside the new size are dropped.
    for (auto it = m_formatos.begin(); it != m_formatos.end();) {
        const int f = int(it.key() >> 32);
        const int c = int(it.key() & 0xFFFFFFFFu);
        it = (f >= filas || c >= columnas) ? m_formatos.erase(it) : std::next(it);
    }
    m_filas = filas;
    m_columnas = columnas;
    endResetModel();
}

QString ModeloFlex::texto(int fila, int columna) const
{
    if (fila < 0 || columna < 0 || fila >= m_filas || columna >= m_columnas) { return {}; }
    return m_celdas[size_t(fila) * size_t(m_columnas) + size_t(columna)];
}

void ModeloFlex::setTexto(int fila, int columna, const QString& texto)
{
    if (fila < 0 || columna < 0 || fila >= m_filas || columna >= m_columnas) {
        // Writing outside the grid throws, whereas texto() answers an empty string for the same
        // position.
        throw std::out_of_range("celda fuera de la grilla");
    }
    m_celdas[size_t(fila) * size_t(m_columnas) + size_t(columna)] = texto;
    avisarCambio(fila, columna);
}

void ModeloFlex::limpiar()
{
    beginResetModel();
    for (QString& s : m_celdas) { s.clear(); }
    m_formatos.clear();
    endResetModel();
}

// Takes the strings out of filas by moving them. A row shorter than the header leaves its last
// cells empty, and fields beyond the header are ignored. Column 0 stays empty until setColumnaFija
// fills it, and all formats are lost, so colours have to be set after this call.
void ModeloFlex::cargar(const QStringList& nombres, std::vector<QStringList>&& filas)
{
    beginResetModel();
    m_columnas = int(nombres.size()) + 1;
    m_filas = int(filas.size()) + 1;
    m_celdas.assign(size_t(m_filas) * size_t(m_columnas), QString());
    for (int c = 0; c < nombres.size(); ++c) { m_celdas[size_t(c) + 1] = nombres[c]; }
    for (size_t f = 0; f < filas.size(); ++f) {
        QStringList& fila = filas[f];
        for (int c = 0; c < fila.size() && c + 1 < m_columnas; ++c) {
            m_celdas[(f + 1) * size_t(m_columnas) + size_t(c) + 1] = std::move(fila[c]);
        }
    }
    m_formatos.clear();
    endResetModel();
}

void ModeloFlex::setColumnaFija(const QStringList& textos)
{
    // textos[0] belongs to row 1; extra texts are ignored and rows without a text keep what they
    // had.
    for (int f = 1; f < m_filas && f - 1 < textos.size(); ++f) { m_celdas[size_t(f) * size_t(m_columnas)] = textos[f - 1]; }
    if (m_filas > 1) { emit headerDataChanged(Qt::Vertical, 0, m_filas - 2); }
}

void ModeloFlex::setFondoFila(int fila, const QColor& color)
{
    for (int c = 1; c < m_columnas; ++c) { m_formatos[clave(fila, c)].fondo = color; }
}

void ModeloFlex::avisarFilas()
{
    if (m_filas > 1 && m_columnas > 1) { emit dataChanged(index(0, 0), index(m_filas - 2, m_columnas - 2)); }
}

// value() returns a default Formato for an unknown key and adds nothing to the hash, so reading
// formats does not make it grow.
QColor ModeloFlex::fondo(int fila, int columna) const { return m_formatos.value(clave(fila, columna)).fondo; }

void ModeloFlex::setFondo(int fila, int columna, const QColor& color)
{
    m_formatos[clave(fila, columna)].fondo = color;
    avisarCambio(fila, columna);
}

bool ModeloFlex::negrita(int fila, int columna) const { return m_formatos.value(clave(fila, columna)).negrita; }

void ModeloFlex::setNegrita(int fila, int columna, bool negrita)
{
    m_formatos[clave(fila, columna)].negrita = negrita;
    avisarCambio(fila, columna);
}

void ModeloFlex::avisarCambio(int fila, int columna)
{
    // Header cells are announced by section and inner cells by index, each one lower than the
    // grid's number: cell (3,2) is index (2,1). The corner (0,0) is neither, so it gives no
    // notice.
    if (fila == 0 && columna > 0) {
        emit headerDataChanged(Qt::Horizontal, columna - 1, columna - 1);
    } else if (columna == 0 && fila > 0) {
        emit headerDataChanged(Qt::Vertical, fila - 1, fila - 1);
    } else if (fila > 0 && columna > 0) {
        const QModelIndex i = index(fila - 1, columna - 1);
        emit dataChanged(i, i);
    }
}

// ---------------------------------------------------------------------------
// GrillaFlex

int CodigoTecla(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    default:
        // For digits and letters Qt's key value is already the character code, so it passes
        // unchanged.
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) { return qtKey; }
        // The function keys run on from 112: F5 gives 112 + 4 = 116.
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) { return 112 + (qtKey - Qt::Key_F1); }
        return 0;
    }
}

int EstadoMayusculas(Qt::KeyboardModifiers m)
{
    // The modifiers add up as bits, so Shift with Control gives 3.
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0)
        | (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

GrillaFlex::GrillaFlex(QWidget* parent) : QTableView(parent), m_modelo(new ModeloFlex(this))
{
    setModel(m_modelo);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
}

void GrillaFlex::setRows(int filas)
{
    m_modelo->redimensionar(filas, Cols());
    // The current cell is pulled back inside the smaller grid without any cell event: with row 9
    // current, setRows(5) leaves row 4.
    if (m_fila >= Rows()) { m_fila = Rows() - 1; }
}

void GrillaFlex::setCols(int columnas)
{
    m_modelo->redimensionar(Rows(), columnas);
    if (m_columna >= Cols()) { m_columna = Cols() - 1; }
}

void GrillaFlex::Clear() { m_modelo->limpiar(); }

void GrillaFlex::setRow(int fila)
{
    if (fila < 0 || fila >= Rows()) { throw std::out_of_range("fila fuera de la grilla"); }
    cambiarCelda(fila, m_columna);
}

void GrillaFlex::setCol(int columna)
{
    if (columna < 0 || columna >= Cols()) { throw std::out_of_range("columna fuera de la grilla"); }
    cambiarCelda(m_fila, columna);
}

// Records the cell and, when it has a model index, moves the view there too. A cell in row 0 or
// column 0 is only recorded, and the view's current index stays where it was. The flag makes
// currentChanged skip its events during the move, so a host can walk over the cells to format them
// without triggering its own handlers.
void GrillaFlex::cambiarCelda(int fila, int columna)
{
    m_fila = fila;
    m_columna = columna;
    if (fila >= 1 && columna >= 1) {
        m_moviendo = true;
        setCurrentIndex(m_modelo->index(fila - 1, columna - 1));
        m_moviendo = false;
    }
}

int GrillaFlex::ColWidth(int columna) const
{
    if (columna == 0) { return verticalHeader()->width() * TwipsPorPixel; }
    return columnWidth(columna - 1) * TwipsPorPixel;
}

void GrillaFlex::setColWidth(int columna, int twips)
{
    // Half a pixel is added before the integer division to round to the nearest: 1000 twips give
    // 1007 / 15 = 67 pixels. Negative widths become 0.
    const int px = qMax(0, (twips + TwipsPorPixel / 2) / TwipsPorPixel);
    if (columna == 0) {
        verticalHeader()->setFixedWidth(px);
    } else {
        setColumnWidth(columna - 1, px);
    }
}

int GrillaFlex::TextWidth(const QString& texto) const
{
    return QFontMetrics(font()).horizontalAdvance(texto) * TwipsPorPixel;
}

bool GrillaFlex::teclaDeOtroControl() const
{
    // A key reaches the grid from a control inside it (a host's in-place edit
    // box) only when that control left it: it stays that control's.
    const QWidget* foco = QApplication::focusWidget();
    return foco && foco != this && isAncestorOf(foco);
}

void GrillaFlex::keyPressEvent(QKeyEvent* event)
{
    if (teclaDeOtroControl()) {
        event->ignore();
        return;
    }
    int codigo = CodigoTecla(event->key());
    int mayusculas = EstadoMayusculas(event->modifiers());
    emit KeyDown(codigo, mayusculas);
    // Stops only when a handler turned a known code into 0. Keys that had no code to begin with go
    // on, and a change to another code has no effect on the table view, which receives the
    // original event.
    if (codigo == 0 && CodigoTecla(event->key()) != 0) { return; }
    // Control characters below 32, such as Enter, Escape and Tab, raise KeyDown but no KeyPress.
    if (!event->text().isEmpty() && event->text().front().unicode() >= 32) {
        int ascii = event->text().front().unicode();
        emit KeyPress(ascii);
        if (ascii == 0) { return; }
    }
    QTableView::keyPressEvent(event);
}

void GrillaFlex::keyReleaseEvent(QKeyEvent* event)
{
    if (teclaDeOtroControl()) {
        event->ignore();
        return;
    }
    int codigo = CodigoTecla(event->key());
    int mayusculas = EstadoMayusculas(event->modifiers());
    emit KeyUp(codigo, mayusculas);
    QTableView::keyReleaseEvent(event);
}

void GrillaFlex::mousePressEvent(QMouseEvent* event)
{
    int boton = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    int mayusculas = EstadoMayusculas(event->modifiers());
    float x = float(event->position().x() * TwipsPorPixel);
    float y = float(event->position().y() * TwipsPorPixel);
    // Raised before the table view handles the press, so a handler still finds the previous
    // current cell in Row() and Col().
    emit MouseDown(boton, mayusculas, x, y);
    QTableView::mousePressEvent(event);
}

void GrillaFlex::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Click comes after the table view has finished, when the current cell is already the new one.
    // Qt sends a second release after a double click, so a left double click raises Click both
    // before and after DblClick.
    if (event->button() == Qt::LeftButton) { emit Click(); }
}

void GrillaFlex::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void GrillaFlex::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit GotFocus();
}

void GrillaFlex::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    emit LostFocus();
}

void GrillaFlex::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_moviendo || !current.isValid()) { return; }
    const int fila = current.row() + 1;
    const int columna = current.column() + 1;
    if (fila == m_fila && columna == m_columna) { return; }
    // The order matters: during LeaveCell, Row() and Col() still give the cell being left;
    // RowColChange and EnterCell already see the new one.
    emit LeaveCell();
    m_fila = fila;
    m_columna = columna;
    emit RowColChange();
    emit EnterCell();
}

} // namespace grid
