/*
 * Lays out a modal window around a DistribucionCCosto and routes its keys, focus changes and
 * buttons. The distribution holds the rows, the totals and the statements; the grid shows its
 * model directly, and the window passes loading and checking on to it. CargarCcostos and
 * CargarCcostosEdit run Cargar before they load anything, and showing the window runs it if nobody
 * has. Keys and focus changes of the controls pass through eventFilter before the controls get
 * them. CmdAceptar_Click and reject end the window, and both set gCancelar before it closes.
 */
#include "costcentres/FrmConfirmaCCosto.h"

#include "platform/dialogs/MessageService.h"
#include "platform/skin/Aspecto.h"
#include "startup/AspectoFormulario.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

namespace costcentres {

namespace {

// At 96 dots per inch a pixel is 15 twips, so the 7305 by 3765 of the constructor become 487 by
// 251 pixels. The division truncates: 400 twips give 26 pixels, not 27.
constexpr int TwipsPorPixel = 15;
int px(int twips) { return twips / TwipsPorPixel; }

QLabel* etiqueta(const char* nombre, QWidget* padre, int x, int y, int ancho, int alto, bool banda)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(px(x), px(y), px(ancho), px(alto));
    // Plain text keeps Qt from reading an account name that contains something like <b> as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(skin::LetraNegrita());
    if (banda) {
        // A label lets its parent show through unless it fills its own background, so the grey set
        // below would not appear without this.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        l->setPalette(p);
    }
    return l;
}

QPushButton* boton(const char* nombre, const QString& texto, QWidget* padre, int x)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // The row of buttons starts at pixel 230 and is 17 + 4 = 21 high, so it ends exactly at the
    // window's 251.
    b->setGeometry(px(x), px(3450), px(1575), px(255) + 4);
    // Enter belongs to the grid and its editor, never to a button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// A null distribucion is replaced by an empty one, so m_distribucion always points to something;
// the inline methods of the header use it without a test.
FrmConfirmaCCosto::FrmConfirmaCCosto(QWidget* parent, std::unique_ptr<DistribucionCCosto> distribucion)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_distribucion(distribucion ? std::move(distribucion) : std::make_unique<DistribucionCCosto>())
{
    setObjectName(QStringLiteral("FrmConfirmaCCosto"));
    setWindowTitle(QStringLiteral("Confirmación de Centros de Costo"));
    setModal(true);
    setFixedSize(px(7305), px(3765));

    LblTitulo = etiqueta("LblTitulo", this, 15, 0, 7290, 375, true);
    LblTitulo->setAlignment(Qt::AlignCenter);
    lblCuenta = etiqueta("lblCuenta", this, 15, 375, 5685, 300, false);
    lblImporte = etiqueta("lblImporte", this, 5715, 375, 1545, 285, false);
    lblImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(px(15), px(690), px(7290 - 15), 2);
    cboTablasDist = new QComboBox(this);
    cboTablasDist->setObjectName(QStringLiteral("cboTablasDist"));
    cboTablasDist->setGeometry(px(15), px(705), px(7290), px(315));

    FgCCosto = new QTableView(this);
    FgCCosto->setObjectName(QStringLiteral("FgCCosto"));
    FgCCosto->setGeometry(px(0), px(1020), px(7380), px(2355));
    // The view does not own the model, which belongs to m_distribucion. This must come before the
    // connection to selectionModel() below, because setModel gives the view a new selection model.
    FgCCosto->setModel(&m_distribucion->grilla());
    FgCCosto->verticalHeader()->hide();
    // The view's own cell editors stay off; typing goes through txtEdit2, and two editors would
    // compete for the same cell.
    FgCCosto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FgCCosto->setSelectionMode(QAbstractItemView::SingleSelection);
    FgCCosto->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control in the tab order instead of stepping from cell to
    // cell.
    FgCCosto->setTabKeyNavigation(false);
    FgCCosto->verticalHeader()->setDefaultSectionSize(FgCCosto->fontMetrics().height() + 6);

    txtEdit2 = new QLineEdit(this);
    txtEdit2->setObjectName(QStringLiteral("txtEdit2"));
    txtEdit2->setFrame(false);
    txtEdit2->hide();
    m_editorActivo = txtEdit2;

    LblMensaje = etiqueta("LblMensaje", this, 0, 3375, 7665, 375, true);
    CmdAceptar = boton("CmdAceptar", QStringLiteral("[F2]  Aceptar"), this, 720);
    CmdConsultar = boton("CmdConsultar", QStringLiteral("[F5]  Consultar"), this, 2880);
    CmdCancelar = boton("CmdCancelar", QStringLiteral("[ESC] Cancelar"), this, 5010);
    // The message band covers pixels 225 to 250 and the buttons start at 230, so it has to lie
    // behind them.
    LblMensaje->lower();

    setTabOrder(FgCCosto, cboTablasDist);
    setTabOrder(cboTablasDist, CmdAceptar);
    setTabOrder(CmdAceptar, CmdConsultar);
    setTabOrder(CmdConsultar, CmdCancelar);
    FgCCosto->setFocus();

    // The window sees every key before its controls (F2, F5), without taking it from them.
    for (QWidget* w : {static_cast<QWidget*>(FgCCosto), static_cast<QWidget*>(txtEdit2),
                       static_cast<QWidget*>(cboTablasDist), static_cast<QWidget*>(CmdAceptar),
                       static_cast<QWidget*>(CmdConsultar), static_cast<QWidget*>(CmdCancelar)}) {
        w->installEventFilter(this);
    }
    FgCCosto->viewport()->installEventFilter(this);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // activated fires only for a choice made by the user. The setCurrentIndex calls in Cargar and
    // CargarCcostos therefore mark the table in use without loading it again.
    connect(cboTablasDist, &QComboBox::activated, this, [this](int i) { elegirTabla(i); });
    connect(FgCCosto->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { cambioCelda(a, b); });
    // A click on the cell that is already current raises no currentChanged, so the editor's
    // properties are set here as well.
    connect(FgCCosto, &QTableView::clicked, this, [this] {
        m_editorActivo = txtEdit2;
        TextPropiedades(m_editorActivo, columnaActual());
    });
    // 32 is the space character, which opens the editor with the cell's present text instead of
    // replacing it.
    connect(FgCCosto, &QTableView::doubleClicked, this, [this] { MsflexGridEdt(FgCCosto, txtEdit2, 32); });
    mostrarEtiquetas();
}

FrmConfirmaCCosto::~FrmConfirmaCCosto()
{
    // The unload step: nothing of it may stop the window from going.
    try {
        suite::Conexion().CerrarRecordset(m_rsTabla);
    } catch (...) {
    }
}

void FrmConfirmaCCosto::Cargar()
{
    if (m_cargado) { return; }
    // The flag goes up before the work, so a load that throws is not repeated by a later call or
    // by showing the window.
    m_cargado = true;
    startup::Sesion& s = startup::sesion();
    // The parameter is written back to the shared session, so its other readers also see it in
    // upper case, and as "0" when it was empty.
    s.ParametroAdicional = s.ParametroAdicional.toUpper();
    if (s.ParametroAdicional.isEmpty()) { s.ParametroAdicional = QStringLiteral("0"); }
    suite::Utilidades().PrepararFormulario(this, 0);
    startup::ConfigurarFormulario(this);
    Inicializa();
    CargarTablasDist();
    if (!m_distribucion->TablaEnUso.isEmpty()) {
        // CargarTablasDist stores the codes trimmed as item data, so the search needs a trimmed
        // code too. A code that is not in the list gives -1 and leaves the combo unselected.
        const int i = cboTablasDist->findData(m_distribucion->TablaEnUso.trimmed());
        if (i >= 0) { cboTablasDist->setCurrentIndex(i); }
    }
}

void FrmConfirmaCCosto::showEvent(QShowEvent* evento)
{
    if (!m_cargado) {
        // Qt does not support exceptions leaving an event handler, so a failed load is told here.
        // A caller that runs Cargar itself gets the exception.
        try {
            Cargar();
        } catch (const std::exception& e) {
            suite::Conexion().MostrarErrorDatos(e, QStringLiteral("Form_Load"));
        }
    }
    // Keys and the editor work on the current cell, so a window shown with rows but no current
    // cell starts on the code of the first row.
    if (filaActual() < 0 && m_distribucion->filas() > 0) { setCeldaActual(0, ColCodigo); }
    QDialog::showEvent(evento);
}

void FrmConfirmaCCosto::Inicializa()
{
    // An invalid call (a control not ready yet) is passed over; anything else is told.
    dialogs::ErrorSteps pasos(QStringLiteral("Inicializa"), [](const base::ErrObject& err) {
        return err.Number == base::ErrNumber::InvalidProcedureCall ? int(dialogs::vbIgnore)
                                                             : suite::Conexion().MostrarErrorDatos(err, QStringLiteral("Inicializa"));
    });
    pasos([&] { anchosColumnas(); });
}

void FrmConfirmaCCosto::MSFLEX_InicializaCC()
{
    m_distribucion->Inicializar();
    anchosColumnas();
}

// Widths are counted in letters X so that they follow the font, and the description takes what is
// left. With an X of 8 pixels and the grid 492 wide, that is 492 - 48 - 64 - 160 - 26 = 194. The
// floor of six letters keeps a wide font from making the column vanish or go negative.
void FrmConfirmaCCosto::anchosColumnas()
{
    const QFontMetrics fm(font());
    auto xs = [&](int n) { return fm.horizontalAdvance(QString(n, QLatin1Char('X'))); };
    FgCCosto->setColumnWidth(ColLinea, xs(6));
    FgCCosto->setColumnWidth(ColCodigo, xs(8));
    FgCCosto->setColumnWidth(ColImporte, xs(10));
    FgCCosto->setColumnWidth(ColPorcentaje, xs(10));
    const int resto = FgCCosto->width() - xs(6) - xs(8) - 2 * xs(10) - px(400);
    FgCCosto->setColumnWidth(ColDescripcion, std::max(resto, xs(6)));
}

void FrmConfirmaCCosto::CargarTablasDist()
{
    cboTablasDist->clear();
    // The blank first entry, with empty data, lets the user choose no table; elegirTabla then
    // passes an empty code on.
    cboTablasDist->addItem(QString(), QString());
    ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
        QStringLiteral("SELECT CODIGO,NOMBRE,CONCEPTO FROM MA_CUENTAS_CCDIST GROUP BY CODIGO,NOMBRE,CONCEPTO ORDER BY CODIGO"));
    suite::FuncionesComunes& util = suite::Utilidades();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = util.Nz(rs.Fields(0)).toString();
        cboTablasDist->addItem(DistribucionCCosto::EntradaTabla(codigo, util.Nz(rs.Fields(1)).toString(),
                                                                util.Nz(rs.Fields(2)).toString()),
                               codigo.trimmed());
    }
    // Adding items to an empty combo selects the first one, so the selection is cleared to start
    // with nothing chosen.
    cboTablasDist->setCurrentIndex(-1);
}

void FrmConfirmaCCosto::elegirTabla(int indice)
{
    const QString codigo = cboTablasDist->itemData(indice).toString();
    dialogs::ErrorSteps pasos(QStringLiteral("cboTablasDist_Click"), [](const base::ErrObject& err) {
        return suite::Conexion().MostrarErrorDatos(err, QStringLiteral("cboTablasDist_Click"));
    });
    pasos([&] {
        // The editor lies over a cell of the present rows, so it goes away before the table is
        // loaded.
        ocultarEditor();
        m_distribucion->CargarTabla(codigo);
    });
}

void FrmConfirmaCCosto::mostrarEtiquetas()
{
    lblCuenta->setText(m_distribucion->EtiquetaCuenta);
    lblImporte->setText(m_distribucion->EtiquetaImporte);
}

bool FrmConfirmaCCosto::CargarCcostos(const QString& Cuenta, base::Currency Importe, const QString& Dist,
                                      const QString& CCostoActual)
{
    // The combo must have its entries before the table in use can be looked up in it below, even
    // when the window has not been shown yet.
    Cargar();
    const bool r = m_distribucion->CargarCcostos(Cuenta, Importe, Dist, CCostoActual);
    mostrarEtiquetas();
    if (!m_distribucion->TablaEnUso.isEmpty()) {
        const int i = cboTablasDist->findData(m_distribucion->TablaEnUso.trimmed());
        if (i >= 0) { cboTablasDist->setCurrentIndex(i); }
    }
    return r;
}

void FrmConfirmaCCosto::CargarCcostosEdit(ado::Recordset& Rs)
{
    Cargar();
    m_distribucion->CargarCcostosEdit(Rs);
}

QString FrmConfirmaCCosto::SCriptCCosto(const QString& Periodo, const QString& NumeroAsiento, const QString& DH,
                                         const QString& TipoReg, const QString& Moneda, const QDate& Fecha,
                                         const QString& Secuencia)
{
    return m_distribucion->SCriptCCosto(Periodo, NumeroAsiento, DH, TipoReg, Moneda, Fecha, Secuencia);
}

// The order matters: the codes are checked row by row, then the totals, and only then is the last
// row adjusted. Validato fills porc and importe, which the message uses when the limits are not
// met; the window then stays open with its rows as they were typed.
void FrmConfirmaCCosto::CmdAceptar_Click()
{
    if (!ValidarFilas()) { return; }
    base::Currency porc;
    base::Currency importe;
    if (m_distribucion->Validato(porc, importe)) {
        // The rounding the last row takes is in its cell, shown, before anything is written.
        if (m_distribucion->CuadrarUltimaFila()) { FgCCosto->viewport()->repaint(); }
        gCancelar = false;
        accept();
        return;
    }
    dialogs::MsgBox(m_distribucion->MensajeLimites(porc, importe), dialogs::vbCritical | dialogs::vbOKOnly, TituloAtencion);
}

// QDialog sends Esc and the close box here, so every way of cancelling hides the editor and sets
// gCancelar. The flag is set before the base call so that code run by the closing already reads
// the right value.
void FrmConfirmaCCosto::reject()
{
    ocultarEditor();
    gCancelar = true;
    QDialog::reject();
}

bool FrmConfirmaCCosto::teclaVentana(int tecla)
{
    if (tecla == Qt::Key_F2) {
        CmdAceptar_Click();
        return true;
    }
    if (tecla == Qt::Key_F5) {
        CmdConsultar_Click();
        return true;
    }
    return false;
}

// Reached when the window itself has the focus or a control passes a key up. The base class turns
// Esc into reject().
void FrmConfirmaCCosto::keyPressEvent(QKeyEvent* evento)
{
    if (teclaVentana(evento->key())) { return; }
    QDialog::keyPressEvent(evento);
}

// Returning true ends the event here; false lets the control handle it as usual. Only key presses
// are ever ended, so focus changes are acted on and still reach the control, which needs them for
// its cursor and its drawing.
bool FrmConfirmaCCosto::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The window's keys first. The controls have no use of their own for F2 and F5,
        // so the key ends here rather than coming back to the window through them.
        if (teclaVentana(tecla->key())) { return true; }
        if (objeto == FgCCosto) { return teclaGrilla(tecla); }
        if (objeto == txtEdit2) { return teclaEditor(tecla); }
        break;
    }
    case QEvent::FocusIn:
        if (objeto == FgCCosto) { grillaTomaFoco(); }
        if (objeto == txtEdit2) { editorTomaFoco(); }
        break;
    case QEvent::FocusOut:
        if (objeto == txtEdit2) {
            QPalette p = txtEdit2->palette();
            p.setColor(QPalette::Base, Qt::white);
            p.setColor(QPalette::Text, Qt::black);
            txtEdit2->setPalette(p);
            // The check of a value the focus leaves with for another control of the
            // window (not for a lookup or a message); it never holds the focus back.
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
            // An editor that is already hidden, or that loses the focus while m_ocultando is set,
            // is not checked either.
            if (txtEdit2->isVisible() && !m_ocultando && razon != Qt::ActiveWindowFocusReason &&
                razon != Qt::PopupFocusReason) {
                CampoValida(txtEdit2);
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace costcentres
