/*
 * Collects filters, writes the matching differences to an HTML file and shows that file in an
 * embedded browser. Cargar has to run first: it connects, fills the date boxes and sets the path
 * that Actualizar writes to. Links in the page come back through m_enrutador, which can reload the
 * list or print an entry. One application-wide event filter handles keys and focus, and
 * m_validacionFallida carries the result of CampoValida to confirmarCaja. Closing the window runs
 * descargar once, and its last step ends the program.
 */
#include "differences/frmControlDiferencias.h"

#include "differences/CambioEstado.h"
#include "differences/DifferencesLog.h"
#include "differences/ImpresionAsiento.h"
#include "differences/frmCambioEstado.h"
#include "lookups/Def_QConsulta.h"
#include "pages/ServiciosDetalle.h"
#include "platform/base/Servicio.h"
#include "platform/base/Vb.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AspectoFormulario.h"
#include "startup/AyudasListas.h"
#include "startup/CajasFecha.h"
#include "startup/ControlAcceso.h"
#include "startup/Existencia.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace differences {


namespace {

const QString kTitulo = QStringLiteral("Devuviv uv Ozizidazari");

// Rounds to the nearest pixel, so 975 twips give 65 and 20 twips give 1.
int px(int twips) { return qRound(twips / 15.0); }
int twips(int pixels) { return pixels * 15; }
// Each of the four numbers is rounded by itself; positions inside the group box are relative to
// that box.
QRect rectTw(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

// Filter boxes: field, lookup tag, maximum length, position in twips.
struct DefCaja {
    const char* campo;
    const char* tag;
    int largo;
    int left, top, width;
};
// The order here gives each box its index in txtFields and its place in the tab order. The field
// names are the keys that Caja looks up, and the tag decides which search F5 opens.
const DefCaja kCajas[] = {
    {"Fecha_DESDE", "FECHA", 10, 975, 270, 1035},          {"Fecha_HASTA", "FECHA", 10, 2925, 270, 1035},
    {"CUENTA_Desde", "Ma_cuentas", 15, 975, 525, 1305},    {"CUENTA_hasta", "Ma_cuentas", 15, 2925, 525, 1305},
    {"Nombre", "Ma_cuentas", 50, 975, 780, 3255},          {"tc_origen", "Ma_cuentas", 15, 975, 1095, 630},
    {"suc_origen", "Ma_cuentas", 15, 2325, 1095, 480},     {"numero_origen", "Ma_cuentas", 15, 2850, 1095, 1080},
    {"letra_origen", "Ma_cuentas", 15, 3975, 1095, 270},
};

// State list items: text, blanks, code as the last character.
struct DefEstado {
    int codigo;
    int blancos;
};
// Each codigo is also an index into EstadosDiferencia(), so a new entry needs a matching state
// there.
const DefEstado kEstadosLista[] = {{0, 86}, {1, 52}, {2, 63}, {3, 64}, {4, 103}};

// The colour holds red in its lowest byte and blue in its third: 0x0000FF becomes "#ff0000". Bits
// above the third byte are ignored.
QString colorHtml(std::uint32_t bgr)
{
    const QColor c(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    return c.name();
}

int informarError(const base::ErrObject& e, const QString& rutina) { return suite::Utilidades().MostrarError(e, rutina); }

// A property that was not set reads as an empty string, which ConsultarCampo treats as "no search
// for this box".
QString propiedad(const QObject* o, const char* nombre) { return o->property(nombre).toString(); }

} // namespace

frmControlDiferencias::frmControlDiferencias(QWidget* parent)
    : QMainWindow(parent),
      m_enrutador(EnrutadorDiferencias::Acciones{
          {},
          [this] { Actualizar(); },
          [this](const ResultadoAsientoPendiente& r) {
              ImprimirAsientos(r.TC, r.Suc, r.Nro, r.letra, r.Mes, r.Asiento, r.Periodo);
          }})
{
    setObjectName(QStringLiteral("frmControlDiferencias"));
    setWindowTitle(kTitulo);
    crearControles();
    // Default ending, run by descargar as its last act; setFinPrograma replaces it.
    m_fin = [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    };
    // The window sees its keys before the focused control does.
    qApp->installEventFilter(this);
}

frmControlDiferencias::~frmControlDiferencias()
{
    // qApp is null if the window outlives the application object.
    if (qApp) { qApp->removeEventFilter(this); }
}

// Runs once from the constructor, before the window can be shown, because resizeEvent and
// eventFilter use the controls made here without checking for null.
void frmControlDiferencias::crearControles()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    frmEncabezado = new QGroupBox(QStringLiteral("Filtros"), central);
    frmEncabezado->setObjectName(QStringLiteral("frmEncabezado"));
    frmEncabezado->setGeometry(rectTw(0, 0, 9090, 1515));

    struct DefEtiqueta {
        const char* texto;
        int left, top;
    };
    const DefEtiqueta etiquetas[] = {{"Fecha", 150, 270},  {"Hasta:", 2400, 300},   {"Cuenta:", 165, 570},
                                     {"Hasta:", 2400, 570}, {"Nombre:", 150, 825},  {"TC Origen", 150, 1125},
                                     {"Cpte", 1800, 1125},  {"Estados:", 4500, 150}};
    for (const DefEtiqueta& e : etiquetas) {
        auto* l = new QLabel(QString::fromLatin1(e.texto), frmEncabezado);
        l->adjustSize();
        l->move(px(e.left), px(e.top));
    }

    for (int i = 0; i < int(std::size(kCajas)); ++i) {
        const DefCaja& c = kCajas[i];
        auto* caja = new QLineEdit(frmEncabezado);
        caja->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        // CampoValida reads this property back to tell the account boxes from the rest.
        caja->setProperty("DataField", QString::fromLatin1(c.campo));
        caja->setProperty("Tag", QString::fromLatin1(c.tag));
        caja->setProperty("Index", i);
        // The limit also applies to text set by code, so a date box keeps at most 10 characters of
        // what AsignarDatos puts in it.
        caja->setMaxLength(c.largo);
        caja->setGeometry(rectTw(c.left, c.top, c.width, 285));
        txtFields << caja;
    }
    // Chains each box to the one before it, so Tab follows the order of kCajas.
    for (int i = 1; i < txtFields.size(); ++i) { setTabOrder(txtFields[i - 1], txtFields[i]); }

    lstEstados = new QListWidget(frmEncabezado);
    lstEstados->setObjectName(QStringLiteral("lstEstados"));
    lstEstados->setSelectionMode(QAbstractItemView::MultiSelection);
    lstEstados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each state's code lies past its blanks, out of sight: the edge cuts the blanks, and
    // no ellipsis eats the end of the state's text.
    lstEstados->setTextElideMode(Qt::ElideNone);
    lstEstados->setGeometry(rectTw(4500, 375, 2565, 960));
    for (const DefEstado& e : kEstadosLista) {
        // State 1, for example, becomes its text, 52 blanks and "1". The code must stay at the
        // very end, since the selected states are read back from the item's text.
        lstEstados->addItem(QString::fromLatin1(EstadosDiferencia()[e.codigo].textoLista) + QString(e.blancos, QLatin1Char(' ')) +
                            QString::number(e.codigo));
    }

    CmdActualizar = new QToolButton(frmEncabezado);
    CmdActualizar->setObjectName(QStringLiteral("CmdActualizar"));
    CmdActualizar->setText(QStringLiteral("[F9] Cargar"));
    CmdActualizar->setToolTip(QStringLiteral("[F9] Cargar"));
    CmdActualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    CmdActualizar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    CmdActualizar->setGeometry(rectTw(7200, 450, 870, 810));
    cmdClose = new QToolButton(frmEncabezado);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setText(QStringLiteral("[Esc] Salir"));
    cmdClose->setToolTip(QStringLiteral("[Esc] Cerrar"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdClose->setGeometry(rectTw(8100, 450, 900, 810));
    connect(CmdActualizar, &QToolButton::clicked, this, [this] { Actualizar(); });
    connect(cmdClose, &QToolButton::clicked, this, [this] { close(); });

    wbExplorer = new browser::WebBrowser(central);
    wbExplorer->setObjectName(QStringLiteral("wbExplorer"));
    wbExplorer->setGeometry(rectTw(0, 1575, 9045, 2895));
    // Clicked links go to the router, whose callbacks call Actualizar and ImprimirAsientos on this
    // window.
    wbExplorer->setLinkDispatcher(&m_enrutador.Enlaces());

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    panelEstado = new QLabel(StatusBar1);
    panelEstado->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(panelEstado);

    // The client area as designed: 9810 by 5250 twips.
    resize(px(9810), px(5250));
}

// QList::at needs a valid index, so the name has to be one of the fields in kCajas. Callers write
// the names in differing letter case.
QLineEdit* frmControlDiferencias::Caja(const QString& dataField) const
{
    return txtFields.at(suite::AyudaFormularios().IndiceControl(dataField, txtFields));
}

// The order matters: the two database steps need the connection, and the style sheet needs the
// folder worked out just before it.
bool frmControlDiferencias::Cargar()
{
    QString textoConexion;
    // Without a connection it returns before m_archivoReporte is set, so the window must not be
    // used after a false result.
    if (startup::InicializarConexion(false, QString(), textoConexion, 3) != startup::ResultadoInicio::Conectado) {
        return false;
    }
    startup::AplicarSkin(this);
    suite::Utilidades().PrepararFormulario(this);
    startup::ConfigurarFormulario(this);
    AbrirTabla(QStringLiteral("Mv_asientos"));
    AsignarDatos();

    // The file name is appended directly to this string, so the folder has to end with its
    // separator.
    m_carpetaTemporal = suite::Utilidades().RutaConBarra(determinarCarpetaTemporal());
    m_archivoReporte = m_carpetaTemporal + QStringLiteral("ViviDIRI.htm");
    try {
        // A failure here is reported and the load goes on; the page can still be written later
        // without its style sheet.
        m_reporte.writeStyleCSS(m_carpetaTemporal);
    } catch (const std::exception& e) {
        suite::Utilidades().MostrarError(e, QStringLiteral("Form_Load"));
    }
    wbExplorer->Navigate(QStringLiteral("about:blank"));
    return true;
}

QString frmControlDiferencias::determinarCarpetaTemporal() const
{
    // The page and its sheet have fixed names: each running copy writes them in
    // its own private folder, whatever TEMP says.
    return suite::Sistema().CarpetaTemporal();
}

// Opens the table in the shared m_rs; the name goes into the SQL text as it stands, and Cargar
// passes a fixed one.
void frmControlDiferencias::AbrirTabla(const QString& tabla)
{
    dialogs::ErrorSteps pasos(QStringLiteral("Generar"), [](const base::ErrObject& e) { return informarError(e, QStringLiteral("Generar")); });
    pasos([&] {
        suite::ConexionBaseDatos& cn = suite::Conexion();
        cn.AbrirRecordset(QStringLiteral("SELECT top 1 * FROM ") + tabla, m_rs, &cn.ConexionAdo(), ado::adOpenDynamic,
                          ado::adLockOptimistic, -1, true);
    });
    pasos([&] {
        // On an empty table Bof is true and MoveFirst would raise an error, so the move is
        // skipped. The recordset may also be closed if the step before failed.
        if (m_rs.IsOpen() && !m_rs.Bof()) { m_rs.MoveFirst(); }
    });
}

// Fills the two date boxes with the limits of the session's current period. It reuses m_rs, so the
// row opened by AbrirTabla is no longer available afterwards.
void frmControlDiferencias::AsignarDatos()
{
    dialogs::ErrorSteps pasos(QStringLiteral("AsignarDatos"),
                         [](const base::ErrObject& e) { return informarError(e, QStringLiteral("AsignarDatos")); });
    pasos([&] {
        suite::Conexion().AbrirRecordset(
            QStringLiteral("select [FECHA DESDE] as FECHADESDE, [FECHA HASTA] as FECHAHASTA from MV_EJERCICIOS where periodo='") +
                QString::number(startup::sesion().PeriodoActual) + QLatin1Char('\''),
            m_rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    // The query's aliases are in capitals; ADO finds fields by name without regard to letter case.
    pasos([&] { Caja(QStringLiteral("Fecha_Desde"))->setText(base::CStr(m_rs.Fields(QStringLiteral("FechaDesde")).Value())); });
    pasos([&] { Caja(QStringLiteral("Fecha_Hasta"))->setText(base::CStr(m_rs.Fields(QStringLiteral("FechaHasta")).Value())); });
    // Other copies of the program share the database: nothing stays open while the window waits.
    m_rs.Close();
}

// Runs from F9, the button and the router. It checks the dates, gathers the state codes, rewrites
// the report file and then shows it; the loading notice is held by a local object until the
// function returns.
void frmControlDiferencias::Actualizar()
{
    // A box that holds no date stops the load before anything reaches the database.
    if (!startup::FechasValidas({{Caja(QStringLiteral("Fecha_desde")), QStringLiteral("Fecha desde")},
                                 {Caja(QStringLiteral("Fecha_hasta")), QStringLiteral("Fecha hasta")}})) {
        return;
    }
    // A long list takes seconds to write and to lay out: the user sees it is on its way.
    browser::LoadingGuard cargando(wbExplorer, QStringLiteral("Cargando la lista de diferencias, aguarde por favor..."));
    QStringList codigos;
    // With no state selected, the whole list is selected and read again. The user then sees every
    // state marked, and the report gets explicit codes instead of an empty list.
    if (startup::ObtenerSeleccionados(lstEstados, codigos, 4, true) == 0) {
        startup::SeleccionarTodos(lstEstados, true, -1);
        startup::ObtenerSeleccionados(lstEstados, codigos, 4, true);
    }
    auto valor = [this](const char* campo) { return Caja(QString::fromLatin1(campo))->text().trimmed(); };
    // The report queries through this connection, so it is handed over before writeHTML is called.
    m_reporte.setConexion(&suite::Conexion().ConexionAdo());
    m_reporte.writeHTML(m_archivoReporte, kTitulo, QStringLiteral(" encabezado generico "), valor("Fecha_desde"),
                        valor("fecha_hasta"), valor("Cuenta_desde"), valor("Cuenta_hasta"), valor("nombre"),
                        valor("tc_origen"), valor("suc_origen"), valor("numero_origen"), valor("letra_origen"), codigos);
    // The page travels by file: the same path is rewritten on each load, so the browser may be
    // sent there only after writeHTML has returned.
    MostrarArchivo(m_archivoReporte);
}

void frmControlDiferencias::MostrarArchivo(const QString& ruta)
{
    wbExplorer->setFullScreen(true);
    wbExplorer->Navigate(QStringLiteral("file://") + ruta);
    wbExplorer->setTheaterMode(false);
}

// The result is given twice: as the return value and in m_validacionFallida, which confirmarCaja
// reads. The flag is cleared on entry so that an earlier failure does not hold back another box.
bool frmControlDiferencias::CampoValida(QLineEdit* caja)
{
    m_validacionFallida = false;
    QString texto = caja->text().trimmed();
    const QString campo = propiedad(caja, "DataField");
    if (campo.compare(QLatin1String("CUENTA_desde"), Qt::CaseInsensitive) != 0 &&
        campo.compare(QLatin1String("CUENTA_hasta"), Qt::CaseInsensitive) != 0) {
        return true;
    }
    try {
        bool porOpcional = false;
        // A match leaves the account's row in m_rs, and its Codigo replaces what was typed. An
        // optional code therefore turns into the main code before the report uses it.
        if (startup::ExisteCuenta(texto, m_rs, true, porOpcional)) {
            caja->setText(m_rs.Fields(QStringLiteral("Codigo")).toString());
            return true;
        }
    } catch (const std::exception& e) {
        dialogs::MsgBox(base::errFromException(e).Description, dialogs::vbInformation, QStringLiteral("Aviso al operador..."));
        return !m_validacionFallida;
    }
    // Tells confirmarCaja not to move to the next box.
    m_validacionFallida = true;
    dialogs::MsgBox(QStringLiteral("La cuenta ingresada es inexistente."), dialogs::vbInformation,
               QStringLiteral("Aviso al operador..."));
    // The message box took the focus while it was open; it goes back to the box that needs
    // correcting.
    caja->setFocus(Qt::OtherFocusReason);
    return false;
}

// Picks the search by the box's tag, puts the result in the box and then treats it as typed and
// confirmed with Enter, so a chosen account is checked like any other.
void frmControlDiferencias::ConsultarCampo()
{
    // This is the last box that had the focus, even if the focus is now on the list or a button.
    // It starts at 0, so F5 before any focus change works on the first box.
    if (m_cajaActual < 0 || m_cajaActual >= txtFields.size()) { return; }
    QLineEdit* caja = txtFields[m_cajaActual];
    const QString tag = propiedad(caja, "Tag").trimmed();
    if (tag.isEmpty()) { return; }
    QString valor;
    try {
        if (tag.compare(QLatin1String("ma_cuentas"), Qt::CaseInsensitive) == 0) {
            // Starting from the current text keeps it when the search closes without a choice.
            valor = caja->text().trimmed();
            suite::Buscador& consultas = suite::Consultas();
            consultas.setCampoClave(QStringLiteral("codigo"));
            consultas.Mostrar(QStringLiteral("MA_CUENTAS"), nullptr, {}, {}, {}, {}, 0, {}, this);
            if (!consultas.ValorElegido().isEmpty()) { valor = consultas.ValorElegido(); }
        } else if (tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
            suite::Utilidades().ElegirFecha(valor, this);
        } else {
            QString tabla = tag, descripcion, extra, condicion;
            lookups::ConsultarTabla(tabla, descripcion, valor, extra, true, condicion);
        }
    } catch (const std::exception& e) {
        suite::Utilidades().MostrarError(e, QStringLiteral("ConsultarCampo"));
        return;
    }
    caja->setText(valor.trimmed());
    confirmarCaja(caja, 13);   // as Enter in the box
}

// Moves on only when the check did not fail; tecla is passed along to the helper that picks the
// next control.
void frmControlDiferencias::confirmarCaja(QLineEdit* caja, int tecla)
{
    CampoValida(caja);
    if (!m_validacionFallida) { suite::AyudaFormularios().PasarAlSiguiente(tecla, caja); }
}

void frmControlDiferencias::ImprimirAsientos(const QString& TC, const QString& Sucursal, const QString& Numero,
                                             const QString& letra, const QString& Mes_Operativo,
                                             const QString& AsientoActual, const QVariant& Periodo)
{
    ImprimirAsiento(TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo, this);
}

// Returns true for a key it has used, which keeps that key from the focused control. F9 and Esc
// press the real buttons, so key and mouse share one path and a disabled button ignores both.
bool frmControlDiferencias::teclaVentana(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        ConsultarCampo();
        return true;
    case Qt::Key_F9:
        CmdActualizar->click();
        return true;
    case Qt::Key_Escape:
        cmdClose->click();
        return true;
    default:
        return false;
    }
}

// Paints the box in the session's colours and records it as the target of F5.
void frmControlDiferencias::cajaConFoco(QLineEdit* caja)
{
    const startup::Sesion& s = startup::sesion();
    caja->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }")
                            .arg(colorHtml(s.ColorFondo), colorHtml(s.ColorLetra)));
    m_cajaActual = int(txtFields.indexOf(caja));
    const QString recortado = caja->text().trimmed();
    // After the focus change the line edit selects on its own; the selection is set once it has.
    QTimer::singleShot(0, caja, [caja, n = int(recortado.size())] { caja->setSelection(0, n); });
}

// Only the colours are restored; m_cajaActual keeps pointing at this box so that F5 still works
// after the focus leaves.
void frmControlDiferencias::cajaSinFoco(QLineEdit* caja)
{
    caja->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffff; color: #000000; }"));
}

// The result goes straight back to Qt from eventFilter: true means the line edit does not receive
// the key.
bool frmControlDiferencias::teclaCaja(QLineEdit* caja, QKeyEvent* e)
{
    // Key down: Enter checks the box and moves on.
    if (suite::AyudaFormularios().EsTeclaConfirmar(e->key())) {
        confirmarCaja(caja, e->key());
        return true;
    }
    // Key press: the character goes through the box's filter.
    return suite::AyudaFormularios().FiltrarTeclaCaja(caja, *e);
}

bool frmControlDiferencias::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter is installed on the application, so events of other windows pass here too. A
    // dialog is its own window, so F5, F9 and Esc pressed in it are left alone. Once the unload
    // has begun, nothing is handled.
    if (!w || w->window() != this || m_descargada) { return QMainWindow::eventFilter(watched, event); }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Window keys are tried first, so F5, F9 and Esc do not reach a box's own character
        // filter.
        if (teclaVentana(e)) { return true; }
        if (auto* caja = qobject_cast<QLineEdit*>(w); caja && txtFields.contains(caja)) { return teclaCaja(caja, e); }
        break;
    }
    case QEvent::FocusIn:
        // Focus events are not consumed: the line edit still needs them for its cursor and
        // selection.
        if (auto* caja = qobject_cast<QLineEdit*>(w); caja && txtFields.contains(caja)) { cajaConFoco(caja); }
        break;
    case QEvent::FocusOut:
        if (auto* caja = qobject_cast<QLineEdit*>(w); caja && txtFields.contains(caja)) { cajaSinFoco(caja); }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Works on numbers alone, without touching a control. With the designed sizes, an outer size of
// 9810 by 5250 and a header 1515 high, the browser gets 9590 by 3035, the header 9610, the buttons
// start at 8410 and 7240, and the list is 2340 wide.
frmControlDiferencias::Disposicion frmControlDiferencias::Disponer(int ancho, int alto, Disposicion d)
{
    d.navegadorLeft = 20;
    d.navegadorTop = d.encabezadoTop + d.encabezadoHeight;
    if (const int h = alto - d.navegadorTop - 700; h >= 0) { d.navegadorHeight = h; }
    if (const int w = ancho - d.navegadorLeft - 200; w >= 0) { d.navegadorWidth = w; }
    // The header's width comes before the buttons and the list, which are placed from its right
    // edge. If this step is skipped, they use the current width.
    if (const int w = ancho - 200; w >= 0) { d.encabezadoWidth = w; }
    d.cerrarLeft = d.encabezadoWidth - d.cerrarWidth - 300;
    d.actualizarLeft = d.cerrarLeft - d.actualizarWidth - 300;
    if (const int w = d.encabezadoWidth - d.estadosLeft - d.cerrarWidth - d.actualizarWidth - 1000; w >= 0) {
        d.estadosWidth = w;
    }
    if (const int w = d.barraWidth - 150; w >= 0) { d.panelWidth = w; }
    return d;
}

// Reads the present layout, lets Disponer change it and applies the result.
void frmControlDiferencias::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Current values are filled in first because Disponer leaves a field as it was when it skips a
    // step. Whole pixels times 15 come back from px unchanged, so such a control does not drift.
    Disposicion d;
    const QRect nav = wbExplorer->geometry();
    d.navegadorLeft = twips(nav.left());
    d.navegadorTop = twips(nav.top());
    d.navegadorWidth = twips(nav.width());
    d.navegadorHeight = twips(nav.height());
    d.encabezadoTop = twips(frmEncabezado->y());
    d.encabezadoHeight = twips(frmEncabezado->height());
    d.encabezadoWidth = twips(frmEncabezado->width());
    d.cerrarLeft = twips(cmdClose->x());
    d.cerrarWidth = twips(cmdClose->width());
    d.actualizarLeft = twips(CmdActualizar->x());
    d.actualizarWidth = twips(CmdActualizar->width());
    d.estadosLeft = twips(lstEstados->x());
    d.estadosWidth = twips(lstEstados->width());
    d.barraWidth = twips(StatusBar1->width());
    d.panelWidth = twips(panelEstado->width());

    // The outer size includes the window frame and title bar, which the event's own size does not.
    const QSize exterior = frameGeometry().size();
    const Disposicion n = Disponer(twips(exterior.width()), twips(exterior.height()), d);
    wbExplorer->setGeometry(px(n.navegadorLeft), px(n.navegadorTop), px(n.navegadorWidth), px(n.navegadorHeight));
    frmEncabezado->resize(px(n.encabezadoWidth), frmEncabezado->height());
    cmdClose->move(px(n.cerrarLeft), cmdClose->y());
    CmdActualizar->move(px(n.actualizarLeft), CmdActualizar->y());
    lstEstados->resize(px(n.estadosWidth), lstEstados->height());
    // A fixed width keeps the status bar's layout from sizing the label by its text.
    panelEstado->setFixedWidth(px(n.panelWidth));
}

// The event is accepted whatever happens in the unload, so closing cannot be refused here.
void frmControlDiferencias::closeEvent(QCloseEvent* event)
{
    descargar();
    event->accept();
}

void frmControlDiferencias::descargar()
{
    if (m_descargada) { return; }
    // Set before the steps run, so a close that arrives during them returns at once and
    // eventFilter stops handling events.
    m_descargada = true;
    // Each step has its own catch: a failure is logged and the following steps still run.
    auto paso = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            qCWarning(lcDifferences).noquote() << "unload:" << e.what();
        }
    };
    paso([] { startup::TerminarAplicacion(); });
    paso([this] { m_rs.Close(); });
    paso([this] { hide(); });
    paso([] { dialogs::DefaultInstance<frmCambioEstado>::release(); });
    paso([] {
        // Instalado may give null, and then there are no detail windows to release.
        if (pages::ServiciosDetalle* detalle = base::Servicio<pages::ServiciosDetalle>::Instalado()) { detalle->LiberarVentanas(); }
    });
    // Last, because the default leaves the event loop. An empty function skips the ending and the
    // program keeps running.
    if (m_fin) { m_fin(); }
}

} // namespace differences
