// The automatic mail of a voucher: its mail event, its print data, the voucher
// printed into a run folder as the attachment, and the mail sent at once by the
// mail service or shown in the send window until the user leaves it.
#include "sending/FrmEnviar.h"

#include "platform/base/Regional.h"
#include "platform/base/Servicio.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/MessageService.h"
#include "platform/report/ImpresorReportes.h"
#include "printing/DatosImpresion.h"
#include "sending/AyudasCorreo.h"
#include "sending/ImpresionComprobanteCorreo.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace sending {

namespace {

bool en(const QString& tc, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos) {
        if (tc.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// The file type code the print engine takes for an attachment format.
int codigoFormato(const QString& formato, int anterior)
{
    if (en(formato, {"HTML", "HTM"})) { return 22; }
    if (en(formato, {"RTF"})) { return 15; }
    if (en(formato, {"XLS"})) { return 25; }
    if (en(formato, {"PDF"})) { return 31; }
    if (en(formato, {"RPT"})) { return 7; }
    return anterior;
}

// The fields of the mail event that fill the window.
struct EventoCorreo {
    QString de;
    QString para;
    QString asunto;
    QString mensaje;
};

} // namespace

void FrmEnviar::VerificaeMail(QString& CuentaVoucher, const QString& TCVoucher, const QVariant& IdVoucher, bool& PorPantalla,
                              bool ForzarEnvio)
{
    const QString rutina = QStringLiteral("Aceptar");
    dialogs::ErrorSteps paso(rutina, [&rutina](const base::ErrObject& e) { return startup::InformarError(e, std::nullopt, rutina); });
    const QString id = IdVoucher.toString();
    const QStringList orden{QString()};
    QStringList formulas{QString()};
    bool directo = false;
    std::optional<EventoCorreo> evento;

    if (ForzarEnvio) {
        PorPantalla = false;
    } else {
        paso([&] {
            ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
                QStringLiteral("select * from v_ma_email with(nolock) where codigoactivador like ? and baja = 0"),
                QVariantList{QLatin1Char('%') + TCVoucher + QLatin1Char('%')});
            if (rs.Eof()) { return; }
            const auto texto = [&rs](const char* c) { return suite::Utilidades().Nz(rs.Fields(QString::fromLatin1(c))).toString(); };
            const ado::Field sinConfirmacion = rs.Fields(QStringLiteral("SinConfirmacion"));
            directo = !sinConfirmacion.IsNull() && sinConfirmacion.toBool();
            evento = EventoCorreo{texto("De"), texto("Para"), texto("Asunto"), texto("mensaje")};
        });
        if (paso.left()) { return; }
        if (!evento) {
            Descargar();
            return;
        }
    }

    // --- preparation ---
    if (base::Trim(CuentaVoucher).isEmpty()) { CuentaVoucher = id; }
    const QString cuenta = CuentaVoucher;
    QString carpeta;
    paso([&] {
        const QDateTime ahora = startup::Ahora();
        carpeta = CarpetaTemporalCorreo();
        for (const QString& nivel : {QStringLiteral("E-MAILS"), QStringLiteral("ENVIOS"),
                                     base::Regional::shortDate(ahora.date()).replace(QLatin1Char('/'), QLatin1Char('-')),
                                     ahora.time().toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('.'))}) {
            carpeta += nivel;
            if (!QFileInfo::exists(carpeta) && !QDir().mkdir(carpeta)) {
                throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo crear la carpeta ") + carpeta);
            }
            carpeta += QLatin1Char('/');
        }
    });
    if (paso.left()) { return; }
    report::ImpresorReportes& motor = startup::MotorImpresion();
    paso([&] { motor.setDestino(PorPantalla ? motor.DestinoPantalla() : motor.DestinoArchivo()); });
    QString seleccion;
    if (en(TCVoucher, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"})) {
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= ") + suite::Utilidades().TextoParaSQL(base::Trim(cuenta));
    }
    QString adjunto;
    int codigo = 0;
    const auto imprimir = [&](const QString& formulario) {
        ImpresionComprobanteCorreo* impresion = base::Servicio<ImpresionComprobanteCorreo>::Instalado();
        if (!impresion) {
            throw base::RuntimeError(base::ErrNumber::ObjectVariableNotSet, QStringLiteral("La impresión de comprobantes no está disponible."));
        }
        impresion->ImprimirComprobante(TCVoucher, id, QStringLiteral("0"), TCVoucher, orden, seleccion, formulas, motor.Destino(),
                                       formulario);
    };
    // The attachment: the voucher printed straight in the format of the settings
    // (the print engine writes PDF itself, so no intermediate report file).
    const auto imprimirAdjunto = [&](const QString& formulario) {
        paso([&] {
            QString formato = base::Trim(startup::Cfg(QStringLiteral("eMail_formatoadjunto")));
            if (formato.isEmpty()) { formato = QStringLiteral("PDF"); }
            codigo = codigoFormato(formato, codigo);
            adjunto = carpeta + cuenta + QStringLiteral("1.") + formato;
            // A mail of the same second left its document in this folder: only what this
            // printing writes may go out.
            if (QFileInfo::exists(adjunto) && !QFile::remove(adjunto)) {
                throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se pudo reemplazar el documento ") + adjunto);
            }
            if (!PorPantalla) {
                motor.OpcionExportacion(QStringLiteral("PrintFileName"), adjunto);
                motor.OpcionExportacion(QStringLiteral("PrintFileType"), codigo);
            }
        });
        paso([&] { imprimir(formulario); });
    };
    const auto revisarDatos = [&](const printing::ResultadoDatos& r) {
        if (r.estado == printing::EstadoDatos::Fallidos) {
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, r.motivos.join(QStringLiteral("\r\n")));
        }
        // What is missing must be seen before the voucher goes out.
        if (r.estado == printing::EstadoDatos::Parciales) {
            dialogs::MsgBox(QStringLiteral("Faltan datos para imprimir el comprobante:\r\n") + r.motivos.join(QStringLiteral("\r\n")),
                       dialogs::vbExclamation, QStringLiteral("Aviso al operador"));
            directo = false;
        }
    };
    if (TCVoucher.compare(QLatin1String("@CJA"), Qt::CaseInsensitive) == 0) {
        // A cash closing is not printed: its report is no voucher form.
    } else if (en(TCVoucher, {"CB", "CBCT", "CBFP", "PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) {
        const QString cuentaRecibo = en(TCVoucher, {"CB", "CBCT", "CBFP"}) ? QString() : cuenta;
        paso([&] { revisarDatos(printing::DatosRecibo(TCVoucher, id, cuentaRecibo, formulas, printing::Atencion::Interactiva)); });
        if (paso.left()) { return; }
        imprimirAdjunto(QString());
    } else {
        paso([&] { revisarDatos(printing::DatosComprobante(TCVoucher, id, printing::Atencion::Interactiva)); });
        if (paso.left()) { return; }
        imprimirAdjunto(QStringLiteral("Todos"));
    }
    if (paso.left()) { return; }
    if (PorPantalla) { return; }
    formulas = QStringList{QString()};
    QString pie;
    // A mail that goes at once never needs the window: the mail service sends it.
    if (!directo) {
        paso([&] {
            Cargar();
            WebBrowser1->setVisible(true);
            CrearPiePagina(pie);
            WebBrowser1->Navigate(pie);
            WebBrowser1->setTheaterMode(false);
        });
        if (paso.left()) { return; }
    }

    // --- filling the window ---
    paso([&] { CrearPiePagina(pie); });
    MostrarAntes = !directo;
    ArchivoWeb = pie;
    TC = TCVoucher;
    IdComprobante = id;
    Cuenta = cuenta;
    // The voucher's mail never goes without the voucher.
    if (!adjunto.isEmpty() && !QFileInfo::exists(adjunto)) {
        dialogs::MsgBox(QStringLiteral("No se pudo generar el documento del comprobante ") + TCVoucher + QLatin1Char(' ') + id
                       + QStringLiteral(".\r\nEl correo no se envió."),
                   dialogs::vbCritical, QStringLiteral("Aviso al operador"));
        if (!directo) { Descargar(); }
        return;
    }
    const QString html = carpeta + cuenta + QStringLiteral(".htm");
    if (directo) {
        EnviarDirecto(TCVoucher, id, cuenta, adjunto, ForzarEnvio, evento ? evento->de : QString(), evento ? evento->para : QString(),
                      evento ? evento->asunto : QString(), evento ? evento->mensaje : QString());
        if (QFileInfo::exists(html)) { QFile::remove(html); }
        return;
    }
    Cargar();
    txtAttach->setText(adjunto);
    archAdjunto = adjunto;
    if (!base::Trim(cuenta).isEmpty()) {
        paso([&] {
            const QVariant fax = suite::Conexion().ValorCampo(QStringLiteral("vt_clientes"), cuenta, QStringLiteral("fax"),
                                                             QStringLiteral("Codigo"));
            const QString numero = fax.isValid() && !fax.isNull() ? fax.toString() : QString();
            txtParaWhatsapp->setText(numero);
            LblMailWSapp->setText(numero);
        });
        if (paso.left()) { return; }
    }
    paso([&] {
        if (ForzarEnvio) {
            setCaja(QStringLiteral("Mensaje"), QString());
            if (base::Trim(Caja(QStringLiteral("De"))).isEmpty()) {
                setCaja(QStringLiteral("De"), base::Trim(startup::Cfg(QStringLiteral("email_de"))));
            }
            if (!base::Trim(cuenta).isEmpty() && base::Trim(Caja(QStringLiteral("Para"))).isEmpty()) {
                setCaja(QStringLiteral("Para"), ObtenerMailsContactos(TCVoucher, cuenta));
            }
            if (base::Trim(Caja(QStringLiteral("Asunto"))).isEmpty()) {
                setCaja(QStringLiteral("Asunto"), TCVoucher + QLatin1Char(' ') + id);
            }
        } else {
            setCaja(QStringLiteral("De"), evento->de);
            QString para = ObtenerMailsContactos(TCVoucher, cuenta);
            if (base::Trim(para).isEmpty()) { para = evento->para; }
            setCaja(QStringLiteral("Para"), para);
            setCaja(QStringLiteral("Asunto"), evento->asunto + QLatin1Char('(') + TCVoucher + QLatin1Char(' ') + id + QLatin1Char(')'));
            setCaja(QStringLiteral("Mensaje"), evento->mensaje);
        }
    });
    if (paso.left()) { return; }
    WebBrowser1->setVisible(false);
    Frame3->setVisible(false);
    txtfields[3]->setFixedHeight(5460 / 15);
    base::runIgnoringErrors([&] { CargaMensaje(); });
    pSalir = false;
    MostrarAntes = true;
    Mostrar();
    {
        // Waits for the user to leave the window, letting every window work meanwhile.
        QPointer<FrmEnviar> yo(this);
        QEventLoop espera;
        QTimer latido;
        QObject::connect(&latido, &QTimer::timeout, &espera, [&] {
            if (!yo || yo->pSalir) { espera.quit(); }
        });
        latido.start(50);
        espera.exec();
        if (!yo) { return; }
    }
    if (QFileInfo::exists(html)) { QFile::remove(html); }
    Descargar();
}

namespace {

// The mail service's reports when no window shows the mail: the busy pointer,
// the confirmation of a message gone out (none for an event's mail).
class AvisosSinVentana : public AvisosEnvio {
public:
    AvisosSinVentana(const CorreoSaliente& correo, bool porEvento) : m_correo(correo), m_porEvento(porEvento) {}
    void AlDestino(const QString&) override {}
    void AlEmpezarMensaje() override { PunteroOcupado(true); }
    void AlDetenerse() override { PunteroOcupado(false); }
    void AlEnviar() override
    {
        if (!m_porEvento) { ServicioCorreo::ConfirmarEnvio(m_correo.MailsSeleccionados); }
    }
    void AlFallar(const QString&, const QString&) override { PunteroOcupado(false); }

private:
    const CorreoSaliente& m_correo;
    bool m_porEvento;
};

} // namespace

void FrmEnviar::EnviarDirecto(const QString& TCVoucher, const QString& id, const QString& cuenta, const QString& adjunto,
                              bool ForzarEnvio, const QString& de, const QString& para, const QString& asunto, const QString& mensaje)
{
    const QString rutina = QStringLiteral("Aceptar");
    dialogs::ErrorSteps paso(rutina, [&rutina](const base::ErrObject& e) { return startup::InformarError(e, std::nullopt, rutina); });
    // What a later showing of the window starts from, as if it had been loaded for this mail.
    archAdjunto = adjunto;
    m_linkAdjunto.clear();
    m_mailsSeleccionados = QStringList{QString()};
    base::runIgnoringErrors([&] { m_correo.LeerCuenta(m_cuenta); });

    CorreoSaliente c;
    c.Adjuntos = adjunto;
    c.MailsSeleccionados = m_mailsSeleccionados;
    c.TC = TC;
    c.IdComprobante = IdComprobante;
    c.Cuenta = Cuenta;
    paso([&] {
        if (ForzarEnvio) {
            c.De = m_cuenta.Remitente;
            if (base::Trim(c.De).isEmpty()) { c.De = base::Trim(startup::Cfg(QStringLiteral("email_de"))); }
            if (!base::Trim(cuenta).isEmpty()) { c.Para = ObtenerMailsContactos(TCVoucher, cuenta); }
            c.Asunto = TCVoucher + QLatin1Char(' ') + id;
        } else {
            c.De = de;
            c.Para = ObtenerMailsContactos(TCVoucher, cuenta);
            if (base::Trim(c.Para).isEmpty()) { c.Para = para; }
            c.Asunto = asunto + QLatin1Char('(') + TCVoucher + QLatin1Char(' ') + id + QLatin1Char(')');
            c.Mensaje = TextoDeCaja(mensaje);
        }
    });
    if (paso.left()) { return; }
    base::runIgnoringErrors([&] { c.Mensaje = TextoDeCaja(ServicioCorreo::MensajeInicial(c.Mensaje)); });

    AvisosSinVentana avisos(c, !IdEvento.isEmpty());
    const bool enviado = m_correo.Enviar(c, m_cuenta, avisos) && !m_correo.HuboFallo();
    avisos.PunteroOcupado(false);
    // A window the user has open is theirs; a closed one is left as after a send.
    if (!m_cargado) {
        if (enviado) { EnvioManual = false; }
        Form_Unload();
    }
}

} // namespace sending
