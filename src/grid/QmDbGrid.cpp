/*
 * Builds the grid control's widgets, wires their signals to handlers and keeps the properties that
 * a form stores and restores. The properties have to be in place before LoadQmDBGrid, which
 * derives the main table and equivalences from the query, resets the paging, search and sort
 * column and starts the first load; until then the control is disabled. Sorting works through
 * shared state: a button sets m_ordenSent, and ArmarOrderBy turns it and the current column into
 * m_orderBy. Paging, sorting and grid key handlers run inside enManejador, which turns an
 * exception into a message to the user. Key signals pass their arguments by reference, so a
 * listener can change or cancel a key before the control acts on it.
 */
#include "grid/QmDbGrid.h"

#include "grid/GridLog.h"
#include "grid/GrillaFlex.h"
#include "grid/ModExportarExcel.h"
#include "grid/QmDbGridInterno.h"
#include "platform/dialogs/MessageService.h"
#include "platform/sqldialect/Identifiers.h"
#include "suite/Instancias.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The control's creation, layout, events, properties and start-up, its sorting,
// toolbars and keys; the pages are in QmDbGridPaginas.cpp, the search and the
// columns in QmDbGridColumnas.cpp.

namespace grid {

namespace {

const QColor kCeldaActiva(0, 255, 255);    // the platform's 0xFFFF00, red in the low byte

} // namespace

// ---------------------------------------------------------------------------
// Creation and layout

QmDbGrid::QmDbGrid(QWidget* parent) : QWidget(parent)
{
    // Has to come first: the lines below already use the widgets it creates.
    construir();
    // Creation: first page, no choice, no records box text, disabled until loaded.
    m_paginacion.setActual(1);
    m_camposSel.clear();
    CboRegistros->setEditText(QString());
    // Second names for the same two widgets, not further widgets; they are owned by the parents
    // given in construir.
    MsFlexGrid = MSFlexGrid1;
    TxtEdit = txtEdit1;
    setEnabled(false);
}

// The shared connection belongs to the program, not to a grid: it stays as it is.
QmDbGrid::~QmDbGrid() = default;

// Creates the widgets once, places the bars, then connects the signals. The page list gets its
// model before its signal is connected, so filling it here cannot run cboPagSelect_Click.
void QmDbGrid::construir()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(2);

    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    auto* filtros = new QHBoxLayout(FrmFiltros);
    filtros->setContentsMargins(2, 2, 2, 2);
    Label2 = new QLabel(QStringLiteral("Buscar por:"), FrmFiltros);
    Label2->setObjectName(QStringLiteral("Label2"));
    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setObjectName(QStringLiteral("CboFiltroCampo"));
    CboFiltroCampo->setMinimumContentsLength(12);
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    Label1 = new QLabel(QStringLiteral("Registros:"), FrmFiltros);
    Label1->setObjectName(QStringLiteral("Label1"));
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setObjectName(QStringLiteral("CboRegistros"));
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    for (int n : {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 100, 500, 1000, 2000}) { CboRegistros->addItem(QString::number(n)); }
    // The validator lets only digits through, but also an empty text and numbers outside the list,
    // so a handler that reads this box still has to check the range.
    CboRegistros->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), CboRegistros));
    // Lets eventFilter catch the Enter key in the editable part of the combo box.
    CboRegistros->lineEdit()->installEventFilter(this);
    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    // The key becomes the button's object name. It has no click action of its own; the caller
    // connects one or gives it a menu.
    auto boton = [this](QToolBar* barra, const QString& clave, const QString& tip, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(barra);
        b->setObjectName(clave);
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icono));
        barra->addWidget(b);
        return b;
    };
    QToolButton* buscar = boton(Toolbar1, QStringLiteral("BUSCAR"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);
    // The order of the two entries is their meaning: the position plus one is the value of m_find,
    // so 1 searches the current page and 2 all pages. Inserting or swapping entries would change
    // what stored settings mean.
    m_menuBuscar = new QMenu(buscar);
    m_menuBuscar->addAction(QStringLiteral("  Buscar en Página Actual"))->setObjectName(QStringLiteral("ActualPage"));
    m_menuBuscar->addAction(QStringLiteral("  Buscar en todas las Páginas"))->setObjectName(QStringLiteral("AllPage"));
    buscar->setMenu(m_menuBuscar);
    // The button has two parts: a click on it searches at once, and the arrow beside it opens the
    // menu that sets the scope.
    buscar->setPopupMode(QToolButton::MenuButtonPopup);
    connect(buscar, &QToolButton::clicked, this, [this] { Toolbar1_ButtonClick(QStringLiteral("BUSCAR")); });
    connect(m_menuBuscar, &QMenu::triggered, this,
            [this](QAction* a) { elegirMenu(m_menuBuscar, m_menuBuscar->actions().indexOf(a) + 1); });
    for (auto [clave, tip, icono] : {std::tuple{"ACTUALIZAR", "Actualizar", QStyle::SP_BrowserReload},
                                     std::tuple{"AJUSTACOL", "Ajustar Columnas", QStyle::SP_ToolBarHorizontalExtensionButton},
                                     std::tuple{"Excel", "Exportar a Excel", QStyle::SP_DialogSaveButton}}) {
        QToolButton* b = boton(Toolbar1, QString::fromLatin1(clave), QString::fromUtf8(tip), icono);
        // A copy of its own for each button, because the lambda lives on after the loop variables
        // are gone.
        const QString k = QString::fromLatin1(clave);
        connect(b, &QToolButton::clicked, this, [this, k] { Toolbar1_ButtonClick(k); });
    }
    filtros->addWidget(Label2);
    filtros->addWidget(CboFiltroCampo);
    filtros->addWidget(txtBuscar, 1);
    filtros->addWidget(Label1);
    filtros->addWidget(CboRegistros);
    filtros->addWidget(Toolbar1);

    MSFlexGrid1 = new GrillaFlex(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // A child of the viewport, not of the grid frame, so its position is measured in the same
    // coordinates as the cells it covers.
    txtEdit1 = new QLineEdit(MSFlexGrid1->viewport());
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    // With tracking on, move events arrive even when no button is held; eventFilter reports those
    // with button 0.
    txtEdit1->setMouseTracking(true);
    txtEdit1->hide();
    txtEdit1->installEventFilter(this);

    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    auto* comandos = new QHBoxLayout(FrmComandos);
    comandos->setContentsMargins(2, 2, 2, 2);
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setObjectName(QStringLiteral("cboPagSelect"));
    m_modeloPaginas = new ModeloPaginas(cboPagSelect);
    cboPagSelect->setModel(m_modeloPaginas);
    cboPagSelect->setMinimumContentsLength(6);
    auto paginaBoton = [this](const char* nombre, QStyle::StandardPixmap icono, const char* tip) {
        auto* b = new QPushButton(style()->standardIcon(icono), QString(), FrmComandos);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    cmdPrimero = paginaBoton("cmdPrimero", QStyle::SP_MediaSkipBackward, "Primera página");
    cmdAnterior = paginaBoton("cmdAnterior", QStyle::SP_MediaSeekBackward, "Página anterior");
    cmdSiguiente = paginaBoton("cmdSiguiente", QStyle::SP_MediaSeekForward, "Página siguiente");
    cmdUltimo = paginaBoton("cmdUltimo", QStyle::SP_MediaSkipForward, "Última página");
    lblPaginas = new QLabel(FrmComandos);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    cmdColumnas = new QPushButton(QStringLiteral("Columnas"), FrmComandos);
    cmdColumnas->setObjectName(QStringLiteral("cmdColumnas"));
    // Stays hidden until LoadQmDBGrid shows it according to m_columnas.
    cmdColumnas->hide();
    Toolbar2 = new QToolBar(FrmComandos);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    QToolButton* orden = boton(Toolbar2, QStringLiteral("Orden"), QStringLiteral("Opciones de Ordenamiento"), QStyle::SP_FileDialogListView);
    // As in the search menu, the position plus one is the stored value, here m_order: 1 for a
    // single sort column, 2 for several.
    m_menuOrden = new QMenu(orden);
    m_menuOrden->addAction(QStringLiteral("  Ordemaniento Individual"))->setObjectName(QStringLiteral("ActualPage"));
    m_menuOrden->addAction(QStringLiteral("  Ordenamiento Múltiple"))->setObjectName(QStringLiteral("AllPage"));
    orden->setMenu(m_menuOrden);
    // This button has no action of its own, so a click anywhere on it opens the menu.
    orden->setPopupMode(QToolButton::InstantPopup);
    connect(m_menuOrden, &QMenu::triggered, this,
            [this](QAction* a) { elegirMenu(m_menuOrden, m_menuOrden->actions().indexOf(a) + 1); });
    auto imagen = [this](const char* nombre, QStyle::StandardPixmap icono, const char* tip) {
        auto* b = new QToolButton(FrmComandos);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoRaise(true);
        return b;
    };
    ImgOrdenN = imagen("ImgOrdenN", QStyle::SP_DialogResetButton, "Orden Natural");
    ImgOrdenAsc = imagen("ImgOrdenAsc", QStyle::SP_ArrowUp, "Orden Ascendente");
    ImgOrdenDesc = imagen("ImgOrdenDesc", QStyle::SP_ArrowDown, "Orden Descendente");
    comandos->addWidget(lblPagSelect);
    comandos->addWidget(cboPagSelect);
    comandos->addWidget(cmdPrimero);
    comandos->addWidget(cmdAnterior);
    comandos->addWidget(cmdSiguiente);
    comandos->addWidget(cmdUltimo);
    comandos->addWidget(lblPaginas);
    comandos->addStretch(1);
    comandos->addWidget(cmdColumnas);
    comandos->addWidget(Toolbar2);
    comandos->addWidget(ImgOrdenN);
    comandos->addWidget(ImgOrdenAsc);
    comandos->addWidget(ImgOrdenDesc);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Shows the sort order in force; ArmarOrderBy writes it. The stretch of 1 gives it the room
    // that the cancel button and the progress bar leave.
    m_panelOrden = new QLabel(StatusBar1);
    m_panelOrden->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(m_panelOrden, 1);
    CmdCancel = new QPushButton(QStringLiteral("Cancelar carga..."), StatusBar1);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->hide();
    Pbar = new QProgressBar(StatusBar1);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->setMaximumWidth(150);
    Pbar->setTextVisible(false);
    StatusBar1->addPermanentWidget(CmdCancel);
    StatusBar1->addPermanentWidget(Pbar);

    ubicarBarras();

    // currentIndexChanged also fires when code changes the selection, not just when the user does.
    // CboRegistros below uses activated, which fires for a choice by the user alone.
    connect(cboPagSelect, &QComboBox::currentIndexChanged, this, [this](int i) { enManejador([&] { cboPagSelect_Click(i); }); });
    connect(cmdPrimero, &QPushButton::clicked, this, [this] { enManejador([this] { cmdPrimero_Click(); }); });
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { enManejador([this] { cmdAnterior_Click(); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { enManejador([this] { cmdSiguiente_Click(); }); });
    connect(cmdUltimo, &QPushButton::clicked, this, [this] { enManejador([this] { cmdUltimo_Click(); }); });
    // Only raises a flag, so it stops nothing by itself. LoadQmDBGrid and the ACTUALIZAR button
    // lower it again before they load.
    connect(CmdCancel, &QPushButton::clicked, this, [this] { m_cancelarCarga = true; });
    connect(CboRegistros, &QComboBox::activated, this, [this](int i) { enManejador([&] { CboRegistros_Click(i); }); });
    connect(cmdColumnas, &QPushButton::clicked, this, [this] { enManejador([this] { cmdColumnas_Click(); }); });
    connect(ImgOrdenN, &QToolButton::clicked, this, [this] { enManejador([this] { ImgOrdenN_Click(); }); });
    connect(ImgOrdenAsc, &QToolButton::clicked, this, [this] { enManejador([this] { ImgOrdenAsc_Click(); }); });
    connect(ImgOrdenDesc, &QToolButton::clicked, this, [this] { enManejador([this] { ImgOrdenDesc_Click(); }); });
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { enManejador([this] { BuscarTexto(); }); });

    GrillaFlex* g = MSFlexGrid1;
    // The click paints the cell again even when it was already current, because no EnterCell needs
    // to come in that case. The signal goes out whether or not painting is switched on.
    connect(g, &GrillaFlex::Click, this, [this] {
        if (pPintaFilaSel) {
            MSFlexGrid1->setCellBackColor(kCeldaActiva);
            MSFlexGrid1->setCellFontBold(true);
        }
        emit MsFlexGridClick();
    });
    connect(g, &GrillaFlex::DblClick, this, &QmDbGrid::MsFlexGridDblClick);
    connect(g, &GrillaFlex::GotFocus, this, &QmDbGrid::MsFlexGridGotFocus);
    connect(g, &GrillaFlex::LostFocus, this, &QmDbGrid::MsFlexGridLostFocus);
    connect(g, &GrillaFlex::EnterCell, this, [this] { entrarCelda(true); });
    // Undoes the paint of EnterCell with fixed values, white and normal weight, so a colour the
    // cell had before it was entered does not come back.
    connect(g, &GrillaFlex::LeaveCell, this, [this] {
        if (pPintaFilaSel) {
            MSFlexGrid1->setCellBackColor(Qt::white);
            MSFlexGrid1->setCellFontBold(false);
        }
        emit MSFlexGridLeaveCell();
    });
    // Goes through teclaGrilla and not straight to the outer signal, since the control itself acts
    // on the paging and arrow keys after the listeners.
    connect(g, &GrillaFlex::KeyDown, this, [this](int& k, int& s) { teclaGrilla(k, s); });
    connect(g, &GrillaFlex::KeyPress, this, &QmDbGrid::MSFlexGridKeyPress);
    connect(g, &GrillaFlex::KeyUp, this, &QmDbGrid::MSFlexGridKeyUp);
    connect(g, &GrillaFlex::MouseDown, this, &QmDbGrid::MSFlexGridMouseDown);
    connect(g, &GrillaFlex::RowColChange, this, &QmDbGrid::MSFlexGridRowColChange);
    connect(txtEdit1, &QLineEdit::textChanged, this, &QmDbGrid::txtEditChange);
}

// Empties the layout and fills it again in the wanted order. The bars stay children of the grid
// throughout, so their contents and connections are kept, and it can be called as often as an
// alignment changes.
void QmDbGrid::ubicarBarras()
{
    auto* raiz = static_cast<QVBoxLayout*>(layout());
    while (raiz->count() > 0) { raiz->takeAt(0); }
    // Only 1 puts the command bar above and only 2 puts the filter bar below; other values fall to
    // the opposite side. With the defaults 2 and 1 the order is filters, grid, commands, status
    // bar; with 1 and 1 it is commands, filters, grid, status bar.
    const bool comandosArriba = m_alignCommandBar == 1;
    const bool filtrosAbajo = m_alignFilterBar == 2;
    if (comandosArriba) { raiz->addWidget(FrmComandos); }
    if (!filtrosAbajo) { raiz->addWidget(FrmFiltros); }
    raiz->addWidget(MSFlexGrid1, 1);
    if (!comandosArriba) { raiz->addWidget(FrmComandos); }
    if (filtrosAbajo) { raiz->addWidget(FrmFiltros); }
    raiz->addWidget(StatusBar1);
}

// Watches the text part of CboRegistros and the cell editor. Returning true swallows the event;
// returning false or passing it to the base class lets the widget handle it as usual.
bool QmDbGrid::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == CboRegistros->lineEdit() && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Covers both the main Enter key and the one on the number pad. The event is swallowed, so
        // the line edit does not handle it a second time.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            enManejador([this] { CboRegistros_Enter(); });
            return true;
        }
        return false;
    }
    if (objeto == txtEdit1) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            // The highlight moves from the cell to the editor lying over it, so that two
            // highlighted places are not shown at once. This happens whatever pPintaFilaSel says.
            MSFlexGrid1->setCellFontBold(false);
            MSFlexGrid1->setCellBackColor(Qt::white);
            txtEdit1->setStyleSheet(QStringLiteral("background-color: #00FFFF; font-weight: bold;"));
            emit txtEditGotFocus();
            break;
        case QEvent::FocusOut:
            txtEdit1->setStyleSheet(QStringLiteral("background-color: #FFFFFF; font-weight: normal;"));
            emit txtEditLostFocus();
            break;
        case QEvent::MouseButtonRelease: emit txtEditClick(); break;
        case QEvent::MouseButtonDblClick: emit txtEditDblClick(); break;
        // Movement over the editor is reported through txtEditMouseDown, with button 1 while the
        // left one is held and 0 otherwise, and the position converted from pixels to twips.
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(evento);
            int boton = m->buttons().testFlag(Qt::LeftButton) ? 1 : 0;
            int mayusculas = EstadoMayusculas(m->modifiers());
            float x = float(m->position().x() * TwipsPorPixel);
            float y = float(m->position().y() * TwipsPorPixel);
            emit txtEditMouseDown(boton, mayusculas, x, y);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            int codigo = CodigoTecla(k->key());
            int mayusculas = EstadoMayusculas(k->modifiers());
            emit txtEditKeyDown(codigo, mayusculas);
            // A listener cancels the key by setting its code to 0. The second test is needed
            // because a key that CodigoTecla does not know starts out as 0, and it must still
            // reach the editor.
            if (codigo == 0 && CodigoTecla(k->key()) != 0) { return true; }
            // Control characters, those below 32 such as Enter, Tab and Backspace, give no
            // txtEditKeyPress. A listener that sets the character to 0 keeps it out of the text;
            // with any other value the original event goes on unchanged.
            if (!k->text().isEmpty() && k->text().front().unicode() >= 32) {
                int ascii = k->text().front().unicode();
                emit txtEditKeyPress(ascii);
                if (ascii == 0) { return true; }
            }
            break;
        }
        default: break;
        }
    }
    // The events that ended in break above also arrive here, so the editor still does its own work
    // after the signals were sent.
    return QWidget::eventFilter(objeto, evento);
}

// Wraps a handler called from a Qt signal or event, since an exception must not travel up through
// Qt's event loop. It logs the error and shows it, and the control goes on with whatever state the
// handler had reached. It catches what derives from std::exception, nothing else.
void QmDbGrid::enManejador(const std::function<void()>& trabajo)
{
    try {
        trabajo();
    } catch (const std::exception& e) {
        qCWarning(lcGrid).noquote() << "grilla:" << e.what();
        informarError(base::errFromException(e));
    }
}

int QmDbGrid::informarError(const base::ErrObject& err) const { return suite::Utilidades().MostrarError(err); }

// Made on each use: the program's connection object may be replaced between uses.
ServicioGrilla QmDbGrid::servicio() const { return ServicioGrilla(suite::Conexion().ConexionAdo()); }

Dialecto QmDbGrid::dialecto() const { return suite::Conexion().ConexionAdo().dialect(); }

// ---------------------------------------------------------------------------
// Properties

void QmDbGrid::IniciarPropiedades()
{
    // The values of a new control, written straight to the fields, so no change notification goes
    // out.
    m_sql.clear();
    m_primaryKey = QStringLiteral("ID");
    m_find = 2;
    m_order = 1;
    m_alignCommandBar = 2;
    m_alignFilterBar = 1;
    // Set directly, so the limit of 2000 in TamanoTecleado, which is for sizes typed by the user,
    // does not apply to this value.
    m_paginacion.setTamanoPagina(4000);
    m_formatDate = 103;
    ubicarBarras();
}

// Restores the stored properties one by one. The three helpers check the type of a stored value
// first, and one that cannot be converted leaves its property as it was instead of ending the
// whole reading.
void QmDbGrid::LeerPropiedades(const AlmacenPropiedades& a)
{
    auto texto = [&](const char* clave, const QString& def, auto asignar) {
        const QVariant v = a.Leer(QString::fromLatin1(clave), def);
        if (v.canConvert<QString>()) { asignar(v.toString()); }
    };
    auto entero = [&](const char* clave, long def, auto asignar) {
        const QVariant v = a.Leer(QString::fromLatin1(clave), QVariant::fromValue(def));
        bool ok = false;
        // A boolean is not taken as a number: ok stays false and the entry is skipped. The rest is
        // read through its text, so 103 and "103" both work, while "12.5" is passed over.
        const long n = v.metaType().id() == QMetaType::Bool ? 0 : v.toString().toLong(&ok);
        if (ok) {
            // setFind and setOrder throw for a value that has no menu entry. Catching it here lets
            // the entries that follow still be read.
            try {
                asignar(n);
            } catch (const std::exception&) {
                // a failing step is passed over
            }
        }
    };
    auto logico = [&](const char* clave, bool def, auto asignar) {
        const QVariant v = a.Leer(QString::fromLatin1(clave), def);
        if (v.metaType().id() == QMetaType::Bool) {
            asignar(v.toBool());
        } else {
            // A value that is not a boolean counts when its text is a whole number: 0 is false,
            // while 1 and -1 are true. Other text is skipped.
            bool ok = false;
            const int n = v.toString().toInt(&ok);
            if (ok) { asignar(n != 0); }
        }
    };
    // Assigned directly and not through setSQL, which appends a blank: a query saved and read
    // repeatedly would grow by one character each time.
    texto("SQL", QString(), [this](const QString& v) { m_sql = v; });
    texto("PrimaryKey", QStringLiteral("ID"), [this](const QString& v) { m_primaryKey = v; });
    entero("Find", 2, [this](long v) { setFind(int(v)); });
    entero("Order", 1, [this](long v) { setOrder(int(v)); });
    // Both alignments go straight to their fields, because their setters would lay the bars out
    // once for each; the single call at the end does it when both are known.
    entero("AlignCommandBar", 2, [this](long v) { m_alignCommandBar = v; });
    entero("AlignFilterBar", 1, [this](long v) { m_alignFilterBar = v; });
    // The fallback here is 5 rows, unlike the 4000 that IniciarPropiedades gives a new control.
    entero("PageSize", 5, [this](long v) { m_paginacion.setTamanoPagina(v); });
    logico("AnchoColFijo", true, [this](bool v) { m_anchoColFijo = v; });
    texto("CamposSel", QString(), [this](const QString& v) { m_camposSel = v; });
    texto("Campos", QString(), [this](const QString& v) { m_campos = v; });
    texto("OrdinalSel", QString(), [this](const QString& v) { m_ordinalSel = v; });
    logico("Columnas", false, [this](bool v) { setColumnas(v); });
    logico("OcultarOrdenar", false, [this](bool v) { setOcultarOrdenar(v); });
    texto("OrderBy", QString(), [this](const QString& v) { setOrderBy(v); });
    entero("OrdenSent", 0, [this](long v) { setOrdenSent(int(v)); });
    entero("FormatDate", 103, [this](long v) { setFormatDate(int(v)); });
    ubicarBarras();
}

// Writes the entries under the same names that LeerPropiedades reads. Where a third argument is
// given, it equals the fallback used there for that entry, so the two have to be changed together.
void QmDbGrid::GrabarPropiedades(AlmacenPropiedades& a) const
{
    a.Grabar(QStringLiteral("SQL"), m_sql);
    a.Grabar(QStringLiteral("PrimaryKey"), m_primaryKey);
    // The casts fix the stored width: 16 bits for the choices and the date format, 32 for the
    // alignments and the page size. A value beyond the width would not survive the round trip.
    a.Grabar(QStringLiteral("Find"), QVariant::fromValue(qint16(m_find)), QVariant::fromValue(qint16(2)));
    a.Grabar(QStringLiteral("Order"), QVariant::fromValue(qint16(m_order)), QVariant::fromValue(qint16(1)));
    a.Grabar(QStringLiteral("AlignCommandBar"), QVariant::fromValue(qint32(m_alignCommandBar)), QVariant::fromValue(qint32(2)));
    a.Grabar(QStringLiteral("AlignFilterBar"), QVariant::fromValue(qint32(m_alignFilterBar)), QVariant::fromValue(qint32(1)));
    a.Grabar(QStringLiteral("PageSize"), QVariant::fromValue(qint32(m_paginacion.TamanoPagina())));
    a.Grabar(QStringLiteral("AnchoColFijo"), m_anchoColFijo);
    a.Grabar(QStringLiteral("CamposSel"), m_camposSel);
    a.Grabar(QStringLiteral("Campos"), m_campos);
    a.Grabar(QStringLiteral("OrdinalSel"), m_ordinalSel);
    a.Grabar(QStringLiteral("Columnas"), m_columnas);
    a.Grabar(QStringLiteral("OcultarOrdenar"), m_ocultarOrdenar);
    a.Grabar(QStringLiteral("OrderBy"), m_orderBy);
    a.Grabar(QStringLiteral("OrdenSent"), QVariant::fromValue(qint16(m_ordenSent)));
    a.Grabar(QStringLiteral("FormatDate"), QVariant::fromValue(qint16(m_formatDate)));
}

// Opens the program's shared connection only when none is open; if there is one already, the text
// is ignored and only the notification is sent.
void QmDbGrid::setConString(const QString& texto)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    if (!c.Conectado()) {
        QString t = texto;
        if (!c.Conectar(false, suite::MotorAutomatico, t, true, true)) {
            // Uses the connection's own error number, or the general database error when that
            // number is 0, so the exception never carries a zero. No notification goes out in this
            // case.
            throw base::RuntimeError(c.ErrorConexion().Number ? c.ErrorConexion().Number : base::ErrNumber::DatabaseError,
                               c.ErrorConexion().Description, QStringLiteral("QmDbGrid"));
        }
    }
    notificar(QStringLiteral("ConString"));
}

void QmDbGrid::setSQL(const QString& sql)
{
    // The stored query gets a blank at its end, so m_sql is one character longer than the text
    // passed in.
    m_sql = sql + u' ';
    notificar(QStringLiteral("SQL"));
}

void QmDbGrid::setPrimaryKey(const QString& clave)
{
    m_primaryKey = clave;
    notificar(QStringLiteral("PrimaryKey"));
}

// Puts the mark on the entry at the 1-based position and takes it off the other one. It relies on
// the menu having exactly two entries, and a position outside the menu throws before any text is
// changed.
void QmDbGrid::marcarMenu(QMenu* menu, int valor)
{
    const QList<QAction*> entradas = menu->actions();
    if (valor < 1 || valor > entradas.size()) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("No hay una entrada %1 en el menú.").arg(valor),
                           QStringLiteral("QmDbGrid"));
    }
    // Strips the blanks and an existing mark, so marking the same entry twice does not put two
    // marks before it.
    auto limpia = [](const QString& t) { return QString(t.trimmed()).remove(QStringLiteral("» ")); };
    QAction* elegida = entradas[valor - 1];
    elegida->setText(QStringLiteral("» ") + limpia(elegida->text()));
    QAction* otra = entradas[valor == 1 ? 1 : 0];
    otra->setText(limpia(otra->text()));
}

void QmDbGrid::setFind(int valor)
{
    m_find = valor;
    // Throws for a value without a menu entry, and then the notification below is not sent.
    // setOrder works the same way.
    marcarMenu(m_menuBuscar, valor);
    notificar(QStringLiteral("Find"));
}

void QmDbGrid::setOrder(int valor)
{
    m_order = valor;
    marcarMenu(m_menuOrden, valor);
    notificar(QStringLiteral("Order"));
}

// The user's choice from a menu. Unlike setFind and setOrder it sends no notification and starts
// no search or sort; the new value is simply there for the next one.
void QmDbGrid::elegirMenu(QMenu* menu, int entrada)
{
    const QList<QAction*> entradas = menu->actions();
    // The caller passes the index plus one, so an action that was not found, index -1, arrives as
    // 0 and is ignored here.
    if (entrada < 1 || entrada > 2) { return; }
    QAction* elegida = entradas[entrada - 1];
    // The entry already carries the mark, so it is the current choice and nothing has to change.
    if (elegida->text().contains(QStringLiteral("»"))) { return; }
    elegida->setText(QStringLiteral("» ") + elegida->text().trimmed());
    QAction* otra = entradas[entrada == 1 ? 1 : 0];
    // Two blanks take the place of the mark, which keeps the texts of both entries aligned in the
    // menu.
    otra->setText(QString(otra->text()).replace(QStringLiteral("» "), QStringLiteral("  ")));
    if (menu == m_menuBuscar) {
        m_find = entrada;
    } else {
        m_order = entrada;
    }
}

// Makes the setters that do no more than store a value and notify. The property name passed to
// notificar is made from the first argument, so it has to match the public name. Properties that
// need more work have setters written out by hand.
#define LUPARIO_GRID_LET(Nombre, miembro, Tipo)                                                                         \
    void QmDbGrid::set##Nombre(Tipo valor)                                                                             \
    {                                                                                                                  \
        miembro = valor;                                                                                               \
        notificar(QStringLiteral(#Nombre));                                                                            \
    }
LUPARIO_GRID_LET(AnchoColFijo, m_anchoColFijo, bool)
LUPARIO_GRID_LET(CamposSel, m_camposSel, const QString&)
LUPARIO_GRID_LET(Campos, m_campos, const QString&)
LUPARIO_GRID_LET(OrdinalSel, m_ordinalSel, const QString&)
LUPARIO_GRID_LET(Columnas, m_columnas, bool)
LUPARIO_GRID_LET(OcultarOrdenar, m_ocultarOrdenar, bool)
LUPARIO_GRID_LET(OrderBy, m_orderBy, const QString&)
LUPARIO_GRID_LET(OrdenSent, m_ordenSent, int)
LUPARIO_GRID_LET(FormatDate, m_formatDate, int)
#undef LUPARIO_GRID_LET

void QmDbGrid::setPageSize(long valor)
{
    // Takes the number as it is, without the limits for typed sizes. With 0 or less, Paginas puts
    // all rows on one page. The last page is not worked out again here; that happens after a
    // count.
    m_paginacion.setTamanoPagina(valor);
    notificar(QStringLiteral("PageSize"));
}

void QmDbGrid::setAlignCommandBar(long valor)
{
    // Stored first, because ubicarBarras reads the field to decide on the order.
    m_alignCommandBar = valor;
    ubicarBarras();
    notificar(QStringLiteral("AlignCommandBar"));
}

void QmDbGrid::setAlignFilterBar(long valor)
{
    m_alignFilterBar = valor;
    ubicarBarras();
    notificar(QStringLiteral("AlignFilterBar"));
}

// ---------------------------------------------------------------------------
// Start-up

void QmDbGrid::LoadQmDBGrid()
{
    // Queries with joins or grouping get neither the column chooser nor the sort buttons. This has
    // to be decided before the visibility is set below, which reads the two flags.
    if (TieneJoinOAgrupacion(m_sql)) {
        setColumnas(false);
        setOcultarOrdenar(true);
    }
    // Needed before any sorting, as EquiCampo looks the headings up in this table. Errors met
    // while loading it are handed to informarError through the callback.
    m_equivalencias = CargarEquivalencias(m_sql, [this](const base::ErrObject& e) { return informarError(e); });
    setEnabled(true);
    cmdColumnas->setVisible(m_columnas);
    for (QWidget* w : {static_cast<QWidget*>(ImgOrdenN), static_cast<QWidget*>(ImgOrdenDesc),
                       static_cast<QWidget*>(ImgOrdenAsc), static_cast<QWidget*>(Toolbar2)}) {
        w->setVisible(!m_ocultarOrdenar);
    }
    m_sql += u' ';
    m_tablaPrincipal = TablaPrincipal(m_sql);
    // Clears what belonged to an earlier query: nothing counted, first page, no search and no sort
    // column. m_orderBy is left alone, so an order set as a property applies from the first load.
    m_paginacion.setTotal(0);
    m_paginacion.setActual(1);
    m_paginacion.setUltima(0);
    m_filtroBusqueda = Sql();
    m_columnaOrden = 0;
    m_condicionSQL = Sql();
    m_ordinalesFecha.clear();
    CargarCampos();
    // A cancel from an earlier load would otherwise still be standing when this one starts.
    m_cancelarCarga = false;
    // The column choice is read only when the chooser is on, and before CargarPaginas, which
    // starts the loading.
    if (m_columnas) { LeerCampos(); }
    CargarPaginas();
}

QString QmDbGrid::EquiCampo(const QString& Campo, bool Equivalencia) const
{
    // The namespace has to be written out: inside the class the member of the same name hides the
    // free function.
    return grid::EquiCampo(m_equivalencias, Campo, Equivalencia);
}

// Empties the control and disables it until LoadQmDBGrid is called again. The value 3 for
// m_ordenSent makes ArmarOrderBy keep the present order instead of building one from a column of
// the emptied grid.
void QmDbGrid::Inicializa()
{
    MSFlexGrid1->Clear();
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->hide();
    m_ordenSent = 3;
}

// ---------------------------------------------------------------------------
// Sorting and toolbars

void QmDbGrid::ArmarOrderBy()
{
    // The sort column is the one the cursor is in. m_ordenSent tells what to do with it: 0 natural
    // order, 1 ascending, 2 descending, 3 leave the order as it is.
    m_columnaOrden = MSFlexGrid1->Col();
    if (m_ordenSent != 3) {
        QString clave;
        if (m_ordenSent != 0) {
            // Row 0 holds the headings, and the heading is the field name used for the key. It is
            // quoted as an identifier and then translated by EquiCampo.
            const QString h = MSFlexGrid1->TextMatrix(0, m_columnaOrden);
            // Only a column of the query can be a sort key.
            if (m_columnaOrden >= 1 && columnaConocida(h)) { clave = EquiCampo(sqldialect::quoteIdentifier(h), false); }
        }
        // Natural order needs no key, so 0 goes through with an empty one. With 1 or 2 an empty
        // key means that the cursor is in a column that cannot be sorted, and the existing order
        // stays.
        if (m_ordenSent == 0 || !clave.isEmpty()) {
            m_orderBy = grid::ArmarOrderBy(m_orderBy, m_sql, m_ordenSent, clave, m_order);
        }
    }
    m_panelOrden->setText(QStringLiteral(" Orden: ") + m_orderBy);
}

void QmDbGrid::ImgOrdenAsc_Click()
{
    // The direction is set before the reload, as in the two handlers below, which use 2 for
    // descending and 0 for natural order.
    m_ordenSent = 1;
    CargarGrid();
}

void QmDbGrid::ImgOrdenDesc_Click()
{
    m_ordenSent = 2;
    CargarGrid();
}

void QmDbGrid::ImgOrdenN_Click()
{
    m_ordenSent = 0;
    CargarGrid();
}

void QmDbGrid::Toolbar1_ButtonClick(const QString& clave)
{
    // Upper case makes the button's key "Excel" match like the others. An unknown key does
    // nothing.
    const QString k = clave.toUpper();
    if (k == QLatin1String("BUSCAR")) {
        BuscarTexto();
    } else if (k == QLatin1String("ACTUALIZAR")) {
        // Refreshing drops the search and the count, and lowers the cancel flag, but does not
        // touch the sort order here.
        m_filtroBusqueda = Sql();
        m_paginacion.setTotal(0);
        m_cancelarCarga = false;
        CargarPaginas();
    } else if (k == QLatin1String("AJUSTACOL")) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    } else if (k == QLatin1String("EXCEL")) {
        // Exports the query in m_sqlCompleta, not the cells on screen, as a preview with no title,
        // file name or totals.
        ExportarExcel(m_sqlCompleta, true, QString(), QString(), QString(), nullptr, 0, QString());
    }
}

// ---------------------------------------------------------------------------
// Grid keys and cells

void QmDbGrid::entrarCelda(bool pintar)
{
    // With pintar false, or painting switched off, only the signal goes out; listeners hear of the
    // new cell in both cases.
    if (pintar && pPintaFilaSel) {
        MSFlexGrid1->setCellBackColor(kCeldaActiva);
        MSFlexGrid1->setCellFontBold(true);
    }
    emit MsFlexGridEnterCell();
}

// Listeners get the key first. If one sets the code to 0, none of the branches below match and the
// control does nothing with it.
void QmDbGrid::teclaGrilla(int& codigo, int& mayusculas)
{
    emit MSFlexGridKeyDown(codigo, mayusculas);
    enManejador([&] {
        GrillaFlex* g = MSFlexGrid1;
        if (codigo == 34) {
            cmdSiguiente_Click();
        } else if (codigo == 33) {
            cmdAnterior_Click();
        } else if (codigo == 40) {
            m_vecesArriba = 0;
            // Leaving the page with the down arrow takes two presses on the last row: the first
            // sets the counter to 1, the second turns the page and clears it. An up arrow in
            // between also clears it, so the count starts again.
            if (g->Row() == g->Rows() - 1) {
                if (m_vecesAbajo == 1) {
                    cmdSiguiente_Click();
                    m_vecesAbajo = 0;
                } else {
                    ++m_vecesAbajo;
                }
            }
        } else if (codigo == 38) {
            m_vecesAbajo = 0;
            // The mirror case. Row 1 is the first row of data, since row 0 holds the headings.
            if (g->Row() == 1) {
                if (m_vecesArriba == 1) {
                    cmdAnterior_Click();
                    m_vecesArriba = 0;
                } else {
                    ++m_vecesArriba;
                }
            }
        }
        if (codigo == 39 || codigo == 37) {
            const int paso = codigo == 39 ? 1 : -1;
            // One step past the end in the direction of travel: Cols() going right, -1 going left,
            // so column 0 is examined too.
            const int fin = codigo == 39 ? g->Cols() : -1;
            int elegida = g->Col();
            // Skips columns that are hidden or nearly so, 20 wide or less, beginning with the
            // current one. With widths 0, 0 and 900 in columns 4 to 6, a right arrow at column 4
            // ends at 6. If no wide one is found the column stays.
            for (int c = g->Col(); c != fin; c += paso) {
                if (g->ColWidth(c) > 20) {
                    elegida = c;
                    break;
                }
            }
            g->setCol(elegida);
            // Paints and reports the cell even when the column did not change.
            entrarCelda(true);
        }
    });
}

} // namespace grid
