/*
 * Builds a mail around an HTML page on disk and gets it in front of the user. EnviarMail_Especial
 * first offers the job to an installed pages::ServiciosEnvio; without one, PrepararCorreoPagina
 * looks up both addresses and reads the page, and the shared VentanaCorreoPagina displays the
 * result. Failures are not caught here and reach the caller.
 */
#include "detail/EnvioPagina.h"

#include "pages/ServiciosEnvio.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Servicio.h"
#include "platform/base/Vb.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace detail {

namespace {

// Only the first column of the first row counts; no row gives an empty text. The key travels as a
// parameter, so quotes in it need no doubling.
QString valorDe(const QString& sql, const QString& clave)
{
    ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(sql, {clave});
    return rs.Eof() ? QString() : base::CStr(rs.Fields(0).Value());
}

} // namespace

CorreoPagina PrepararCorreoPagina(const QString& cuenta, const QString& archivo)
{
    CorreoPagina c;
    c.para = valorDe(QStringLiteral("SELECT Mail FROM MA_CUENTASADIC WHERE CODIGO = ?"), cuenta);
    c.de = valorDe(QStringLiteral("SELECT email_usuario FROM ta_usuarios WHERE nombre = ?"), suite::Conexion().Usuario());
    // Without a page the mail carries the two addresses only.
    if (archivo.isEmpty()) { return c; }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // Any failure to open is reported as FileNotFound; Qt's own reason and the path are in the
        // text.
        throw base::RuntimeError(base::ErrNumber::FileNotFound, f.errorString() + QStringLiteral(": ") + archivo, QStringLiteral("EnviarMail_Especial"));
    }
    // Line ends are dropped without a space in their place, so "uno\r\ndos" becomes "unodos".
    c.mensaje = base::Cp1252::decode(f.readAll()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    c.adjunto = archivo + QLatin1Char(';');
    c.pagina = archivo;
    return c;
}

void EnviarMail_Especial(const QString& Cuenta, const QString& Arch)
{
    if (pages::ServiciosEnvio* envio = base::Servicio<pages::ServiciosEnvio>::Instalado()) {
        envio->EnviarPagina(Cuenta, Arch);
        return;
    }
    const CorreoPagina correo = PrepararCorreoPagina(Cuenta, Arch);
    // Checked after the preparation, so a failing address lookup is reported even when there is no
    // page.
    if (Arch.isEmpty()) { return; }
    VentanaCorreoPagina& v = dialogs::DefaultInstance<VentanaCorreoPagina>::get();
    v.Mostrar(correo);
    v.show();
    v.raise();
}

VentanaCorreoPagina::VentanaCorreoPagina() : QWidget(nullptr, Qt::Window)
{
    // Closing destroys the window together with its child widgets, so pointers to it must not be
    // kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VentanaCorreoPagina"));
    setWindowTitle(QStringLiteral("Enviar Via Mail"));
    resize(640, 520);
    m_para = new QLineEdit(this);
    m_para->setObjectName(QStringLiteral("Para"));
    m_de = new QLineEdit(this);
    m_de->setObjectName(QStringLiteral("De"));
    m_de->setReadOnly(true);
    m_adjunto = new QLabel(this);
    m_adjunto->setObjectName(QStringLiteral("txtAttach"));
    m_mensaje = new QPlainTextEdit(this);
    m_mensaje->setObjectName(QStringLiteral("Mensaje"));
    m_mensaje->setReadOnly(true);
    m_mensaje->setMaximumHeight(80);
    m_vista = new browser::WebBrowser(this);
    m_vista->setObjectName(QStringLiteral("wbVista"));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Para:"), m_para);
    campos->addRow(QStringLiteral("De:"), m_de);
    campos->addRow(QStringLiteral("Adjunto:"), m_adjunto);
    campos->addRow(QStringLiteral("Mensaje:"), m_mensaje);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(campos);
    todo->addWidget(m_vista, 1);
    todo->addWidget(cerrar, 0, Qt::AlignRight);
}

void VentanaCorreoPagina::Mostrar(const CorreoPagina& correo)
{
    // Keeps the mail as prepared; what the user types into Para stays in the field and does not
    // show up in correo().
    m_correo = correo;
    m_para->setText(correo.para);
    m_de->setText(correo.de);
    m_adjunto->setText(correo.adjunto);
    m_mensaje->setPlainText(correo.mensaje);
    m_vista->Navigate(QUrl::fromLocalFile(correo.pagina));
}

} // namespace detail
