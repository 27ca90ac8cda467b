/*
 * Builds the common window of the detail views and routes what the user does in it. The
 * constructor fills the toolbar and ties the browser to the link registry; a derived window then
 * calls prepararPagina for the paths and MostrarArchivo for its page file. Button clicks go
 * through Toolbar1_ButtonClick and link decisions through ejecutar, which opens other windows,
 * starts the article card or calls the virtual account hook. The load step runs once, from
 * whichever comes first of prepararPagina and showEvent.
 */
#include "detail/FormularioDetalle.h"

#include "detail/AperturaVentanas.h"
#include "detail/DetailLog.h"
#include "detail/FichaArticulo.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "startup/Inicio.h"
#include "suite/Instancias.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace detail {

namespace {

constexpr int kTwipsPorPixel = 15;

// Integer division drops the remainder: 1110 twips give 74 pixels and 345 give 23.
int pixeles(int twips) { return twips / kTwipsPorPixel; }

struct Boton {
    const char* clave;
    const char* tooltip;
    QStyle::StandardPixmap icono;
};

// The toolbar of every detail window, in order; nullptr marks a separator.
const Boton kBotones[] = {
    {"BUSCAR_TEXTO", "Buscar Texto", QStyle::SP_FileDialogContentsView},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"VISTA_PRELIMINAR", "Vista Preliminar", QStyle::SP_FileDialogDetailedView},
    {"IMPRIMIR", "Imprimir", QStyle::SP_DialogSaveButton},
    {"IMPR_CFG", "Configurar Impresora", QStyle::SP_FileDialogListView},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"MAIL", "Enviar Via Mail", QStyle::SP_DialogYesButton},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"CONSULTAR", "Consultar", QStyle::SP_FileDialogInfoView},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
};

bool esClave(const QString& clave, const char* valor) { return clave.compare(QLatin1String(valor), Qt::CaseInsensitive) == 0; }

} // namespace

// The handler runs inside an ErrorSteps step; since Retry may run it again, it has to tolerate a
// second start from its first line.
void ManejarErrores(const QString& rutina, const std::function<void()>& manejador)
{
    dialogs::ErrorSteps paso(rutina, [rutina](const base::ErrObject& e) { return startup::InformarError(e, std::nullopt, rutina); });
    paso([&] {
        try {
            manejador();
        } catch (const std::exception&) {
            throw;
        } catch (...) {
            // A thrown value outside std::exception has no text to show, so it becomes a
            // RuntimeError carrying a number, a fixed message and the routine's name.
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Error inesperado"), rutina);
        }
    });
}

FormularioDetalle::FormularioDetalle(VentanaDetalle clase, const QString& titulo, const QString& archivoPagina,
                                     int arribaExploradorTwips, QSize clienteTwips, int arribaBarraTwips)
    : QWidget(nullptr, Qt::Window),
      m_clase(clase),
      m_archivoPagina(archivoPagina),
      m_enlaces([](const std::function<void()>& accion) { ManejarErrores(QStringLiteral("BeforeNavigate2"), accion); })
{
    // No parent owns the window, so closing is what frees it: it has to be created with new, and
    // pointers to it must not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    move(pixeles(1110), pixeles(345));
    resize(pixeles(clienteTwips.width()), pixeles(clienteTwips.height()));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(32, 32));
    for (const Boton& b : kBotones) {
        if (!b.clave) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString clave = QString::fromLatin1(b.clave);
        QAction* a = m_toolbar->addAction(style()->standardIcon(b.icono), QString::fromLatin1(b.tooltip));
        a->setObjectName(clave);
        a->setToolTip(QString::fromLatin1(b.tooltip));
        // Placed but not offered.
        if (clave == QLatin1String("CONSULTAR")) { a->setVisible(false); }
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
    }

    m_explorador = new browser::WebBrowser(this);
    m_explorador->setObjectName(QStringLiteral("wbExplorer"));
    RegistrarEnlacesDetalle(m_enlaces, clase, [this](const DecisionEnlace& decision) { ejecutar(decision); });
    m_explorador->setLinkDispatcher(&m_enlaces);

    // Laid out, not placed from the window's outer size: the browser, with the
    // find bar under its page, fills what the toolbar leaves, and the window
    // cannot be made smaller than its controls.
    auto* disposicion = new QVBoxLayout(this);
    // With the default bar top of 120 twips the margin is 8 pixels. A browser top of 720 then
    // leaves 720 - 120 - 570 = 30 twips, a gap of 2 pixels; a negative difference counts as zero.
    disposicion->setContentsMargins(0, pixeles(arribaBarraTwips), 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(m_toolbar);
    // The designed gap between the toolbar (570 twips high) and the browser.
    disposicion->addSpacing(std::max(0, pixeles(arribaExploradorTwips - arribaBarraTwips - 570)));
    disposicion->addWidget(m_explorador, 1);
    // Laid out now: a window filled before it is shown has its sizes already.
    disposicion->activate();

    // Ctrl+Break closes the window wherever the focus is inside it.
    for (const QKeySequence& tecla : {QKeySequence(Qt::CTRL | Qt::Key_Pause), QKeySequence(Qt::Key_Cancel)}) {
        auto* atajo = new QShortcut(tecla, this);
        atajo->setContext(Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, &QWidget::close);
    }
}

FormularioDetalle::~FormularioDetalle() = default;

void FormularioDetalle::cargar()
{
    if (m_cargado) { return; }
    // Set before the work, so a failure below is not followed by a second attempt when the window
    // is shown.
    m_cargado = true;
    // The program's connection is open whenever a detail window opens; the
    // start-up routine then only reloads the settings and logs the access.
    if (suite::Conexion().Conectado()) { startup::InicializarConexion(); }
    suite::Utilidades().PrepararFormulario(this);
}

void FormularioDetalle::prepararPagina()
{
    cargar();
    m_carpetaTemporal = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal());
    // The path is stored before the style sheet is written; if that write throws, RutaPagina is
    // already filled and a caller may go on with the page.
    m_rutaPagina = m_carpetaTemporal + m_archivoPagina;
    marcoPagina().writeStyleCSS(m_carpetaTemporal);
}

// The connection is null when none is open. informe points at this window's own frame, so the
// context must not outlive the window.
ContextoPagina FormularioDetalle::contextoPagina() const
{
    ContextoPagina c;
    c.conexion = suite::Conexion().Conectado() ? &suite::Conexion().ConexionAdo() : nullptr;
    c.informe = &marcoPagina();
    c.nombreEmpresa = startup::Cfg(QStringLiteral("NOMBRE"));
    c.hoy = QDate::currentDate();
    return c;
}

void FormularioDetalle::MostrarArchivo(const QString& ruta)
{
    // Failures here leave the window as it was.
    try {
        m_explorador->setFullScreen(true);
        m_explorador->Navigate(QUrl::fromLocalFile(ruta));
        m_explorador->setTheaterMode(false);
    } catch (const std::exception& e) {
        qCWarning(lcDetail) << "cannot show" << ruta << e.what();
    }
}

// Keys without a branch, such as CONSULTAR, do nothing, and MAIL does nothing in windows that do
// not override enviarPorCorreo.
void FormularioDetalle::Toolbar1_ButtonClick(const QString& clave)
{
    ManejarErrores(QStringLiteral("Toolbar1_ButtonClick"), [&] {
        if (esClave(clave, "IMPRIMIR")) {
            m_explorador->ExecWB(browser::WebBrowser::OLECMDID_PRINT, 0);
        } else if (esClave(clave, "BUSCAR_TEXTO")) {
            m_explorador->setFocus();
            m_explorador->showFind();
        } else if (esClave(clave, "VISTA_PRELIMINAR")) {
            m_explorador->ExecWB(browser::WebBrowser::OLECMDID_PRINTPREVIEW, 0);
        } else if (esClave(clave, "IMPR_CFG")) {
            m_explorador->ExecWB(browser::WebBrowser::OLECMDID_PAGESETUP, 0);
        } else if (esClave(clave, "MAIL")) {
            enviarPorCorreo();
        } else if (esClave(clave, "SALIR")) {
            close();
        }
    });
}

// The three parts are tested separately, so one decision may carry several; an exception from an
// earlier one skips the rest.
void FormularioDetalle::ejecutar(const DecisionEnlace& decision)
{
    if (decision.apertura) { AbrirVentanaDetalle(*decision.apertura); }
    if (decision.articulo) { LanzarFichaArticulo(*decision.articulo); }
    if (decision.cuentaPopUp) { seguirEnlaceCuenta(*decision.cuentaPopUp); }
}

void FormularioDetalle::keyPressEvent(QKeyEvent* event)
{
    // The same two key forms as the shortcuts, for a press that arrives here as a plain key event.
    const bool cancelar = event->key() == Qt::Key_Cancel ||
                          (event->key() == Qt::Key_Pause && event->modifiers().testFlag(Qt::ControlModifier));
    if (cancelar) {
        close();
        return;
    }
    // Escape, like every other key, does not close a detail window.
    event->ignore();
}

void FormularioDetalle::showEvent(QShowEvent* event)
{
    // Called before the base class, so a window shown without prepararPagina is still set up;
    // otherwise m_cargado makes this a no-op.
    cargar();
    QWidget::showEvent(event);
}

void FormularioDetalle::closeEvent(QCloseEvent* event)
{
    hide();
    // Accepting lets the close go through, and with it the deletion asked for by WA_DeleteOnClose.
    event->accept();
}

} // namespace detail
