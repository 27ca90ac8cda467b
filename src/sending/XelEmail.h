#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mail {
class ConexionSmtp;
}

namespace sending {

// The mail server object of the send window, in place of the suite's mail
// component and with its members: Conectar once per run, then per message
// Crear, the properties, AgregarDestinatario, Adjuntar and Enviar. Every
// Boolean means success; UltimoError says why the last call failed (never with
// the password). The messages of one run go over one SMTP connection. The
// members are virtual so a test can stand in for the server. UI thread only.
class XelEmail {
public:
    XelEmail();
    virtual ~XelEmail();
    XelEmail(const XelEmail&) = delete;
    XelEmail& operator=(const XelEmail&) = delete;

    // Connects, secures (TLS from the first byte on port 465, STARTTLS on the
    // others, as the program's settings say) and logs in when a user and a password are given.
    virtual bool Conectar(const QString& servidor, const QString& usuario, const QString& clave, qint32 puerto);
    // A new, empty message; false without a connection.
    virtual bool Crear();
    // One recipient; false for a text that is no single address.
    virtual bool AgregarDestinatario(const QString& direccion);
    // One file; false when it is no readable file.
    virtual bool Adjuntar(const QString& ruta);
    // Sends the current message; false when the sender is no address, there is
    // no recipient, an attachment cannot be read or the server refuses it.
    virtual bool Enviar();

    QString Remitente;
    QString ResponderA;
    QString Motivo;
    QString MensajeTexto;
    QString MensajeHTML;

    QString UltimoError() const { return m_error; }

protected:
    QString m_error;

private:
    std::unique_ptr<mail::ConexionSmtp> m_conexion;
    bool m_creado = false;
    QStringList m_destinatarios;
    QStringList m_adjuntos;
};

// What getXelMail creates: a real server object unless a test installed
// another maker; a maker that returns null stands for a component that cannot
// be created.
using FabricaXelMail = std::function<std::unique_ptr<XelEmail>()>;
void setFabricaXelMail(FabricaXelMail fabrica);
std::unique_ptr<XelEmail> CrearXelMail();

} // namespace sending
