#pragma once

#include "support/ServidorPython.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// A real SMTP sink (aiosmtpd) on 127.0.0.1 for tests and benchmarks: started on
// a free port, stopped by the destructor. Every message it accepts is kept and
// read back with Mensajes().
class ServidorSmtp {
public:
    struct Opciones {
        bool starttls = false;        // STARTTLS offered, with a self-signed certificate
        bool tlsImplicito = false;    // TLS from the first byte instead
        bool conLogin = false;        // a login (Usuario(), Clave()) is required
        bool loginSinTls = false;     // the login is accepted without TLS too
        QStringList rechazados;       // recipients refused with 550
        QStringList remitentesRechazados;   // senders refused with 553
        QString nombreCertificado;    // the certificate is for this host name instead of 127.0.0.1
    };

    // One message as the sink received it.
    struct Parte {
        QString tipo;       // content type, "text/plain"
        QString archivo;    // file name of an attachment
        QString texto;      // decoded text of a text part
        QByteArray bytes;   // decoded bytes
    };
    struct Mensaje {
        QString remitente;            // envelope sender
        QStringList destinatarios;    // envelope recipients
        QString par;                  // "127.0.0.1:port" of the client's connection
        bool tls = false;
        QString usuario;              // who logged in (empty: nobody)
        QString asunto;               // decoded subject
        QJsonObject encabezados;      // decoded headers
        QList<Parte> partes;          // leaf parts, in order
        QStringList tiposMultiparte;  // content types of the multipart containers, in order
        QByteArray crudo;             // the bytes received
        QString Encabezado(const QString& nombre) const { return encabezados.value(nombre).toString(); }
        const Parte* Tipo(const QString& tipo) const;
        const Parte* Adjunto(const QString& archivo) const;
    };

    ServidorSmtp();
    explicit ServidorSmtp(const Opciones& opciones);
    ~ServidorSmtp();
    ServidorSmtp(const ServidorSmtp&) = delete;
    ServidorSmtp& operator=(const ServidorSmtp&) = delete;

    bool Activo() const { return m_servidor.Activo(); }
    QString Error() const { return m_servidor.Error(); }
    quint16 Puerto() const { return m_servidor.Puerto(); }
    // The self-signed certificate (to trust through a CA-file setting).
    QString Certificado() const;

    static QString Usuario() { return QStringLiteral("envios@lupario.test"); }
    static QString Clave() { return QStringLiteral("secreta"); }

    QList<Mensaje> Mensajes() const;
    // How many connections clients have opened so far, each counted once.
    int Conexiones() const;
    // Stops it at once and waits for its end.
    void Detener() { m_servidor.Detener(); }

private:
    Opciones m_opciones;
    std::unique_ptr<QTemporaryDir> m_dir;
    prueba::ServidorPython m_servidor;
};
