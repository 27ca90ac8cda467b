/*
 * Runs the voucher analysis window: filter boxes are gathered into one filter object, m_informe
 * turns it into a query and writes a page file, and the embedded browser shows that file. Links in
 * the page come back through m_enlaces and run the report again with an extra condition. Cargar
 * must succeed before the window is used, since it connects and chooses the first voucher type.
 * Two pieces of shared state steer the rest: m_IndiceCampo remembers the filter box a lookup works
 * on, and m_ocupado blocks a second report, a drill-down and closing while one is being written.
 */
#include "analysis/FrmLup.h"

#include "analysis/CondicionLibre.h"
#include "analysis/ConfiguracionesAnalisis.h"
#include "analysis/FrmLupComun.h"
#include "lookups/ConsultaLike.h"
#include "lookups/Def_QConsulta.h"
#include "pages/ServiciosConsulta.h"
#include "pages/ServiciosEnvio.h"
#include "platform/base/Servicio.h"
#include "platform/base/Vb.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AspectoFormulario.h"
#include "startup/AyudasListas.h"
#include "startup/CajasFecha.h"
#include "startup/Configuracion.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace analysis {

using namespace ventana;

namespace {

// The select list the report starts with; Cargar sets it before CargarCampos runs.
const QString kColumnasPredeterminadas = QStringLiteral(
    "TC, IDCOMPROBANTE, FECHA, FECHA_INICIO, FECHA_FIN, CUENTA, CLIENTE, IMPORTEINSUMOS, IMPORTESERVICIOS, "
    "IMPORTEOTROSCONCEPTOS,FECHAESTINICIO");

// Layout numbers are twips, taken as 15 to a pixel: 12825 gives 855. Pixels turned into twips and
// back come out unchanged, but twips that are not a multiple of 15 are rounded on the way to
// pixels.
int px(int twips) { return qRound(twips / 15.0); }
int twips(int pixels) { return pixels * 15; }
QRect rectTw(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

// The voucher-type options: caption and left position.
struct DefOpcion {
    const char* caption;
    int left;
};
// The position in this table is the option's number: it indexes OptTC, ends the object name and is
// what OptTC_Click receives. kOpcionPR and kOpcionOT are such positions, so reordering the rows
// means changing them too.
const DefOpcion kOpcionesTC[] = {{"OT", 960},    {"OC", 4320},  {"PR", 120},    {"FC", 2880},  {"OPG", 10800}, {"RM", 1560},
                                 {"PG", 12120},  {"CB", 5520},  {"CBCT", 6120}, {"NC", 7800},  {"CBFP", 6960}, {"NP", 8400},
                                 {"FP", 9000},   {"NCFP", 9600}, {"ND", 10440}, {"PGFP", 11400}};
constexpr int kOpcionPR = 2;
constexpr int kOpcionOT = 0;

// The filter boxes: index, field name, lookup kind, maximum length, position.
struct DefCaja {
    // Kept as the box's "Index" property and not the same as its position in txtfields: the
    // numbers jump from 1 to 4, so index 4 belongs to the third box.
    int index;
    // The key under which Filtros hands over the text and Caja finds the box.
    const char* campo;
    // Chooses the branch of ConsultarCampo; an empty tag means the box has no lookup.
    const char* tag;
    int largo;   // 0: no limit
    int left, top, width;
    bool visible;
};
// The row order becomes the tab order. The upper bound of boxes 0 and 4 must keep the next index,
// 1 and 5, because pasosTecla finds it by adding one.
const DefCaja kCajas[] = {
    {0, "Fecha_desde", "fecha", 10, 1920, 240, 1095, true},
    {1, "Fecha_Hasta", "fecha", 10, 3840, 240, 1095, true},
    {4, "FhI_desde", "fecha", 10, 1920, 495, 1095, true},
    {5, "FhI_Hasta", "fecha", 10, 3840, 495, 1095, true},
    {6, "FhF_desde", "fecha", 10, 1920, 735, 1095, true},
    {7, "FhF_Hasta", "fecha", 10, 3840, 735, 1095, true},
    {8, "FhFac_desde", "fecha", 10, 1920, 960, 1095, true},
    {9, "FhFac_Hasta", "fecha", 10, 3840, 960, 1095, true},
    {10, "FhAut_desde", "fecha", 10, 1920, 1200, 1095, false},
    {11, "FhAut_Hasta", "fecha", 10, 3840, 1200, 1095, false},
    {12, "Sucursal_desde", "", 0, 1920, 1815, 495, true},
    {13, "Nro_desde", "", 0, 2400, 1815, 855, true},
    {14, "Letra_Desde", "", 1, 3240, 1815, 255, true},
    {15, "Motivo_desde", "V_TA_MOTIVOVTA", 15, 5760, 240, 1015, true},
    {16, "Motivo_Hasta", "V_TA_MOTIVOVTA", 15, 7320, 240, 975, true},
    {17, "Tecnico_desde", "tecnico", 0, 5760, 495, 1015, true},
    {18, "Tecnico_hasta", "tecnico", 0, 7320, 495, 975, true},
    {19, "Cuenta_desde", "Cuenta", 10, 5760, 750, 1015, true},
    {20, "Cuenta_hasta", "Cuenta", 10, 7320, 750, 975, true},
    {21, "Status", "v_ta_status", 10, 5760, 990, 2535, false},
};

// The row labels: list (1 Label1, 2 Label2), index, caption, position, visible.
struct DefEtiqueta {
    // 1 puts the label in Label1; any other value puts it in Label2.
    int lista;
    int index;
    const char* caption;
    int left, top;
    bool visible;
};
// The index is a slot in Label1 or Label2, so it must stay below the 11 and 8 slots crearFiltros
// makes. No row uses slot 9 of Label1, which therefore stays null. OptTC_Click and Cargar address
// labels by these numbers.
const DefEtiqueta kEtiquetas[] = {
    {1, 1, "Fecha Comprobante:", 240, 270, true}, {2, 0, "Hasta:", 3240, 270, true},
    {1, 2, "Fecha Autorizacion", 240, 525, true}, {2, 1, "Hasta:", 3240, 525, true},
    {1, 3, "Fecha Finalizacion", 240, 765, true}, {2, 2, "Hasta:", 3240, 765, true},
    {1, 10, "Fecha de Factura", 240, 990, true},  {2, 6, "Hasta:", 3240, 990, true},
    {1, 4, "Fecha Autorizacion", 240, 1230, false}, {2, 3, "Hasta:", 3240, 1230, false},
    {1, 0, "Numero Comprobante", 240, 1845, true},
    {1, 5, "Motivo", 5040, 270, true},            {2, 5, "Hasta:", 6840, 270, true},
    {1, 6, "Tecnico", 5040, 525, true},           {2, 4, "Hasta:", 6840, 525, true},
    {1, 7, "Cliente", 5040, 780, true},           {2, 7, "Hasta:", 6840, 780, true},
    {1, 8, "Estado", 5040, 1020, false},
};

// The position is the state number Filtros hands to the report: "Finalizadas" is 1, "Facturadas"
// 3. A new order here changes what each option asks for.
const char* const kEstados[] = {"Pendientes", "Finalizadas", "Todas", "Facturadas", "Aprobadas", "Rechazadas"};

QPushButton* boton(QWidget* padre, const char* nombre, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QPushButton(caption, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(rectTw(left, top, width, height));
    return b;
}

// Takes only a position: the size comes from the text through adjustSize, so a longer caption
// grows to the right and may run into the box beside it.
QLabel* etiqueta(QWidget* padre, const QString& texto, int left, int top)
{
    auto* l = new QLabel(texto, padre);
    l->adjustSize();
    l->move(px(left), px(top));
    return l;
}

// Callers in this window pass the routine's name, or an empty text, and ignore the result.
int informarError(const std::exception& e, const QString& rutina) { return suite::Utilidades().MostrarError(e, rutina); }

} // namespace

FrmLup::FrmLup(QWidget* parent)
    : QMainWindow(parent),
      m_enlaces([](const std::function<void()>& accion) {
          // Actions started by a link run under this guard, so an exception that Profundizar
          // passes on ends as a message here instead of travelling up through Qt's event handling.
          try {
              accion();
          } catch (const std::exception& e) {
              informarError(e, QString());
          }
      })
{
    setObjectName(QStringLiteral("FrmLup"));
    setWindowTitle(QStringLiteral("Analisis de Comprobantes"));
    crearControles();
    // The drill-down links of the report: their names must be columns of the report shown.
    m_enlaces.Registrar<pages::ParesDetalle>(
        QString(pages::Marcador::DetalleAnalisis),
        [this](QStringView enlace) {
            // Runs for a link before its action does: a link that cannot be read is reported as
            // incomplete and Profundizar is not reached.
            std::optional<pages::ParesDetalle> pares = pages::LeerEnlaceDetalleAnalisis(enlace);
            if (!pares) { return pages::Lectura<pages::ParesDetalle>::Incompleta(); }
            for (const auto& par : *pares) {
                // The list is the one IniciaPlanilla stored for the last report written, so before
                // the first report it holds whatever m_columnasReporte starts with. One unknown
                // name refuses the whole link.
                if (!EsColumna(par.first, m_columnasReporte)) {
                    return pages::Lectura<pages::ParesDetalle>::Rechazada(
                        QStringLiteral("«%1» no es una columna del reporte").arg(par.first.left(40)));
                }
            }
            return pages::Lectura<pages::ParesDetalle>{std::move(pares), {}};
        },
        [this](const pages::ParesDetalle& pares) { Profundizar(pares); });
    // The window sees its keys before the focused control does.
    qApp->installEventFilter(this);
}

FrmLup::~FrmLup()
{
    // qApp is null once the application object is gone, which can happen before a window that
    // lives until program exit is destroyed.
    if (qApp) { qApp->removeEventFilter(this); }
}

// Builds the whole window in code. Order matters: FrmDetalle and the browser must exist before
// crearPanel, which uses FrmDetalle as parent, and the resize comes last because resizeEvent reads
// the sizes of controls made here.
void FrmLup::crearControles()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Frame1 = new QGroupBox(QStringLiteral("Comprobante"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(rectTw(0, 0, 12855, 615));
    for (int i = 0; i < int(std::size(kOpcionesTC)); ++i) {
        auto* o = new QRadioButton(QLatin1String(kOpcionesTC[i].caption), Frame1);
        o->setObjectName(QStringLiteral("OptTC_%1").arg(i));
        o->setGeometry(rectTw(kOpcionesTC[i].left, 240, 660, 255));
        // The type options are all created, but just PR starts visible; the hidden ones can still
        // be checked by code, as Cargar does with OT.
        o->setVisible(i == kOpcionPR);
        // toggled also fires for the option that loses its mark, so the test lets only the newly
        // chosen one through. Being a toggled handler, it runs for setChecked from code as well as
        // for a click.
        connect(o, &QRadioButton::toggled, this, [this, i](bool elegida) {
            if (elegida) { OptTC_Click(i); }
        });
        OptTC << o;
    }
    // This option and OptOTFC share Frame1 with the type options, and Qt keeps radio buttons of
    // one parent exclusive: marking either clears the chosen type. Filtros reads both even though
    // they start hidden.
    OptTodos = new QRadioButton(QStringLiteral("Todos"), Frame1);
    OptTodos->setObjectName(QStringLiteral("OptTodos"));
    OptTodos->setGeometry(rectTw(120, 240, 840, 255));
    OptTodos->hide();
    OptOTFC = new QRadioButton(QStringLiteral("OT Facturadas"), Frame1);
    OptOTFC->setObjectName(QStringLiteral("OptOTFC"));
    OptOTFC->setGeometry(rectTw(2640, 240, 1455, 255));
    OptOTFC->hide();

    crearFiltros();
    crearBotones();

    FrmDetalle = new QGroupBox(central);
    FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
    FrmDetalle->setGeometry(rectTw(0, 3000, 12015, 7335));
    wbExplorer = new browser::WebBrowser(FrmDetalle);
    wbExplorer->setObjectName(QStringLiteral("wbExplorer"));
    wbExplorer->setGeometry(rectTw(0, 120, 11685, 5895));
    // Ties links of the shown page to m_enlaces, where the constructor registers the drill-down
    // handler after the controls are built.
    wbExplorer->setLinkDispatcher(&m_enlaces);
    // The settings panel becomes a later sibling of the browser with the same geometry, so it lies
    // on top of the report when shown.
    crearPanel();

    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    startup::CrearPanelesBarraEstado(sbStatusBar);

    // The client area as designed: 12825 by 8040 twips.
    resize(px(12825), px(8040));
}

// Lays out the query frame from the kEtiquetas and kCajas tables, then adds the state options, the
// detail mark, the row limit and the settings list. The lookup data of each box travels with it as
// properties, so the rest of the window needs no second look at the table.
void FrmLup::crearFiltros()
{
    Frame3 = new QGroupBox(QStringLiteral("Parametros de Consulta"), centralWidget());
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(rectTw(0, 600, 8415, 2415));

    // Both lists are filled with nulls first because the table names its slots out of order; each
    // label is then written to its own slot.
    Label1 = QList<QLabel*>(11, nullptr);
    Label2 = QList<QLabel*>(8, nullptr);
    for (const DefEtiqueta& e : kEtiquetas) {
        QLabel* l = etiqueta(Frame3, QString::fromUtf8(e.caption), e.left, e.top);
        l->setObjectName(QStringLiteral("Label%1_%2").arg(e.lista).arg(e.index));
        l->setVisible(e.visible);
        (e.lista == 1 ? Label1 : Label2)[e.index] = l;
    }
    for (const DefCaja& c : kCajas) {
        auto* caja = new QLineEdit(Frame3);
        caja->setObjectName(QStringLiteral("txtfields_%1").arg(c.index));
        // DataField, Tag and Index are read back by Caja, ConsultarCampo and indice; these
        // property names must match there.
        caja->setProperty("DataField", QString::fromLatin1(c.campo));
        caja->setProperty("Tag", QString::fromLatin1(c.tag));
        caja->setProperty("Index", c.index);
        // A length of 0 leaves the line edit's own limit in place.
        if (c.largo > 0) { caja->setMaxLength(c.largo); }
        caja->setGeometry(rectTw(c.left, c.top, c.width, 285));
        caja->setVisible(c.visible);
        // A right click opens the box's lookup, not the edit menu.
        caja->setContextMenuPolicy(Qt::NoContextMenu);
        txtfields << caja;
    }
    // Chains each box to the one before it, starting at the second; the boxes must all exist by
    // now.
    for (int i = 1; i < txtfields.size(); ++i) { setTabOrder(txtfields[i - 1], txtfields[i]); }

    // Two columns of three: three options to a row leave "Rechazadas" too little room in
    // the panel's width.
    const int anchoColumna[] = {1155, 1260};
    for (int i = 0; i < int(std::size(kEstados)); ++i) {
        auto* o = new QRadioButton(QLatin1String(kEstados[i]), Frame3);
        o->setObjectName(QStringLiteral("OptOrdenes_%1").arg(i));
        // Options fill a column of three before going to the next. For i = 5, "Rechazadas", column
        // 1 and row 2 give left 6240 and top 1800, with the wider 1260.
        o->setGeometry(rectTw(5040 + (i / 3) * 1200, 1290 + (i % 3) * 255, anchoColumna[i / 3], 255));
        OptOrdenes << o;
    }
    // The state options above have Frame3 as parent and the type options Frame1, so a state and a
    // type can be marked at the same time.
    ChkDetalle = new QCheckBox(QStringLiteral("Detalle"), Frame3);
    ChkDetalle->setObjectName(QStringLiteral("ChkDetalle"));
    ChkDetalle->setGeometry(rectTw(5040, 2085, 1000, 255));
    etiqueta(Frame3, QStringLiteral("Mostrar"), 6120, 2115)->setObjectName(QStringLiteral("Label3"));
    // The limit is kept as text and handed on as typed; Filtros does not convert it to a number.
    TxtTop = new QLineEdit(QStringLiteral("100"), Frame3);
    TxtTop->setObjectName(QStringLiteral("TxtTop"));
    TxtTop->setGeometry(rectTw(6840, 2085, 555, 285));
    etiqueta(Frame3, QStringLiteral("Registros"), 7440, 2115)->setObjectName(QStringLiteral("Label4"));
    Label6 = etiqueta(Frame3, QStringLiteral("Escoga su configuración"), 240, 2130);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->hide();
    CmbConfig = new QComboBox(Frame3);
    CmbConfig->setObjectName(QStringLiteral("CmbConfig"));
    // Being editable, the box may hold a name that is not in its list; Filtros takes the current
    // text, not the list position.
    CmbConfig->setEditable(true);
    CmbConfig->setGeometry(rectTw(1920, 2100, 2415, 285));
    CmbConfig->hide();
}

// Creates the command buttons, the voucher code box and the progress and status controls, then
// connects the buttons. Print, preview and page setup go straight to the browser and so act on the
// page it is showing.
void FrmLup::crearBotones()
{
    FrmParam = new QGroupBox(centralWidget());
    FrmParam->setObjectName(QStringLiteral("FrmParam"));
    FrmParam->setGeometry(rectTw(8400, 600, 4455, 2415));
    CmdGrid = boton(FrmParam, "CmdGrid", QStringLiteral("F2 Buscar"), 120, 135, 855, 1080);
    CmdConsulta = boton(FrmParam, "CmdConsulta", QStringLiteral("F5 Consultar"), 960, 135, 855, 1080);
    CmdImprimir = boton(FrmParam, "CmdImprimir", QStringLiteral("Imprimir"), 1800, 135, 855, 1080);
    CmdMail = boton(FrmParam, "CmdMail", QStringLiteral("Enviar via e-Mail"), 2640, 135, 855, 1080);
    CmdCancelar = boton(FrmParam, "CmdCancelar", QStringLiteral("Cerrar"), 3480, 135, 855, 1080);
    CmdConfigurar = boton(FrmParam, "CmdConfigurar", kVerConfiguracion, 120, 1200, 1455, 495);
    PushButton1 = boton(FrmParam, "PushButton1", QStringLiteral("Buscar Texto"), 1560, 1200, 1335, 495);
    CmdVistaPreliminar = boton(FrmParam, "CmdVistaPreliminar", QStringLiteral("Vista Preliminar"), 2880, 1200, 1455, 495);
    CmdConfigIMPR = boton(FrmParam, "CmdConfigIMPR", QStringLiteral("Configurar Impr."), 120, 1680, 1455, 375);
    CmdVerCpte = boton(FrmParam, "CmdVerCpte", QStringLiteral("Ver CPTE"), 1800, 1200, 1575, 615);
    CmdVerCpte->hide();
    TxtCpte = new QLineEdit(FrmParam);
    TxtCpte->setObjectName(QStringLiteral("TxtCpte"));
    TxtCpte->setMaxLength(16);
    TxtCpte->setGeometry(rectTw(1680, 1750, 1815, 285));
    CmdCpteVer = boton(FrmParam, "CmdCpteVer", QStringLiteral("Ver Cpte"), 3600, 1750, 735, 285);
    Barra = new QProgressBar(FrmParam);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setGeometry(rectTw(240, 360, 3135, 495));
    Barra->setRange(0, 100);
    Barra->hide();
    lblestado = new QLabel(FrmParam);
    lblestado->setObjectName(QStringLiteral("lblestado"));
    lblestado->setGeometry(rectTw(120, 2040, 4200, 255));

    connect(CmdGrid, &QPushButton::clicked, this, [this] { CmdGrid_Click(); });
    // Clicking moves the focus to this button, yet the lookup still knows its box, because
    // m_IndiceCampo changes only when a filter box gets the focus or is pressed.
    connect(CmdConsulta, &QPushButton::clicked, this, [this] { ConsultarCampo(); });
    connect(CmdImprimir, &QPushButton::clicked, this, [this] { wbExplorer->ExecWB(browser::WebBrowser::OLECMDID_PRINT, 0, 0); });
    connect(CmdVistaPreliminar, &QPushButton::clicked, this,
            [this] { wbExplorer->ExecWB(browser::WebBrowser::OLECMDID_PRINTPREVIEW, 0); });
    connect(CmdConfigIMPR, &QPushButton::clicked, this, [this] { wbExplorer->ExecWB(browser::WebBrowser::OLECMDID_PAGESETUP, 0); });
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        // The focus goes to the page before the search box opens. Each step has its own guard, so
        // a failed focus change does not keep the search from opening.
        base::runIgnoringErrors([this] { wbExplorer->setFocus(Qt::OtherFocusReason); });
        base::runIgnoringErrors([this] { wbExplorer->showFind(); });
    });
    connect(CmdMail, &QPushButton::clicked, this, [this] { CmdMail_Click(); });
    // Goes through closeEvent, so the button cannot close the window while a report is being
    // written.
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { close(); });
    connect(CmdConfigurar, &QPushButton::clicked, this, [this] { CmdConfigurar_Click(); });
    connect(CmdCpteVer, &QPushButton::clicked, this, [this] { CmdCpteVer_Click(); });
}

// Builds the settings panel that covers the browser: saved settings at the left, the available and
// the chosen fields with the move buttons between them, and the condition, grouping, total and
// order texts below. Unlike the rest of the window it uses layouts, so its controls follow the
// panel when resizeEvent changes its size.
void FrmLup::crearPanel()
{
    FrmConfiguracion = new QGroupBox(QStringLiteral("Configuracion"), FrmDetalle);
    FrmConfiguracion->setObjectName(QStringLiteral("FrmConfiguracion"));
    FrmConfiguracion->setGeometry(rectTw(0, 120, 11685, 5895));
    FrmConfiguracion->hide();
    // The two helpers set no geometry, as the layouts below place the controls. Both make
    // FrmConfiguracion the parent, which owns what they create.
    auto linea = [this](const char* nombre) {
        auto* t = new QLineEdit(FrmConfiguracion);
        t->setObjectName(QLatin1String(nombre));
        return t;
    };
    auto botonPanel = [this](const char* nombre, const QString& caption) {
        auto* b = new QPushButton(caption, FrmConfiguracion);
        b->setObjectName(QLatin1String(nombre));
        return b;
    };
    TxtConfig = linea("TxtConfig");
    TxtConfig->setPlaceholderText(QStringLiteral("Para guardar un borrador debe asignarle un nombre"));
    TxtConfig->setToolTip(TxtConfig->placeholderText());
    LstConfig = new QListWidget(FrmConfiguracion);
    LstConfig->setObjectName(QStringLiteral("LstConfig"));
    CmdGuardaBorrador = botonPanel("CmdGuardaBorrador", QStringLiteral("Guardar Configuracón"));
    CmdVaciar = botonPanel("CmdVaciar", QStringLiteral("Borrar Configuración"));
    lstTodos = new QListWidget(FrmConfiguracion);
    lstTodos->setObjectName(QStringLiteral("lstTodos"));
    lstSeleccionado = new QListWidget(FrmConfiguracion);
    lstSeleccionado->setObjectName(QStringLiteral("lstSeleccionado"));
    CmdTodos = botonPanel("CmdTodos", QStringLiteral("Todos"));
    CmdNada = botonPanel("CmdNada", QStringLiteral("Ninguno"));
    cmdAgregar = botonPanel("cmdAgregar", QStringLiteral(">"));
    cmdAgregarTodos = botonPanel("cmdAgregarTodos", QStringLiteral(">>"));
    cmdQuitar = botonPanel("cmdQuitar", QStringLiteral("<"));
    cmdQuitartodos = botonPanel("cmdQuitartodos", QStringLiteral("<<"));
    cmdSubir = botonPanel("cmdSubir", QStringLiteral("UP"));
    cmdBajar = botonPanel("cmdBajar", QStringLiteral("DOWN"));
    TxtFiltro = linea("TxtFiltro");
    TxtAgrupar = linea("TxtAgrupar");
    TxtAgrupar2 = linea("TxtAgrupar2");
    TxtTotalizar = linea("TxtTotalizar");
    TxtOrdenar = linea("TxtOrdenar");

    auto* nombres = new QVBoxLayout;
    nombres->addWidget(new QLabel(QStringLiteral("Nombre para la configuración actual"), FrmConfiguracion));
    nombres->addWidget(TxtConfig);
    nombres->addWidget(new QLabel(QStringLiteral("Configuraciones Guardadas"), FrmConfiguracion));
    nombres->addWidget(LstConfig, 1);
    nombres->addWidget(CmdGuardaBorrador);
    nombres->addWidget(CmdVaciar);

    auto* todos = new QVBoxLayout;
    todos->addWidget(new QLabel(QStringLiteral("Todos los campos"), FrmConfiguracion));
    todos->addWidget(lstTodos, 1);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(CmdTodos);
    marcas->addWidget(CmdNada);
    todos->addLayout(marcas);

    auto* mover = new QVBoxLayout;
    mover->addStretch();
    for (QPushButton* b : {cmdAgregar, cmdAgregarTodos, cmdQuitar, cmdQuitartodos, cmdSubir, cmdBajar}) { mover->addWidget(b); }
    mover->addStretch();

    auto* elegidos = new QVBoxLayout;
    elegidos->addWidget(new QLabel(QStringLiteral("Campos Seleccionados"), FrmConfiguracion));
    elegidos->addWidget(lstSeleccionado, 1);

    auto* avanzado = new QGroupBox(QStringLiteral("Avanzado"), FrmConfiguracion);
    avanzado->setObjectName(QStringLiteral("FrameAvanzado"));
    auto* textos = new QGridLayout(avanzado);
    const std::pair<const char*, QLineEdit*> filas[] = {
        {"Condicion aplicada a la tabla seleccionada. WHERE", TxtFiltro},
        {"Agrupar por (columnas separadas por comas)", TxtAgrupar},
        {"Sub Agrupacion (columnas separadas por comas)", TxtAgrupar2},
        {"Campos a totalizar (columnas separadas por comas)", TxtTotalizar},
        {"Ordenar por (columnas separadas por comas)", TxtOrdenar},
    };
    // Row counter shared by both calls in the loop: the label uses f as it is and the box
    // increases it after use, which keeps the two on one row.
    int f = 0;
    for (const auto& [rotulo, caja] : filas) {
        textos->addWidget(new QLabel(QLatin1String(rotulo), avanzado), f, 0);
        // The boxes were made as children of the panel; a widget in a layout must be a child of
        // the widget that layout is set on, here the "Avanzado" group.
        caja->setParent(avanzado);
        textos->addWidget(caja, f++, 1);
    }

    // The stretch factors share out the width beyond the move buttons, which have none: 2 parts
    // for the names and 3 for each field list, so 800 spare pixels split into 200, 300 and 300.
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(nombres, 2);
    arriba->addLayout(todos, 3);
    arriba->addLayout(mover);
    arriba->addLayout(elegidos, 3);
    // Set on the panel itself, this layout takes over the nested ones added to it; they need no
    // parent of their own.
    auto* todo = new QVBoxLayout(FrmConfiguracion);
    todo->addLayout(arriba, 1);
    todo->addWidget(avanzado);

    connect(CmdGuardaBorrador, &QPushButton::clicked, this, [this] { CmdGuardaBorrador_Click(); });
    connect(CmdVaciar, &QPushButton::clicked, this, [this] { CmdVaciar_Click(); });
    connect(LstConfig, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The chosen name goes into TxtConfig before LeerCampos is called.
        TxtConfig->setText(item->text());
        LeerCampos();
    });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { cmdTodos_Click(); });
    connect(CmdNada, &QPushButton::clicked, this, [this] { CmdNada_Click(); });
    connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
    connect(cmdQuitar, &QPushButton::clicked, this, [this] { cmdQuitar_Click(); });
    connect(cmdSubir, &QPushButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QPushButton::clicked, this, [this] { cmdBajar_Click(); });
}

// --- load, options, keys, resize, unload ------------------------------------------------------

bool FrmLup::Cargar()
{
    QString textoConexion;
    // Any result but a connection ends the load with false before the window is prepared; the
    // caller must not go on to use it. The steps below ask for settings and saved configurations.
    if (startup::InicializarConexion(false, QString(), textoConexion, 3) != startup::ResultadoInicio::Conectado) {
        return false;
    }
    startup::AplicarSkin(this);
    // The session parameter "PR", in any letter case, picks that type; any other value, an empty
    // one included, picks OT and shows the invoice date row with its labels.
    if (startup::sesion().ParametroAdicional.compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0) {
        OptTC[kOpcionPR]->setChecked(true);
    } else {
        // Marking the option fires its toggled handler, so OptTC_Click has already hidden the
        // boxes that OT does not use when the next line runs.
        OptTC[kOpcionOT]->setChecked(true);
        Label1[10]->show();
        Caja(QStringLiteral("FhFac_desde"))->show();
        Caja(QStringLiteral("FhFac_Hasta"))->show();
        Label2[6]->show();
    }
    startup::ActualizarBarraEstado(sbStatusBar, QString());
    suite::Utilidades().PrepararFormulario(this);
    startup::ConfigurarFormulario(this);
    m_informe.setCamposSelect(kColumnasPredeterminadas);
    CargarCampos();
    startup::CargarPlantillas(objectName(), this);
    llenarCmbConfig();
    // The start page takes the same road as a report: a new page first, then its content, then the
    // browser is sent to the file.
    CrearTemp();
    m_informe.PaginaInicio(startup::CarpetaDelPrograma());
    MostrarHTML(m_informe.ArchivoPagina());
    return true;
}

// Refills the list of saved settings. The names are fetched before any is added, so a failed read
// is reported and leaves just the blank entry, and loading goes on.
void FrmLup::llenarCmbConfig()
{
    CmbConfig->clear();
    // The first item put into an empty combo box becomes the current one, so the list starts on
    // this single space and no saved name is chosen.
    CmbConfig->addItem(QStringLiteral(" "));
    try {
        CmbConfig->addItems(configuraciones::Nombres(suite::Conexion().ConexionAdo()));
    } catch (const std::exception& e) {
        informarError(e, QStringLiteral("CargarConfiguraciones"));
    }
}

// Shows or hides the reason and voucher number boxes with their labels: hidden for OT, shown for
// the other types. Only visibility changes; a hidden box keeps its text.
void FrmLup::OptTC_Click(int index)
{
    const bool mostrar = index != kOpcionOT;
    // The names differ in letter case from the kCajas table, which works because Caja ignores
    // case.
    for (const char* campo : {"motivo_desde", "motivo_hasta", "sucursal_desde", "nro_desde", "letra_desde"}) {
        if (QLineEdit* c = Caja(QLatin1String(campo))) { c->setVisible(mostrar); }
    }
    // Slot 0 of Label1 is the voucher number caption; slot 5 of both lists is the reason row.
    Label1[0]->setVisible(mostrar);
    Label1[5]->setVisible(mostrar);
    Label2[5]->setVisible(mostrar);
}

// Gives -1 for a null box, a number no row of kCajas uses.
int FrmLup::indice(QLineEdit* caja) const { return caja ? caja->property("Index").toInt() : -1; }

// Searches by the stored index because it has gaps and cannot serve as a list position. Numbers
// without a box, such as 2 or 3, give null, which callers must test for.
QLineEdit* FrmLup::cajaDeIndice(int index) const
{
    for (QLineEdit* c : txtfields) {
        if (indice(c) == index) { return c; }
    }
    return nullptr;
}

// Null when no box carries the name. Cargar uses the result without a test, so the names it asks
// for must stay in kCajas.
QLineEdit* FrmLup::Caja(const QString& campo) const
{
    for (QLineEdit* c : txtfields) {
        if (c->property("DataField").toString().compare(campo, Qt::CaseInsensitive) == 0) { return c; }
    }
    return nullptr;
}

// Works out the new sizes in twips from the outer window size, touching no control. A result below
// zero is dropped and the size passed in stays. For 13000 by 9000, not maximized, with paramHeight
// 2415: the detail frame gets 12600 by 5985, the browser 12500 by 5535 and the button frame a
// width of 13000.
FrmLup::Disposicion FrmLup::Disponer(int ancho, int alto, bool maximizada, Disposicion d)
{
    if (const int w = ancho - 400; w >= 0) { d.detalleWidth = w; }
    if (const int h = alto - (d.paramHeight + (maximizada ? 900 : 600)); h >= 0) { d.detalleHeight = h; }
    // The browser is measured from the detail size just set above, so these two lines must follow
    // the first two.
    if (const int w = d.detalleWidth - 100; w >= 0) { d.navegadorWidth = w; }
    if (const int h = d.detalleHeight - 450; h >= 0) { d.navegadorHeight = h; }
    if (ancho >= 0) { d.paramWidth = ancho; }
    return d;
}

void FrmLup::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Filled with the present sizes, so a dimension Disponer refuses to change is written back as
    // it was.
    Disposicion d;
    d.detalleWidth = twips(FrmDetalle->width());
    d.detalleHeight = twips(FrmDetalle->height());
    d.navegadorWidth = twips(wbExplorer->width());
    d.navegadorHeight = twips(wbExplorer->height());
    d.paramWidth = twips(FrmParam->width());
    d.paramHeight = twips(FrmParam->height());
    // The frame geometry includes the title bar and borders, unlike the widget's own size;
    // Disponer's deductions are taken from this outer size.
    const QSize exterior = frameGeometry().size();
    const Disposicion n = Disponer(twips(exterior.width()), twips(exterior.height()), isMaximized(), d);
    FrmDetalle->resize(px(n.detalleWidth), px(n.detalleHeight));
    wbExplorer->resize(px(n.navegadorWidth), px(n.navegadorHeight));
    // Keeps the settings panel exactly over the browser.
    FrmConfiguracion->resize(wbExplorer->size());
    // Only the width follows the window; the height is an input of the calculation and stays
    // fixed.
    FrmParam->resize(px(n.paramWidth), FrmParam->height());
}

void FrmLup::closeEvent(QCloseEvent* event)
{
    // A report being written keeps the window until it ends.
    if (m_ocupado) {
        // A close request can arrive in the middle of a report because IniciaPlanilla lets the
        // writer process pending events. Accepting it would take the window away under the running
        // call.
        event->ignore();
        return;
    }
    if (!m_descargada) {
        // Makes the unloading steps run once even if close is called again, and from here on
        // eventFilter passes this window's events by.
        m_descargada = true;
        base::runIgnoringErrors([this] { hide(); });
        // The next use of the window makes a fresh one.
        if (dialogs::DefaultInstance<FrmLup>::peek() == this) {
            // The release waits for the next turn of the event loop, so the window is not let go
            // inside its own close handler. Only the shared default instance is released this way;
            // a window created otherwise is left to its owner.
            QTimer::singleShot(0, [] { dialogs::DefaultInstance<FrmLup>::release(); });
        }
    }
    event->accept();
}

// What Enter does in a filter box: move on to the next control, then fill an empty upper date. The
// steps are guarded apart, so an error in moving does not stop the filling. tecla is a reference,
// and the second step tests the value the first one leaves in it.
void FrmLup::pasosTecla(QLineEdit* caja, int& tecla)
{
    base::runIgnoringErrors([&] { suite::AyudaFormularios().PasarAlSiguiente(tecla, caja); });
    base::runIgnoringErrors([&] {
        const int i = indice(caja);
        // Just the voucher date (0) and the FhI date (4) copy themselves to their upper bound.
        // With "01/03/2024" in box 0 and box 1 blank, box 1 becomes "01/03/2024"; a date already
        // there is kept.
        if (!suite::AyudaFormularios().EsTeclaConfirmar(tecla) || (i != 0 && i != 4)) { return; }
        QLineEdit* hasta = cajaDeIndice(i + 1);
        if (hasta && base::Trim(hasta->text()).isEmpty()) { hasta->setText(caja->text()); }
    });
}

// True means the key is used up and the box does not see it: so for Enter, while for other keys
// the answer comes from FiltrarTeclaCaja.
bool FrmLup::teclaCaja(QLineEdit* caja, QKeyEvent* e)
{
    if (suite::AyudaFormularios().EsTeclaConfirmar(e->key())) {
        int tecla = e->key();
        pasosTecla(caja, tecla);
        return true;
    }
    return suite::AyudaFormularios().FiltrarTeclaCaja(caja, *e);
}

bool FrmLup::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees the events of all its objects, so anything
    // outside this window is passed on, dialogs opened over it included, since they are windows of
    // their own.
    if (!w || w->window() != this || m_descargada) { return QMainWindow::eventFilter(watched, event); }
    auto* caja = qobject_cast<QLineEdit*>(w);
    // Only the boxes of kCajas count as filter boxes; TxtTop, TxtCpte and the settings panel's
    // lines keep their normal keys.
    if (caja && !txtfields.contains(caja)) { caja = nullptr; }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        // F5 and F2 are tested before the box's own key handling, so they work from whichever
        // control has the focus.
        if (e->key() == Qt::Key_F5) {
            ConsultarCampo();
            return true;
        }
        if (e->key() == Qt::Key_F2) {
            // F2 is swallowed even when it does nothing: the button is disabled while a report is
            // written, and the key then has no effect.
            if (CmdGrid->isEnabled()) { CmdGrid_Click(); }
            return true;
        }
        if (caja) { return teclaCaja(caja, e); }
        break;
    }
    case QEvent::FocusIn:
        // Remembered after the focus leaves, which lets the lookup button find the box it was
        // pressed for.
        if (caja) { m_IndiceCampo = indice(caja); }
        break;
    case QEvent::MouseButtonPress:
        if (caja) {
            // Set on the press too, because the filter runs before the box handles the click and
            // may not have seen a focus change yet; without it a right click could open the lookup
            // of the previous box.
            m_IndiceCampo = indice(caja);
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                ConsultarCampo();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- lookups -------------------------------------------------------------------------------------

void FrmLup::ConsultarCampo()
{
    // Opens the lookup that belongs to the last filter box used, chosen by its Tag, and writes the
    // choice into it. Reached from F5, the button and a right click. A box that is not found or
    // has no tag, such as the voucher number ones, ends it quietly.
    QLineEdit* caja = cajaDeIndice(m_IndiceCampo);
    if (!caja) { return; }
    const QString tipo = caja->property("Tag").toString().trimmed();
    if (tipo.isEmpty()) { return; }
    suite::Buscador& consultas = suite::Consultas();
    // Shared by most branches: the key column is set before the search opens, and the choice is
    // then read from consultas by the branch itself.
    auto mostrar = [&](const char* clave, const QString& origen, const QStringList* columnas, const QString& filtro,
                       const QString& inicial) {
        consultas.setCampoClave(QLatin1String(clave));
        consultas.Mostrar(origen, columnas, {}, {}, filtro, {}, 0, inicial, this);
    };
    try {
        if (igual(tipo, "fecha")) {
            // The picker starts on the last date chosen; a cancelled picker leaves the box as it was.
            static QString fechaElegida;
            // Leaving here also skips the Enter step at the end, so after a cancel the focus stays
            // and no upper date is filled.
            if (!suite::Utilidades().ElegirFecha(fechaElegida, this)) { return; }
            caja->setText(fechaElegida);
        } else if (igual(tipo, "V_TA_STATUS")) {
            // The search object is not created here but obtained from the suite, so a setting made
            // on it can outlive this call. Multiple choice is switched off again as soon as the
            // search returns.
            consultas.setSeleccionMultiple(true);
            mostrar("CODIGOESTADO", QStringLiteral("SELECT DESCRIPCION,CODIGOESTADO FROM V_TA_STATUS ORDER BY DESCRIPCION"), nullptr,
                    {}, caja->text());
            consultas.setSeleccionMultiple(false);
            if (const auto& elegidos = consultas.ValoresElegidos()) {
                QStringList valores;
                // Each code is trimmed before joining: " 1" and "3 " become "1, 3". When there is
                // no list of chosen values, the box keeps its own text, trimmed.
                for (const QString& v : *elegidos) { valores << base::Trim(v); }
                caja->setText(base::Trim(valores.join(QStringLiteral(", "))));
            } else {
                caja->setText(base::Trim(caja->text()));
            }
        } else if (igual(tipo, "COMPROBANTES")) {
            return;
        } else if (igual(tipo, "CUENTA")) {
            consultas.setSeleccionMultiple(false);
            consultas.setCampoClave(QStringLiteral("CODIGO"));
            // "SI" in any letter case selects the search by text typed in the box; any other
            // value, or none, opens the VT_CLIENTES list.
            if (base::Trim(startup::Cfg(QStringLiteral("UsaConsultaLIKE"))).compare(QLatin1String("SI"), Qt::CaseInsensitive) != 0) {
                QStringList columnas = consultas.Columnas();
                consultas.Mostrar(QStringLiteral("VT_CLIENTES"), &columnas, {}, {}, {}, {}, 0, {}, this);
            } else {
                QString texto = caja->text(), codigo, sucursal, adicional, cliente;
                lookups::SubConsultaLike(QStringLiteral("VT_Clientes"), texto, codigo, 0, false, {}, sucursal, adicional, cliente);
            }
            // Both ways leave their choice in consultas; the variables passed to SubConsultaLike
            // are not read back. An empty choice keeps the client already in the box and skips the
            // Enter step.
            if (consultas.ValorElegido().isEmpty()) { return; }
            caja->setText(base::Trim(consultas.ValorElegido()));
        } else if (igual(tipo, "tecnico") || igual(tipo, "V_TA_MOTIVOVTA") || igual(tipo, "V_TA_UnidadNegocio")
                   || igual(tipo, "V_TA_VENDEDORES")) {
            consultas.setSeleccionMultiple(false);
            if (igual(tipo, "tecnico")) {
                mostrar("IDTECNICO", QStringLiteral("V_TA_TECNICOS"), nullptr, {}, {});
            } else if (igual(tipo, "V_TA_MOTIVOVTA")) {
                mostrar("IDMOTIVOVTA", QStringLiteral("V_TA_MOTIVOVTA"), nullptr, {}, {});
            } else if (igual(tipo, "V_TA_UnidadNegocio")) {
                mostrar("codigo", QStringLiteral("select codigo, descripcion from V_TA_UnidadNegocio order by codigo"), nullptr, {}, {});
            } else {
                mostrar("IDVENDEDOR", QStringLiteral("V_TA_VENDEDORES"), nullptr, {}, {});
            }
            // Unlike the client branch, an empty choice is written as well and clears the box.
            caja->setText(base::Trim(consultas.ValorElegido()));
        } else if (igual(tipo, "MA_CUENTASSUC")) {
            consultas.setSeleccionMultiple(false);
            QStringList columnas = consultas.Columnas();
            columnas << QStringLiteral("CODIGO");
            consultas.Columnas() = columnas;
            mostrar("SUCURSAL", QStringLiteral("MA_CUENTASSUC"), &columnas, QStringLiteral("DADA_DE_BAJA = 0"), {});
            caja->setText(base::Trim(consultas.ValorElegido()));
            if (const auto& valores = consultas.ValoresElegidos(); valores && !valores->isEmpty()) {
                const bool desde = igual(caja->property("DataField").toString(), "Suc_Desde");
                if (QLineEdit* cliente = Caja(desde ? QStringLiteral("Cliente_Desde") : QStringLiteral("Cliente_Hasta"))) {
                    cliente->setText(valores->first());
                }
            }
        } else {
            // A tag with no branch of its own is taken as the name of the table to search; the
            // code found goes into the box.
            QString tabla = tipo, descripcion, codigo, extra, valor, condicion;
            lookups::ConsultarTabla(tabla, descripcion, codigo, extra, false, condicion);
            suite::Conexion().BuscarEnTabla(tipo, valor, codigo, extra, descripcion, this);
            caja->setText(base::Trim(codigo));
        }
    } catch (const std::exception& e) {
        informarError(e, QStringLiteral("ConsultarCampo"));
        return;
    }
    // As if Enter had been pressed in the box.
    int tecla = 13;
    // Thanks to this step a date picked for a lower bound is treated like a typed one. An error
    // above returns before it, leaving the focus where it was.
    pasosTecla(caja, tecla);
}

// --- search and report ---------------------------------------------------------------------------

FiltrosAnalisis FrmLup::Filtros() const
{
    // Takes a snapshot of the controls, read afresh for the search and again for the report, so a
    // change made between the two calls would count.
    FiltrosAnalisis f;
    for (QRadioButton* o : OptTC) {
        if (o->isChecked()) {
            f.tipoElegido = o->text();
            break;
        }
    }
    f.todos = OptTodos->isChecked();
    f.otFacturadas = OptOTFC->isChecked();
    for (int i = 0; i < OptOrdenes.size(); ++i) {
        // The position in kEstados is the value; with no state marked, estado keeps the default of
        // FiltrosAnalisis.
        if (OptOrdenes[i]->isChecked()) {
            f.estado = i;
            break;
        }
    }
    f.detalle = ChkDetalle->isChecked();
    f.top = TxtTop->text();
    f.configuracion = CmbConfig->currentText();
    // Every box is handed over, hidden or not, so text left in a box that OptTC_Click has hidden
    // is still part of the filters.
    for (QLineEdit* c : txtfields) { f.setCaja(c->property("DataField").toString(), c->text()); }
    return f;
}

// Pairs each date box with the name of its row and leaves the check to the startup helper. The two
// FhAut boxes, hidden when created, are not in the list; a date box added to kCajas needs an entry
// here to be checked.
bool FrmLup::FechasValidas()
{
    static const std::pair<const char*, const char*> kFechas[] = {
        {"Fecha_desde", "Fecha Comprobante desde"}, {"Fecha_Hasta", "Fecha Comprobante hasta"},
        {"FhI_desde", "Fecha Autorizacion desde"},  {"FhI_Hasta", "Fecha Autorizacion hasta"},
        {"FhF_desde", "Fecha Finalizacion desde"},  {"FhF_Hasta", "Fecha Finalizacion hasta"},
        {"FhFac_desde", "Fecha de Factura desde"},  {"FhFac_Hasta", "Fecha de Factura hasta"},
    };
    QList<startup::CajaFecha> cajas;
    for (const auto& [campo, nombre] : kFechas) { cajas.append({Caja(QLatin1String(campo)), QString::fromLatin1(nombre)}); }
    return startup::FechasValidas(cajas);
}

// Search in two stages: Buscar works with the filters and may refuse them with a message, and only
// then does IniciaPlanilla write and show the report. Started by the button or by F2.
void FrmLup::CmdGrid_Click()
{
    if (m_ocupado || !FechasValidas()) { return; }
    Barra->setValue(0);
    Barra->setValue(10);
    Barra->setValue(20);
    const QString mensaje = m_informe.Buscar(Filtros());
    if (!mensaje.isEmpty()) {
        // A bad range stops the search with its reason.
        dialogs::MsgBox(mensaje, dialogs::vbExclamation, kAviso);
        return;
    }
    Barra->setValue(70);
    lblestado->setText(QStringLiteral(" "));
    Barra->setValue(80);
    Barra->setValue(90);
    try {
        // IniciaPlanilla lets errors through; they are caught here because this runs inside a Qt
        // event, and the progress then stops short of 100.
        IniciaPlanilla();
    } catch (const std::exception& e) {
        informarError(e, QString());
        return;
    }
    Barra->setValue(100);
}

QStringList FrmLup::columnasVista(const QString& vista) { return m_informe.ColumnasVista(vista); }

// The flag and the buttons change together. The flag is what closeEvent, Profundizar and the
// report itself test, since keys, links and the window's close box do not go through these
// buttons.
void FrmLup::setOcupado(bool ocupado)
{
    m_ocupado = ocupado;
    for (QPushButton* b : {CmdGrid, CmdImprimir, CmdVistaPreliminar, CmdConfigIMPR, CmdMail, CmdCancelar}) { b->setEnabled(!ocupado); }
}

// Writes the report for the present filters and shows it. It repeats the busy and date checks of
// CmdGrid_Click because Profundizar also calls it. Errors are passed to the caller, which has to
// report them.
void FrmLup::IniciaPlanilla()
{
    if (m_ocupado || !FechasValidas()) { return; }
    const ConsultaReporte c = m_informe.Consulta(Filtros());
    // Checked before a new page is started, so refused filters leave the report on screen
    // untouched.
    if (!c.mensaje.isEmpty()) {
        dialogs::MsgBox(c.mensaje, dialogs::vbExclamation, kAviso);
        return;
    }
    // A long report takes seconds to make and to lay out: the user sees it is on its way.
    browser::LoadingGuard cargando(wbExplorer, QStringLiteral("Cargando el reporte, aguarde por favor..."));
    CrearTemp();

    OpcionesReporte o;
    // The writer does not know the window: it asks for the option, reports progress and lets
    // events run through these three functions, which are called while Escribir is working.
    o.otFacturadas = [this] { return OptOTFC->isChecked(); };
    o.estado = [this](const QString& texto, bool negrita) {
        QFont f = lblestado->font();
        f.setBold(negrita);
        lblestado->setFont(f);
        lblestado->setText(texto);
    };
    // Keeps the window drawing and responding during a long report. It also lets clicks and close
    // requests in, which is why setOcupado(true) must come before Escribir.
    o.procesarEventos = [] { QCoreApplication::processEvents(); };
    setOcupado(true);
    ResultadoReporte r;
    try {
        r = m_informe.Escribir(o);
    } catch (...) {
        // Without this reset a failed report would leave the window unable to search again or to
        // close.
        setOcupado(false);
        throw;
    }
    setOcupado(false);
    // Stored before the page is shown, because the links on that page are checked against these
    // columns.
    m_columnasReporte = r.campos;
    if (r.archivo) { MostrarHTML(m_informe.ArchivoPagina()); }
}

// Starts a new page in m_informe and blanks the browser, so the former report is not on screen
// while the next one is written.
void FrmLup::CrearTemp()
{
    m_informe.NuevaPagina();
    wbExplorer->Navigate(QStringLiteral("about:blank"));
    wbExplorer->setVisible(true);
}

void FrmLup::MostrarHTML(const QString& ruta)
{
    base::runIgnoringErrors([this] { wbExplorer->setFullScreen(true); });
    base::runIgnoringErrors([this, &ruta] { wbExplorer->Navigate(QStringLiteral("file://") + ruta); });
    base::runIgnoringErrors([this] { wbExplorer->setTheaterMode(false); });
}

// --- drill-down, one voucher, mail ------------------------------------------------------------

void FrmLup::Profundizar(const pages::ParesDetalle& pares)
{
    // A link clicked while a report is being written is dropped, not kept for later.
    if (m_ocupado) { return; }
    // The condition is meant for one report: it is set before the run and emptied on every way
    // out. If it stayed, the next ordinary search would still be narrowed to the clicked row.
    m_informe.setCondicionDetalle(CondicionDeDetalle(pares));
    // The report is run again just for OT; for other types the condition is set and emptied with
    // nothing run in between.
    if (igual(m_informe.TipoCpte(), "OT")) {
        try {
            IniciaPlanilla();
        } catch (...) {
            m_informe.setCondicionDetalle(QString());
            // Passed on to the guard given to m_enlaces in the constructor, which shows the
            // message.
            throw;
        }
    }
    m_informe.setCondicionDetalle(QString());
}

// Cuts the typed code by position: two characters of type, four of branch, eight of number, and
// the last one as letter. "OT000100001234A" gives "OT", "0001", "00001234" and "A".
void FrmLup::CmdCpteVer_Click()
{
    const QString codigo = base::Trim(TxtCpte->text());
    const QString tc = codigo.left(2);
    const QString sucursal = codigo.mid(2, 4);
    const QString numero = codigo.mid(6, 8);
    // Taken from the end, whatever the length, so in a shorter code it repeats a character of
    // another part: "OT1" gives branch "1", an empty number and letter "1".
    const QString letra = codigo.right(1);
    // The query window is found through a service looked up at each click; when none is installed
    // the user gets a message instead.
    if (pages::ServiciosConsulta* consulta = base::Servicio<pages::ServiciosConsulta>::Instalado()) {
        if (!consulta->MostrarConsulta(tc, sucursal, numero, letra, true)) {
            // A false answer has two messages: an empty box asks for a code, any other text is
            // reported as not found.
            dialogs::MsgBox(codigo.isEmpty() ? QStringLiteral("Escriba el código del comprobante que quiere ver.")
                                        : QStringLiteral("El comprobante «%1» no existe.").arg(codigo),
                       dialogs::vbInformation, kAviso);
        }
    } else {
        dialogs::MsgBox(QStringLiteral("La consulta de comprobantes no está disponible: la ventana de consulta no está instalada."),
                   dialogs::vbInformation, kAviso);
    }
}

// Prepares the mail from the current report and hands it to the sending service. An error in
// preparing it is shown and ends the action before the service is looked up.
void FrmLup::CmdMail_Click()
{
    pages::CorreoPreparado correo;
    try {
        correo = m_informe.Correo();
    } catch (const std::exception& e) {
        informarError(e, QStringLiteral("CmdMail_Click"));
        return;
    }
    if (pages::ServiciosEnvio* envio = base::Servicio<pages::ServiciosEnvio>::Instalado()) {
        envio->EnviarCorreo(correo);
    } else {
        dialogs::MsgBox(QStringLiteral("El envío por correo no está disponible: la ventana de envío no está instalada."),
                   dialogs::vbInformation, kAviso);
    }
}

} // namespace analysis
