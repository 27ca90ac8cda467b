/*
 * Gives the user one window for sending a document by e-mail or by WhatsApp. Each showing starts
 * with one load, which clears the boxes, turns a report into a PDF, reads the mail account and
 * arranges the preview. A send gathers the boxes into one message for the mail service, which gets
 * the window itself to report back through the Al... methods. Leaving hides the window and clears
 * m_cargado, so the same object loads afresh next time. Callers that fill boxes must load first,
 * because loading empties them.
 */
#include "sending/FrmEnviar.h"

#include "platform/ado/Ado.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/MessageService.h"
#include "sending/AyudasCorreo.h"
#include "sending/ExportacionReportes.h"
#include "sending/Rt_ImgThumbs.h"
#include "startup/Configuracion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QShowEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sending {

namespace {

// Sizes below are written in twips, 1440 to the inch, which at 96 dots per inch makes 15 to a
// pixel. The window's 10215 by 10635 becomes 681 by 709 pixels, and a message height of 5460
// becomes 364.
constexpr int kTwipsPorPixel = 15;
const QString kCaptionCorreo = QStringLiteral("Formulario Envio de eMail");

// The parent passed in owns the new control and deletes it, so nothing made by this helper or the
// three after it is freed by hand.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = {})
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    if (!ayuda.isEmpty()) { b->setToolTip(ayuda); }
    b->setAutoDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

QGroupBox* marco(QWidget* padre, const char* nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(QString::fromLatin1(nombre));
    return g;
}

QLineEdit* cajaLinea(QWidget* padre, const QString& nombre, const char* tag)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setProperty("Tag", QString::fromLatin1(tag));
    return c;
}

} // namespace

FrmEnviar::FrmEnviar()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("FrmEnviar"));
    setWindowTitle(kCaptionCorreo);

    Frame1 = marco(this, "Frame1", QStringLiteral("Método de envío"));
    // The position in the list is the mode number: 0 is e-mail and 1 is WhatsApp, matching the
    // numbers passed to optMetodoEnvio_Click.
    optMetodoEnvio << new QRadioButton(QStringLiteral("Email"), Frame1) << new QRadioButton(QStringLiteral("Whatsapp"), Frame1);
    optMetodoEnvio[0]->setObjectName(QStringLiteral("optMetodoEnvio_0"));
    optMetodoEnvio[1]->setObjectName(QStringLiteral("optMetodoEnvio_1"));
    LblMailWSapp = etiqueta(this, QStringLiteral("LblMailWSapp"), QStringLiteral("..."));

    Frame5 = marco(this, "Frame5_0", QStringLiteral("Datos de email"));
    lblFrom = etiqueta(Frame5, QStringLiteral("lblFrom_0"), QStringLiteral(" De:"));
    lblTo = etiqueta(Frame5, QStringLiteral("lblTo_0"), QStringLiteral("Para:"));
    lblSubject = etiqueta(Frame5, QStringLiteral("lblSubject"), QStringLiteral("Asunto:"));
    lblAttach = etiqueta(Frame5, QStringLiteral("lblAttach"), QStringLiteral("Adjuntos "));
    lblMsg = etiqueta(Frame5, QStringLiteral("lblMsg"), QStringLiteral("Mensaje"));
    auto* mensaje = new QPlainTextEdit(Frame5);
    mensaje->setObjectName(QStringLiteral("txtfields_3"));
    mensaje->setProperty("Tag", QStringLiteral("Mensaje"));
    mensaje->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab character into the message.
    mensaje->setTabChangesFocus(true);
    // The order matters, since other methods use the positions directly: 0 De, 1 Para, 2 Asunto, 3
    // Mensaje. The image path box is appended further down and becomes 4. A box inserted in
    // between would break the layout code and the casts on position 1.
    txtfields << cajaLinea(Frame5, QStringLiteral("txtfields_0"), "De") << cajaLinea(Frame5, QStringLiteral("txtfields_1"), "Para")
              << cajaLinea(Frame5, QStringLiteral("txtfields_2"), "Asunto") << mensaje;
    txtAttach = cajaLinea(Frame5, QStringLiteral("txtAttach"), "Adjunto");
    cmdBrowse = boton(Frame5, "cmdBrowse", QStringLiteral("Agregar"), QStringLiteral("Buscar"));
    CmdAbrir = boton(Frame5, "CmdAbrir", QStringLiteral("Abrir"), QStringLiteral("Abrir"));
    // The key names in these captions are plain text. The keys themselves are handled in
    // Form_KeyDown, so a change to one needs a change to the other.
    CmdConsultar = boton(this, "CmdConsultar", QStringLiteral("[F5] Consultar"));
    cmdSend = boton(this, "cmdSend", QStringLiteral("[F2] Enviar Email"));
    cmdExit = boton(this, "cmdExit", QStringLiteral("[ESC] Salir"));

    Frame3 = marco(this, "Frame3", QStringLiteral("Mensaje"));
    WebBrowser1 = new browser::WebBrowser(Frame3);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Label1 = etiqueta(this, QStringLiteral("Label1"), QStringLiteral("SMTP"));
    lblServer = etiqueta(this, QStringLiteral("lblServer"), QStringLiteral("Servidor SMTP"));
    txtServer = cajaLinea(this, QStringLiteral("txtServer"), "");
    // These three are given no place in a layout, so if shown they would lie over the other
    // controls in the window's top left corner.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(lblServer), static_cast<QWidget*>(txtServer)}) {
        w->hide();
    }

    Frame4 = marco(this, "Frame4", QStringLiteral("Estado"));
    lstStatus = new QListWidget(Frame4);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lblProgress = etiqueta(Frame4, QStringLiteral("lblProgress"), QStringLiteral("%"));

    frameWhatsapp = marco(this, "frameWhatsapp", QStringLiteral("Datos de Whatsapp"));
    auto* paraWs = etiqueta(frameWhatsapp, QStringLiteral("lblTo_1"), QStringLiteral("Para:"));
    auto* mensajeWs = etiqueta(frameWhatsapp, QStringLiteral("lblTo_2"), QStringLiteral("Mensaje :"));
    txtParaWhatsapp = cajaLinea(frameWhatsapp, QStringLiteral("txtParaWhatsapp"), "");
    txtMensajeWhatsapp = new QPlainTextEdit(frameWhatsapp);
    txtMensajeWhatsapp->setObjectName(QStringLiteral("txtMensajeWhatsapp"));
    txtMensajeWhatsapp->setTabChangesFocus(true);
    cmdConsultarContacto = boton(frameWhatsapp, "cmdConsultarContacto", QStringLiteral("[F5] Consultar"));
    cmdEnviarWhatsapp = boton(frameWhatsapp, "cmdEnviarWhatsapp", QStringLiteral("[F2] Enviar Mensaje"));
    cmdSalir = boton(frameWhatsapp, "cmdSalir", QStringLiteral("[ESC] Salir"));
    PicLogo = new CajaImagen(frameWhatsapp);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setMinimumSize(160, 120);
    imglogo = etiqueta(frameWhatsapp, QStringLiteral("imglogo"), QString());
    imglogo->hide();
    txtfields << cajaLinea(frameWhatsapp, QStringLiteral("txtfields_74"), "RutaImagen");
    cmdPegar = boton(frameWhatsapp, "cmdPegar", QStringLiteral("Pegar imagen"));
    CmdBuscar = boton(frameWhatsapp, "CmdBuscar", QStringLiteral("Buscar"));
    cmdAbrirImg = boton(frameWhatsapp, "cmdAbrirImg", QStringLiteral("Abrir"), QStringLiteral("Abrir URL"));
    Label2 = etiqueta(frameWhatsapp, QStringLiteral("Label2"), QStringLiteral("Si lo desea, puede pegar una imagen."));
    Label5 = etiqueta(frameWhatsapp, QStringLiteral("Label5"),
                      QStringLiteral("Al pegar o buscar una imagen, se adjuntara automáticamente al mensaje."));

    frmEspera = marco(this, "frmEspera", QString());
    Label3 = etiqueta(frmEspera, QStringLiteral("Label3"), QStringLiteral("SUBIENDO ARCHIVO"));
    Label4 = etiqueta(frmEspera, QStringLiteral("Label4"), QStringLiteral("Aguarde por favor"));
    Label6 = etiqueta(frmEspera, QStringLiteral("Label6"),
                      QStringLiteral("Al enviar mensaje, el sistema pedirá que tenga abierto WhatsApp Web"));

    // Layout.
    auto* modos = new QHBoxLayout(Frame1);
    modos->addWidget(optMetodoEnvio[0]);
    modos->addWidget(optMetodoEnvio[1]);
    modos->addStretch();
    modos->addWidget(LblMailWSapp);

    auto* correo = new QGridLayout(Frame5);
    correo->addWidget(lblFrom, 0, 0);
    correo->addWidget(txtfields[0], 0, 1, 1, 3);
    correo->addWidget(lblTo, 1, 0);
    correo->addWidget(txtfields[1], 1, 1, 1, 3);
    correo->addWidget(lblSubject, 2, 0);
    correo->addWidget(txtfields[2], 2, 1, 1, 3);
    correo->addWidget(lblAttach, 3, 0);
    correo->addWidget(txtAttach, 3, 1);
    correo->addWidget(cmdBrowse, 3, 2);
    correo->addWidget(CmdAbrir, 3, 3);
    correo->addWidget(lblMsg, 4, 0, Qt::AlignTop);
    correo->addWidget(txtfields[3], 4, 1, 1, 3);

    auto* vista = new QVBoxLayout(Frame3);
    vista->addWidget(WebBrowser1);

    auto* estado = new QVBoxLayout(Frame4);
    estado->addWidget(lstStatus);
    estado->addWidget(lblProgress);
    lstStatus->setMaximumHeight(60);

    auto* ws = new QGridLayout(frameWhatsapp);
    ws->addWidget(paraWs, 0, 0);
    ws->addWidget(txtParaWhatsapp, 0, 1);
    ws->addWidget(cmdConsultarContacto, 0, 2);
    ws->addWidget(mensajeWs, 1, 0, Qt::AlignTop);
    ws->addWidget(txtMensajeWhatsapp, 1, 1, 1, 2);
    ws->addWidget(Label2, 2, 1);
    ws->addWidget(Label5, 3, 1);
    ws->addWidget(PicLogo, 4, 1);
    auto* imagen = new QVBoxLayout;
    imagen->addWidget(cmdPegar);
    imagen->addWidget(CmdBuscar);
    imagen->addWidget(cmdAbrirImg);
    imagen->addWidget(txtfields[4]);
    imagen->addStretch();
    ws->addLayout(imagen, 4, 2);
    auto* botonesWs = new QHBoxLayout;
    botonesWs->addStretch();
    botonesWs->addWidget(cmdEnviarWhatsapp);
    botonesWs->addWidget(cmdSalir);
    ws->addLayout(botonesWs, 5, 0, 1, 3);

    auto* espera = new QVBoxLayout(frmEspera);
    espera->addWidget(Label3);
    espera->addWidget(Label4);
    espera->addWidget(Label6);

    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdConsultar);
    botones->addStretch();
    botones->addWidget(cmdSend);
    botones->addWidget(cmdExit);

    // In this column only the WhatsApp frame and the preview frame have a stretch factor, so spare
    // height goes to whichever of them is showing.
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addWidget(frmEspera);
    todo->addWidget(frameWhatsapp, 1);
    todo->addWidget(Frame5);
    todo->addWidget(Frame3, 1);
    todo->addWidget(Frame4);
    todo->addLayout(botones);
    resize(10215 / kTwipsPorPixel, 10635 / kTwipsPorPixel);

    connect(optMetodoEnvio[0], &QRadioButton::clicked, this, [this] { optMetodoEnvio_Click(0); });
    connect(optMetodoEnvio[1], &QRadioButton::clicked, this, [this] { optMetodoEnvio_Click(1); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(CmdAbrir, &QPushButton::clicked, this, [this] { CmdAbrir_Click(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdConsultarContacto, &QPushButton::clicked, this, [this] { cmdConsultarContacto_Click(); });
    connect(cmdEnviarWhatsapp, &QPushButton::clicked, this, [this] { cmdEnviarWhatsapp_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    connect(cmdPegar, &QPushButton::clicked, this, [this] { cmdPegar_Click(); });
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(cmdAbrirImg, &QPushButton::clicked, this, [this] { cmdAbrirImg_Click(); });

    // The window sees the keys before the control that has the focus, wherever it is.
    qApp->installEventFilter(this);
    // Comes last because it touches controls from all the frames, which must exist by now.
    LimpiarControles();
}

FrmEnviar::~FrmEnviar()
{
    // qApp is null when the application object has been destroyed before this window, and then
    // there is no filter left to remove.
    if (qApp) { qApp->removeEventFilter(this); }
}

// --- boxes ------------------------------------------------------------------------------

QWidget* FrmEnviar::CajaPorTag(const QString& tag) const
{
    // value() gives a null pointer for an index outside the list. An unknown tag therefore reads
    // as an empty text in Caja and is ignored in setCaja, as both cast the pointer before using
    // it.
    return txtfields.value(suite::AyudaFormularios().IndiceControl(tag, txtfields));
}

// The edit control separates lines with a single line feed, while the message text handed on uses
// carriage return and line feed. Two lines "a" and "b" come out as four characters, not three.
QString FrmEnviar::TextoMultilinea(const QPlainTextEdit* caja)
{
    return caja->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString FrmEnviar::Caja(const QString& tag) const
{
    QWidget* w = CajaPorTag(tag);
    if (auto* linea = qobject_cast<QLineEdit*>(w)) { return linea->text(); }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) { return TextoMultilinea(multi); }
    return {};
}

void FrmEnviar::setCaja(const QString& tag, const QString& texto)
{
    QWidget* w = CajaPorTag(tag);
    if (auto* linea = qobject_cast<QLineEdit*>(w)) { linea->setText(texto); }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) { multi->setPlainText(texto); }
}

// --- load, keys, leaving -----------------------------------------------------------------

void FrmEnviar::LimpiarControles()
{
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (QWidget* w : std::as_const(txtfields)) {
        if (auto* linea = qobject_cast<QLineEdit*>(w)) { linea->clear(); }
        if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) { multi->clear(); }
    }
    txtAttach->clear();
    txtParaWhatsapp->clear();
    txtMensajeWhatsapp->clear();
    lstStatus->clear();
    lblProgress->setText(QStringLiteral("%"));
    LblMailWSapp->setText(QStringLiteral("..."));
    cmdSend->setEnabled(true);
    optMetodoEnvio[0]->setChecked(true);
    // setChecked does not emit clicked, the signal the option buttons are connected to, so the
    // mode has to be applied by an explicit call.
    AplicarModo(false);
    frmEspera->hide();
    txtfields[3]->setFixedHeight(5460 / kTwipsPorPixel);
}

// Runs once per showing, whichever of Mostrar, showEvent, EnviarMail_Especial or cmdSend_Click
// gets here first. The flag is set before the work, so a nested call during loading returns at
// once instead of clearing the boxes again.
void FrmEnviar::Cargar()
{
    if (m_cargado) { return; }
    m_cargado = true;
    // A link left by an earlier showing belongs to another document.
    m_linkAdjunto.clear();
    LimpiarControles();
    Form_Load();
}

void FrmEnviar::Mostrar()
{
    // Loading ahead of show() has the boxes filled before the window appears. The showEvent that
    // follows finds it loaded and changes nothing.
    Cargar();
    // Shown again after a send that ended early: the button is usable again.
    if (!m_correo.Enviando()) { cmdSend->setEnabled(true); }
    show();
    raise();
    activateWindow();
}

// Each step has its own error guard, so a failure skips the rest of that step but not the next
// one. The order still counts: the default sender in the last step comes from the account read
// just before it.
void FrmEnviar::Form_Load()
{
    // Every step is passed over when it fails; the window opens all the same.
    base::runIgnoringErrors([&] {
        // Only a report definition is exported. archAdjunto is replaced together with the box, so
        // from here on both name the PDF and not the report.
        if (archAdjunto.contains(QLatin1String(".RPT"), Qt::CaseInsensitive)) {
            QString extension = QStringLiteral("PDF");
            const QString pdf = RutaArchivoTemporal(QString(), extension);
            ExportarReporte(archAdjunto, pdf, 31);
            archAdjunto = pdf;
            txtAttach->setText(archAdjunto);
        }
    });
    base::runIgnoringErrors([&] { CargaMensaje(); });
    base::runIgnoringErrors([&] { CargarCuentaMail(); });
    base::runIgnoringErrors([&] {
        // A sender made of spaces counts as missing. One that is already filled in is kept.
        if (base::Trim(Caja(QStringLiteral("De"))).isEmpty()) { setCaja(QStringLiteral("De"), m_cuenta.Remitente); }
    });
    txtfields[3]->setVisible(true);
}

void FrmEnviar::CargaMensaje()
{
    const QString mensaje = Caja(QStringLiteral("Mensaje"));
    const QString inicial = ServicioCorreo::MensajeInicial(mensaje);
    // The box is rewritten only when the text differs, because setPlainText also discards the undo
    // history.
    if (inicial != mensaje) { setCaja(QStringLiteral("Mensaje"), inicial); }
}

// When the account cannot be read, the form preparation, the reset of the selected addresses and
// the preview arrangement are all skipped, so the browser keeps the visibility it had.
void FrmEnviar::CargarCuentaMail()
{
    // A failing read ends the routine where it stands (the load goes on).
    if (!m_correo.LeerCuenta(m_cuenta)) { return; }
    suite::Utilidades().PrepararFormulario(this, 0);
    m_mailsSeleccionados = QStringList{QString()};
    DisponerVistaPrevia();
}

// Decides whether the web preview shows and gives the message box the remaining room. A page with
// MostrarAntes set is loaded and shown, but EnvioManual hides it again, and so does having no
// page. A page with both flags off leaves the browser's visibility unchanged.
void FrmEnviar::DisponerVistaPrevia()
{
    WebBrowser1->setAcceptDrops(false);
    if (!ArchivoWeb.isEmpty() && MostrarAntes) {
        WebBrowser1->setVisible(true);
        WebBrowser1->Navigate(ArchivoWeb);
        WebBrowser1->setTheaterMode(false);
    }
    if (ArchivoWeb.isEmpty() || EnvioManual) { WebBrowser1->setVisible(false); }
    txtfields[3]->setVisible(true);
    // isHidden tells whether the browser itself was hidden. isVisible would be false for the whole
    // load, because the window around it is not on the screen yet.
    Frame3->setVisible(!WebBrowser1->isHidden());
    // With the preview showing, the message box shrinks from 364 to 84 pixels. The program named
    // RelojAgenda is left out and keeps the height already set.
    if (startup::NombreEjecutable().compare(QLatin1String("RelojAgenda"), Qt::CaseInsensitive) != 0) {
        txtfields[3]->setFixedHeight((WebBrowser1->isHidden() ? 5460 : 1260) / kTwipsPorPixel);
    }
}

void FrmEnviar::Rtf_Html_EliminarTemp(QString& Ruta)
{
    // The preview file stays where it is.
    Q_UNUSED(Ruta)
}

void FrmEnviar::Form_KeyDown(int tecla)
{
    // The e-mail option alone decides what a key means: F2, for example, sends the mail when it is
    // checked and the WhatsApp message otherwise.
    const bool correo = optMetodoEnvio[0]->isChecked();
    switch (tecla) {
    case Qt::Key_F2:
        correo ? cmdSend_Click() : cmdEnviarWhatsapp_Click();
        break;
    case Qt::Key_F5:
        correo ? CmdConsultar_Click() : cmdConsultarContacto_Click();
        break;
    case Qt::Key_Escape:
        correo ? cmdExit_Click() : cmdSalir_Click();
        break;
    default:
        break;
    }
}

// Installed on the application, this filter sees the events of every window in the program, so it
// must check that the receiver belongs to this one. Key events also pass through the native window
// object, which is no QWidget; the cast gives null there and the key is handled only at the
// widget.
bool FrmEnviar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // The window's keys act once and end there: a key the focused control
        // leaves would otherwise come back to the window through each of its parents.
        if (w && w->window() == this && (tecla == Qt::Key_F2 || tecla == Qt::Key_F5 || tecla == Qt::Key_Escape)) {
            Form_KeyDown(tecla);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmEnviar::showEvent(QShowEvent* event)
{
    // A window on the screen is a loaded one, whoever showed it.
    Cargar();
    QWidget::showEvent(event);
}

// EnvioManual is cleared here as well because Form_Unload leaves it alone while m_SalidaWhatsapp
// is set.
void FrmEnviar::cmdExit_Click()
{
    pSalir = true;
    EnvioManual = false;
    Descargar();
}

void FrmEnviar::Form_Unload()
{
    pSalir = true;
    if (!m_SalidaWhatsapp) {
        base::runIgnoringErrors([&] { Rtf_Html_EliminarTemp(ArchivoWeb); });
        EnvioManual = false;
    }
}

// hide() raises no close event, so the unload work has to be called from here. The flag limits it
// to once per load, and clearing it makes the next showing load again.
void FrmEnviar::Descargar()
{
    if (m_cargado) { Form_Unload(); }
    m_cargado = false;
    hide();
}

// Does the same unloading as Descargar for the window's own close button. No hide() is needed,
// since Qt hides the window once the event is accepted.
void FrmEnviar::closeEvent(QCloseEvent* event)
{
    // Leaving is never refused; the object stays for its callers.
    if (m_cargado) { Form_Unload(); }
    m_cargado = false;
    event->accept();
}

void FrmEnviar::cmdBrowse_Click()
{
    // Qt calls this from its event loop, which exceptions must not cross, so a failure ends here
    // as a message box.
    try {
        const auto elegidos = dialogs::FileDialogService::instance().openFiles(
            QStringLiteral("Select File Attachment(s)"),
            QStringLiteral("All Files (*);;HTML Files (*.htm *.html *.shtml);;Images (*.bmp *.jpg *.gif)"));
        // Cancelling is no error.
        if (!elegidos) { return; }
        QString adjuntos = txtAttach->text();
        for (const QString& ruta : *elegidos) {
            // New files go after those already listed, without a leading separator: "a.pdf" plus a
            // choice of b.pdf and c.pdf gives "a.pdf;b.pdf;c.pdf".
            adjuntos = adjuntos.isEmpty() ? ruta : adjuntos + QLatin1Char(';') + ruta;
        }
        txtAttach->setText(adjuntos);
    } catch (const std::exception& e) {
        dialogs::MsgBox(base::errFromException(e).Description, dialogs::vbCritical, QStringLiteral("Error"));
    }
}

void FrmEnviar::CmdAbrir_Click() { AbrirAdjunto(txtAttach->text(), 2); }

// --- attachments ----------------------------------------------------------------------------

QString FrmEnviar::uploadAdjuntoWeb(const QString& archivoOriginal, QString& NombreArchivo, QString& ext, bool MantenerNombre)
{
    // The link is kept in m_linkAdjunto, which is where callers find it; an upload that gives no
    // link leaves the member as it was.
    if (const std::optional<QString> enlace = m_adjuntos.SubirAdjuntoWeb(archivoOriginal, NombreArchivo, ext, MantenerNombre)) {
        m_linkAdjunto = *enlace;
    }
    return {};
}

bool FrmEnviar::crearArchivo(const QString& Ruta, const QString& dato, bool NoAgrega) { return m_adjuntos.crearArchivo(Ruta, dato, NoAgrega); }

void FrmEnviar::AbrirAdjunto(const QString& QueArchivo, const QVariant& MostrarVentana) { m_adjuntos.AbrirAdjunto(QueArchivo, MostrarVentana); }

QString FrmEnviar::ColorARGB(const QString& Color) { return ColorAHtml(Color); }

// Prepares a mail from an HTML page, addressed to an account and sent from the current user.
// MostrarAntes and ArchivoWeb are set before Cargar because the preview is arranged during
// loading, while the boxes are filled after it because loading empties them. An account that is
// not found leaves the recipient blank.
void FrmEnviar::EnviarMail_Especial(const QString& Cuenta, const QString& Arch)
{
    m_carpetaTemporal = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal());
    MostrarAntes = true;
    ArchivoWeb = Arch;
    suite::ConexionBaseDatos& cn = suite::Conexion();
    QString para;
    ado::Recordset rs;
    if (cn.BuscarClave(QStringLiteral("MA_CUENTASADIC"), Cuenta, QStringLiteral("CODIGO"), &rs)) {
        para = suite::Utilidades().Nz(rs.Fields(QStringLiteral("Mail"))).toString();
    }
    cn.CerrarRecordset(rs);
    if (cn.BuscarClave(QStringLiteral("ta_usuarios"), cn.Usuario(), QStringLiteral("nombre"), &rs)) {
        const QString de = suite::Utilidades().Nz(rs.Fields(QStringLiteral("email_usuario"))).toString();
        cn.CerrarRecordset(rs);
        Cargar();
        setCaja(QStringLiteral("De"), de);
    }
    cn.CerrarRecordset(rs);
    // Without a page the routine stops here and does not show the window.
    if (Arch.isEmpty()) { return; }
    QFile pagina(Arch);
    if (!pagina.open(QIODevice::ReadOnly)) {
        throw base::RuntimeError(base::ErrNumber::FileNotFound, pagina.errorString() + QStringLiteral(": ") + Arch, QStringLiteral("EnviarMail_Especial"));
    }
    // Carriage returns and line feeds are removed so that the page becomes one line of HTML:
    // "<p>", a line break and "Hola</p>" end up as "<p>Hola</p>".
    const QString texto = base::Cp1252::decode(pagina.readAll()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Can raise an error, so it runs before the boxes are filled and the window is shown.
    EscribirEstiloCSS(m_carpetaTemporal);
    // Needed even after the call above, which runs only when the user's record was found. If that
    // one did the loading, this one returns at once and the sender stays in its box.
    Cargar();
    txtAttach->setText(Arch + QLatin1Char(';'));
    setCaja(QStringLiteral("Mensaje"), texto);
    setCaja(QStringLiteral("Para"), para);
    show();
    raise();
}

// --- e-mail send ------------------------------------------------------------------------------

CorreoSaliente FrmEnviar::CorreoDeLasCajas() const
{
    CorreoSaliente c;
    c.De = Caja(QStringLiteral("De"));
    c.Para = qobject_cast<QLineEdit*>(txtfields[1])->text();
    c.Asunto = Caja(QStringLiteral("Asunto"));
    c.Mensaje = Caja(QStringLiteral("Mensaje"));
    c.Adjuntos = txtAttach->text();
    // Asks whether the box itself was hidden, so a send from a window that is not on the screen
    // still counts the message as visible.
    c.MensajeVisible = !txtfields[3]->isHidden();
    c.MailsSeleccionados = m_mailsSeleccionados;
    c.TC = TC;
    c.IdComprobante = IdComprobante;
    c.Cuenta = Cuenta;
    return c;
}

void FrmEnviar::cmdSend_Click()
{
    // The service gets a function rather than a finished message, so the boxes are read when it
    // calls for them. Loading first gives a window that was never shown its default sender and
    // text.
    const auto correo = [this] {
        Cargar();
        return CorreoDeLasCajas();
    };
    // On false nothing below runs: the window stays as it is and the button is not enabled here.
    // Mostrar enables it later if no send is under way.
    if (!m_correo.Enviar(correo, m_cuenta, *this)) { return; }
    // The normal end. A message that did not go out keeps the window open for another try.
    cmdSend->setEnabled(true);
    if (!m_correo.HuboFallo()) {
        EnvioManual = false;
        pSalir = true;
        if (MostrarAntes) {
            const QString de = base::Trim(Caja(QStringLiteral("De")));
            // The sender becomes the configured default only while none is stored, so a later mail
            // from another address does not replace it.
            if (!de.isEmpty() && base::Trim(startup::Cfg(QStringLiteral("email_de"))).isEmpty()) {
                startup::GrabaDfg(QStringLiteral("email_de"), Caja(QStringLiteral("De")), QString(), false, QStringLiteral("DATOS"), true);
            }
            Descargar();
        }
    }
    PunteroOcupado(false);
}

// Writing the address back into the box also carries it into the send log, because RegistrarEnvio
// reads the boxes again.
void FrmEnviar::AlDestino(const QString& para) { qobject_cast<QLineEdit*>(txtfields[1])->setText(para); }

void FrmEnviar::AlEmpezarMensaje()
{
    // Blocks further clicks while a message is on its way. The button and the busy pointer are
    // restored in AlFallar or at the end of cmdSend_Click; AlDetenerse releases the pointer alone.
    cmdSend->setEnabled(false);
    lstStatus->clear();
    PunteroOcupado(true);
}

void FrmEnviar::AlDetenerse() { PunteroOcupado(false); }

void FrmEnviar::AlEnviar()
{
    // A send tied to an event hides the window and skips the confirmation. Other sends confirm
    // with the selected addresses and leave the window open.
    if (!IdEvento.isEmpty()) {
        lblProgress->clear();
        hide();
        return;
    }
    ServicioCorreo::ConfirmarEnvio(m_mailsSeleccionados);
    lblProgress->clear();
}

void FrmEnviar::AlFallar(const QString& Razones, const QString& motivo)
{
    // The box appears only when the window was meant to be seen first. The clean-up below runs in
    // either case, so the user can try again.
    if (MostrarAntes) { dialogs::MsgBox(ConMotivo(QStringLiteral("El envío del Email falló por las posibles razones:: \r\n") + Razones, motivo)); }
    lblProgress->clear();
    PunteroOcupado(false);
    cmdSend->setEnabled(true);
}

void FrmEnviar::AlEnlazarAdjuntos(const QString& enlace) { m_linkAdjunto = enlace; }

// --- send log ---------------------------------------------------------------------------------

void FrmEnviar::RegistrarEnvio(bool& HayError, const QString& TextoError, const QString& CodigoActivador, const QVariant& esWhatsapp)
{
    // An argument that was not given arrives as an invalid variant and counts as e-mail.
    const bool whatsapp = esWhatsapp.isValid() && esWhatsapp.toBool();
    RegistroEnvio r = ServicioCorreo::RegistroDe(CorreoDeLasCajas(), m_cuenta);
    if (whatsapp) {
        // Replaces the whole e-mail record built above. The values go in by position, so a change
        // in the order of RegistroEnvio's fields must be followed here.
        r = RegistroEnvio{startup::sesion().UsuarioLogeado, ServicioWhatsapp::NumeroRegistro(txtParaWhatsapp->text()),
                          QStringLiteral("Enviado Via Whatsapp"), TextoMultilinea(txtMensajeWhatsapp), QString(), TC, IdComprobante,
                          Cuenta, QStringLiteral("Whatsapp")};
    }
    m_correo.Registrar(r, HayError, TextoError, CodigoActivador);
}

void FrmEnviar::ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail)
{
    m_correo.ActualizaContestado(Usuario, UIDL, CuentaEmail);
}

} // namespace sending

// Compiled here rather than with the library's other windows' meta-objects: a program that
// uses one of those (the FTP window) does not take this window, and the web engine with it.
#include "moc_FrmEnviar.cpp"
