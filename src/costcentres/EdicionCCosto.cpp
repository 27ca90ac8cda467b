// The in-place editing of the distribution grid: the floating editor, the keys of
// the grid and of the editor, the cell checks and the cost-centre lookup.

#include "costcentres/FrmConfirmaCCosto.h"

#include "platform/dialogs/MessageService.h"
#include "startup/AyudasListas.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace costcentres {

namespace {

// The suite's key codes where Qt's differ.
int teclaQt(int codigo)
{
    // Callers pass either the suite's small codes or Qt's own; Qt's values for these special keys
    // lie far above 46, so they fall through unchanged. A printable key must not come in here:
    // Qt::Key_Period is also 46 and would turn into Delete.
    switch (codigo) {
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    case 35: return Qt::Key_End;
    case 38: return Qt::Key_Up;
    case 40: return Qt::Key_Down;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    default: return codigo;
    }
}

bool esEnter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// Builds the error handler for one ErrorSteps run. The name is captured by value, so the handler
// can outlive the caller's string. With pasarLlamadaInvalida set, an invalid procedure call is
// answered with "ignore" and shows no message; every other error goes to the connection's error
// display.
dialogs::ErrorSteps::Reporter informe(const QString& rutina, bool pasarLlamadaInvalida = false)
{
    return [rutina, pasarLlamadaInvalida](const base::ErrObject& err) {
        if (pasarLlamadaInvalida && err.Number == base::ErrNumber::InvalidProcedureCall) { return int(dialogs::vbIgnore); }
        return suite::Conexion().MostrarErrorDatos(err, rutina);
    };
}

} // namespace

// Gives -1 when the grid has no current cell; callers test for a negative row before they touch
// the distribution.
int FrmConfirmaCCosto::filaActual() const
{
    const QModelIndex i = FgCCosto->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int FrmConfirmaCCosto::columnaActual() const
{
    const QModelIndex i = FgCCosto->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void FrmConfirmaCCosto::setCeldaActual(int fila, int columna)
{
    FgCCosto->setCurrentIndex(m_distribucion->grilla().index(fila, columna));
}

void FrmConfirmaCCosto::ocultarEditor()
{
    // Hiding a focused widget moves the focus while hide() is still running, so the flag has to be
    // up before the call and down right after it.
    m_ocultando = true;
    txtEdit2->hide();
    m_ocultando = false;
}

// Ties the one floating editor to a column. DataField is the field name comprobar hands to the
// checks, and Tag is what CmdConsultar_Click looks at, so this must run before either of them. Any
// other column leaves the properties as they were.
void FrmConfirmaCCosto::TextPropiedades(QLineEdit* Texto, int Columna)
{
    if (!Texto || Texto->objectName().trimmed().compare(QLatin1String("TxtEdit2"), Qt::CaseInsensitive) != 0) { return; }
    auto poner = [Texto](const char* campo, int largo, const char* etiqueta) {
        Texto->setProperty("DataField", QLatin1String(campo));
        // Setting a shorter limit cuts the text already in the editor, for example to 4 characters
        // for a code.
        if (Texto->maxLength() != largo) { Texto->setMaxLength(largo); }
        Texto->setProperty("Tag", QLatin1String(etiqueta));
    };
    switch (Columna) {
    case ColCodigo: poner("CCosto", 4, "CCOSTO"); break;
    case ColPorcentaje: poner("Porcentaje", 32767, ""); break;
    case ColImporte: poner("Importe", 32767, ""); break;
    default: break;
    }
}

void FrmConfirmaCCosto::colocarEditor()
{
    const QModelIndex celda = FgCCosto->currentIndex();
    if (!celda.isValid()) { return; }
    // Scrolling comes first because visualRect depends on the scroll position; the rectangle is
    // then mapped from the viewport to the form's coordinates.
    FgCCosto->scrollTo(celda);
    const QRect r = FgCCosto->visualRect(celda);
    txtEdit2->setGeometry(QRect(FgCCosto->viewport()->mapTo(this, r.topLeft()), r.size()));
    txtEdit2->raise();
    txtEdit2->show();
}

void FrmConfirmaCCosto::desplazar()
{
    if (FgCCosto->currentIndex().isValid()) { FgCCosto->scrollTo(FgCCosto->currentIndex()); }
}

// Writes the open editor's text into the given cell and closes the editor. True means nothing is
// pending: the editor was closed, the text was unchanged, there was no row, or the value passed.
// With avisar false, a value already refused in the same cell is refused again without repeating
// its message. With mantener true a refused editor stays open; otherwise it closes and the cell
// keeps its old text.
bool FrmConfirmaCCosto::devolverEditor(int fila, int columna, bool avisar, bool mantener)
{
    if (!txtEdit2->isVisible()) { return true; }
    const QString texto = txtEdit2->text();
    bool aceptado = true;
    if (fila >= 0 && texto != m_distribucion->texto(fila, columna)) {
        const bool avisado = m_rechazo.fila == fila && m_rechazo.columna == columna && m_rechazo.texto == texto;
        if (avisado && !avisar) {
            aceptado = false;
        } else {
            TextPropiedades(txtEdit2, columna);
            aceptado = comprobar(fila, txtEdit2);
            m_rechazo = aceptado ? Rechazo{} : Rechazo{fila, columna, texto};
        }
        // The text is read from the editor again, not from texto, because comprobar may have
        // replaced it with the formatted value.
        if (aceptado) { m_distribucion->setTexto(fila, columna, txtEdit2->text()); }
    }
    if (aceptado || !mantener) { ocultarEditor(); }
    return aceptado;
}

// The grid takes the focus: an open editor's text goes into the current cell.
void FrmConfirmaCCosto::grillaTomaFoco()
{
    m_editorActivo = txtEdit2;
    devolverEditor(filaActual(), columnaActual(), false, false);
}

void FrmConfirmaCCosto::editorTomaFoco()
{
    m_editorActivo = txtEdit2;
    TextPropiedades(txtEdit2, columnaActual());
    QPalette p = txtEdit2->palette();
    p.setColor(QPalette::Base, QColor(0, 255, 255));
    txtEdit2->setPalette(p);
}

// The current cell moves: an open editor's text goes into the cell it was open on.
void FrmConfirmaCCosto::cambioCelda(const QModelIndex& actual, const QModelIndex& anterior)
{
    // The write uses the cell being left, since the editor's text belongs to that one and not to
    // the new current cell.
    if (txtEdit2->isVisible() && anterior.isValid()) { devolverEditor(anterior.row(), anterior.column(), false, false); }
    m_editorActivo = txtEdit2;
    TextPropiedades(txtEdit2, actual.column());
    if (!txtEdit2->isVisible()) { txtEdit2->clear(); }
}

// True means the key was used up here. Enter opens the editor on the cell's text and a printable
// character starts a new entry; characters typed with Ctrl or Alt are left to the normal handling.
bool FrmConfirmaCCosto::teclaGrilla(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Delete || tecla == Qt::Key_End || tecla == Qt::Key_Insert) {
        MsflexKey(FgCCosto, tecla);
        m_editorActivo = txtEdit2;
        return true;
    }
    if (esEnter(tecla)) {
        MsflexGridEdt(FgCCosto, txtEdit2, 13);
        return true;
    }
    const QString texto = evento->text();
    if (texto.size() == 1 && texto.at(0).unicode() >= 32 && texto.at(0).unicode() != 127 &&
        !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        MsflexGridEdt(FgCCosto, txtEdit2, texto.at(0).unicode());
        return true;
    }
    return false;
}

// Escape drops the entry, while the confirm keys, Up and Down check it before the cell moves.
// False lets the line edit process the key itself.
bool FrmConfirmaCCosto::teclaEditor(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Escape) {
        EditKeyCode(FgCCosto, txtEdit2, tecla, 0);
        return true;
    }
    if (suite::AyudaFormularios().EsTeclaConfirmar(tecla) || tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
        confirmarEditor(tecla);
        return true;
    }
    TextPropiedades(txtEdit2, columnaActual());
    const QString texto = evento->text();
    if (texto == QLatin1String(",") || texto == QLatin1String(".")) {
        // Either key writes the regional decimal separator, once.
        const QString separador = suite::AyudaFormularios().SeparadorDecimalTecla();
        if (!txtEdit2->text().trimmed().contains(separador)) { txtEdit2->insert(separador); }
        return true;
    }
    return false;
}

void FrmConfirmaCCosto::confirmarEditor(int tecla)
{
    TextPropiedades(txtEdit2, columnaActual());
    CampoValida(txtEdit2);
    // A refused value leaves the editor open on its cell. An accepted one is stored by
    // EditKeyCode, through grillaTomaFoco and devolverEditor, before the move.
    if (!m_errorCampo) { EditKeyCode(FgCCosto, txtEdit2, tecla, 0); }
}

void FrmConfirmaCCosto::siguienteFila()
{
    const int fila = filaActual();
    if (fila < m_distribucion->filas() - 1) {
        setCeldaActual(fila + 1, ColCodigo);
        return;
    }
    // Enter on the last row's amount adds a row. With three rows the new index is 3 and its line
    // number is "4".
    const int nueva = m_distribucion->agregarFila();
    m_distribucion->setTexto(nueva, ColLinea, QString::number(nueva + 1));
    setCeldaActual(nueva, ColCodigo);
}

void FrmConfirmaCCosto::EditKeyCode(QTableView* MsFlexGrid, QLineEdit* Edt, int KeyCode, int /*Shift*/)
{
    const int tecla = teclaQt(KeyCode);
    dialogs::ErrorSteps pasos(QStringLiteral("EditKeyCode"), informe(QStringLiteral("EditKeyCode"), true));
    // The grid takes the focus (writing the editor back) and every pending event
    // runs, so the text lands in the cell it was typed for before the cell moves.
    auto alaGrilla = [&] {
        pasos([&] { MsFlexGrid->setFocus(); });
        // Called directly as well, so the write-back does not depend on a focus event arriving. A
        // second call does no harm: devolverEditor returns at once when the editor is hidden.
        pasos([&] { grillaTomaFoco(); });
        pasos([&] { QCoreApplication::processEvents(); });
    };
    if (esEnter(tecla)) {
        alaGrilla();
        pasos([&] {
            // Row and column are read only after alaGrilla, because the events it runs may have
            // moved the current cell.
            const int fila = filaActual();
            const int columna = columnaActual();
            if (fila < 0) { return; }
            if (columna == ColImporte) {
                siguienteFila();
            } else if (columna == ColCodigo) {
                setCeldaActual(fila, ColPorcentaje);
            } else {
                // From the percentage this leads to the amount, so repeated Enter goes code,
                // percentage, amount, then the next row's code.
                setCeldaActual(fila, columna + 1);
            }
        });
    } else if (tecla == Qt::Key_Escape) {
        pasos([&] {
            // The editor is hidden before the grid takes the focus; otherwise grillaTomaFoco would
            // write the abandoned text into the cell.
            ocultarEditor();
            Edt->clear();
        });
        pasos([&] { MsFlexGrid->setFocus(); });
    } else if (tecla == Qt::Key_Up) {
        alaGrilla();
        pasos([&] {
            if (filaActual() > 0) { setCeldaActual(filaActual() - 1, columnaActual()); }
        });
    } else if (tecla == Qt::Key_Down) {
        alaGrilla();
        pasos([&] {
            const int fila = filaActual();
            if (fila >= 0 && fila < m_distribucion->filas() - 1) { setCeldaActual(fila + 1, ColLinea); }
        });
    }
    pasos([&] { desplazar(); });
}

void FrmConfirmaCCosto::MsflexGridEdt(QTableView* /*MsFlexGrid*/, QLineEdit* Edt, int KeyAscii)
{
    const int fila = filaActual();
    const int columna = columnaActual();
    if (fila < 0) { return; }
    // The line number and the description are not typed into: the key moves on.
    if (columna == ColLinea || columna == ColDescripcion) {
        setCeldaActual(fila, columna + 1);
        return;
    }
    TextPropiedades(Edt, columna);
    // Enter (13) and the space (32) open the cell's present text for editing. Any higher code
    // replaces it: on a cell holding "25", typing 7 opens the editor with just "7".
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        Edt->setText(m_distribucion->texto(fila, columna));
        Edt->setCursorPosition(int(Edt->text().size()));
    } else {
        Edt->setText(QString(QChar(KeyAscii)));
        Edt->setCursorPosition(1);
    }
    colocarEditor();
    Edt->setFocus();
    editorTomaFoco();
}

bool FrmConfirmaCCosto::comprobar(int fila, QLineEdit* Texto)
{
    const QString campo = Texto->property("DataField").toString();
    // Starts as refused, so an exception inside the check counts as a refusal and the value is not
    // stored.
    bool aceptado = false;
    dialogs::ErrorSteps pasos(QStringLiteral("CAMPO_VALIDA"), informe(QStringLiteral("CAMPO_VALIDA")));
    pasos([&] {
        // Preloaded with the typed text, so a check that gives no formatted value leaves the
        // editor as it is.
        QString editor = Texto->text();
        aceptado = m_distribucion->CampoValida(fila, campo, Texto->text(), editor);
        if (aceptado && editor != Texto->text()) { Texto->setText(editor); }
    });
    return aceptado;
}

void FrmConfirmaCCosto::CampoValida(QLineEdit* Texto)
{
    m_errorCampo = false;
    const int fila = filaActual();
    if (!Texto || fila < 0) { return; }
    // Taken before the check, which may reformat the editor. Remembering the refused text lets
    // devolverEditor recognise it and not show the same message twice.
    const QString texto = Texto->text();
    m_errorCampo = !comprobar(fila, Texto);
    m_rechazo = m_errorCampo ? Rechazo{fila, columnaActual(), texto} : Rechazo{};
}

bool FrmConfirmaCCosto::ValidarFilas()
{
    m_errorCampo = false;
    m_editorActivo = txtEdit2;
    // A value refused in the open editor stops the acceptance, told again.
    if (!devolverEditor(filaActual(), columnaActual(), true, true)) {
        m_errorCampo = true;
        return false;
    }
    for (int fila = 0; fila < m_distribucion->filas(); ++fila) {
        // The cell moves before the editor is filled, for two reasons: CampoValida checks the
        // current row, and cambioCelda clears a hidden editor. On a refusal the grid stays on the
        // offending row.
        setCeldaActual(fila, ColCodigo);
        TextPropiedades(txtEdit2, ColCodigo);
        txtEdit2->setText(m_distribucion->texto(fila, ColCodigo));
        CampoValida(txtEdit2);
        if (m_errorCampo) { return false; }
    }
    return true;
}

void FrmConfirmaCCosto::CmdConsultar_Click()
{
    // The lookup works only while the active editor is set up for the code column; in the amount
    // and percentage columns the Tag is empty and the click does nothing.
    QLineEdit* editor = m_editorActivo;
    if (!editor || editor->property("Tag").toString().compare(QLatin1String("CCOSTO"), Qt::CaseInsensitive) != 0) {
        return;
    }
    suite::Buscador& consultas = suite::Consultas();
    try {
        consultas.setCampoClave(QStringLiteral("Codigo"));
        consultas.Mostrar(QStringLiteral("SELECT Codigo, DESCRIPCION FROM Ta_Ccosto ORDER BY Codigo"), nullptr, {}, {},
                          {}, {}, 0, {}, this);
    } catch (const std::exception& e) {
        suite::Conexion().MostrarErrorDatos(e, QStringLiteral("CmdConsultar_Click"));
        return;
    }
    const QString elegido = consultas.ValorElegido().trimmed();
    // Closing the lookup without a choice leaves the editor untouched.
    if (elegido.isEmpty()) { return; }
    editor->setText(elegido);
    if (editor->objectName().compare(QLatin1String("txtedit2"), Qt::CaseInsensitive) != 0) { return; }
    if (!txtEdit2->isVisible()) { colocarEditor(); }
    txtEdit2->setFocus();
    editorTomaFoco();
    // The chosen code takes the same path as a typed one followed by Enter, so it is checked and,
    // if accepted, the cell moves on to the percentage.
    confirmarEditor(Qt::Key_Return);
}

void FrmConfirmaCCosto::MsflexKey(QTableView* /*MsFlexGrid*/, int KeyCode)
{
    const int tecla = teclaQt(KeyCode);
    dialogs::ErrorSteps pasos(QStringLiteral("MSFlexGrid1_KeyDown"), informe(QStringLiteral("MSFlexGrid1_KeyDown")));
    pasos([&] {
        if (tecla == Qt::Key_Delete) {
            const int fila = filaActual();
            if (m_distribucion->filas() < 1 || fila < 0) { return; }
            // The first row is never removed, only emptied.
            if (fila > 0) {
                m_distribucion->quitarFila(fila);
            } else {
                startup::LimpiarFilaGrilla(&m_distribucion->grilla(), 0, 0);
            }
        } else if (tecla == Qt::Key_End) {
            focusNextChild();
        } else if (tecla == Qt::Key_Insert) {
            // The new row goes at the end, wherever the current cell is, and the current cell is
            // not moved to it.
            const int nueva = m_distribucion->agregarFila();
            m_distribucion->setTexto(nueva, ColLinea, QString::number(nueva + 1));
        }
    });
}

void FrmConfirmaCCosto::AbrirRecordset(const QString& lTablaActiva)
{
    dialogs::ErrorSteps pasos(QStringLiteral("Abrir Recordser"), informe(QStringLiteral("Abrir Recordser")));
    pasos([&] {
        // A table name cannot be bound as a parameter, so it is checked before being joined to the
        // statement; keep this order. The query fetches at most one row, and nolock means it may
        // read uncommitted data.
        suite::ValidarIdentificador(lTablaActiva);
        suite::Conexion().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + lTablaActiva +
                                             QStringLiteral(" with(nolock) "),
                                         m_rsTabla);
    });
}

} // namespace costcentres
