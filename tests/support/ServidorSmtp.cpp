/*
 * Starts the Python SMTP script with the options turned into arguments, and reads back what it
 * received. Script and test talk through files in the "correo" folder of a temporary directory: a
 * .json and a .eml for each message, and a list of connections. Nothing is cached, so each call to
 * Mensajes() or Conexiones() reads the folder as it is at that moment.
 */
#include "support/ServidorSmtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

const ServidorSmtp::Parte* ServidorSmtp::Mensaje::Tipo(const QString& tipo) const
{
    for (const Parte& p : partes) {
        // Parts with a file name are passed over, so an attached text/plain file is not taken for
        // the body. The pointer goes into partes and is valid only while the message lives and its
        // list is unchanged.
        if (p.tipo == tipo && p.archivo.isEmpty()) { return &p; }
    }
    return nullptr;
}

const ServidorSmtp::Parte* ServidorSmtp::Mensaje::Adjunto(const QString& archivo) const
{
    for (const Parte& p : partes) {
        // The name must match exactly; with two attachments of the same name the first one is
        // returned.
        if (p.archivo == archivo) { return &p; }
    }
    return nullptr;
}

ServidorSmtp::ServidorSmtp()
    : ServidorSmtp(Opciones{})
{
}

ServidorSmtp::ServidorSmtp(const Opciones& opciones)
    : m_opciones(opciones), m_dir(std::make_unique<QTemporaryDir>())
{
    // The folder has to exist before the script starts, as it is handed over as an argument.
    QDir(m_dir->path()).mkpath(QStringLiteral("correo"));
    QStringList argumentos{QStringLiteral("--carpeta"), m_dir->filePath(QStringLiteral("correo"))};
    // Either TLS mode needs a folder for the certificate; without one, no TLS argument is passed
    // and Certificado() names a file in a folder that was not made.
    if (opciones.starttls || opciones.tlsImplicito) {
        QDir(m_dir->path()).mkpath(QStringLiteral("tls"));
        argumentos << QStringLiteral("--tls") << m_dir->filePath(QStringLiteral("tls"));
        if (!opciones.nombreCertificado.isEmpty()) { argumentos << QStringLiteral("--nombre-certificado") << opciones.nombreCertificado; }
    }
    if (opciones.tlsImplicito) { argumentos << QStringLiteral("--implicito"); }
    if (opciones.conLogin) { argumentos << QStringLiteral("--usuario") << Usuario() << QStringLiteral("--clave") << Clave(); }
    if (opciones.loginSinTls) { argumentos << QStringLiteral("--sin-tls-para-clave"); }
    // The flag is repeated for each address: two rejected recipients give "--rechazar a --rechazar
    // b".
    for (const QString& r : opciones.rechazados) { argumentos << QStringLiteral("--rechazar") << r; }
    for (const QString& r : opciones.remitentesRechazados) { argumentos << QStringLiteral("--rechazar-remitente") << r; }

    m_servidor.Arrancar(QStringLiteral("servidor_smtp.py"), argumentos);
}

ServidorSmtp::~ServidorSmtp() { Detener(); }

QString ServidorSmtp::Certificado() const { return m_dir->filePath(QStringLiteral("tls/cert.pem")); }

QList<ServidorSmtp::Mensaje> ServidorSmtp::Mensajes() const
{
    QList<Mensaje> mensajes;
    const QDir carpeta(m_dir->filePath(QStringLiteral("correo")));
    // Sorted by file name, so the order of the returned messages is the order of the names.
    for (const QString& json : carpeta.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(carpeta.filePath(json));
        // Only the last suffix is replaced: "0001.json" pairs with "0001.eml".
        QFile eml(carpeta.filePath(QFileInfo(json).completeBaseName() + QStringLiteral(".eml")));
        // A message counts only when both of its files can be opened; otherwise it is left out of
        // this reading.
        if (!f.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly)) { continue; }
        // Missing keys are no error: QJsonObject gives an undefined value, which turns into an
        // empty text, false or an empty list.
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        Mensaje m;
        m.remitente = o.value(QStringLiteral("remitente")).toString();
        for (const auto& d : o.value(QStringLiteral("destinatarios")).toArray()) { m.destinatarios << d.toString(); }
        m.par = o.value(QStringLiteral("par")).toString();
        m.tls = o.value(QStringLiteral("tls")).toBool();
        m.usuario = o.value(QStringLiteral("usuario")).toString();
        m.asunto = o.value(QStringLiteral("asunto")).toString();
        m.encabezados = o.value(QStringLiteral("encabezados")).toObject();
        for (const auto& v : o.value(QStringLiteral("partes")).toArray()) {
            const QJsonObject p = v.toObject();
            // Containers leave only their type. A multipart/mixed with a text and a PDF gives one
            // entry in tiposMultiparte and two in partes.
            if (p.value(QStringLiteral("multiparte")).toBool()) {
                m.tiposMultiparte << p.value(QStringLiteral("tipo")).toString();
                continue;
            }
            // The content travels as base64, since JSON cannot hold raw bytes: "SG9sYQ==" becomes
            // "Hola".
            m.partes.append(Parte{p.value(QStringLiteral("tipo")).toString(), p.value(QStringLiteral("archivo")).toString(),
                                  p.value(QStringLiteral("texto")).toString(),
                                  QByteArray::fromBase64(p.value(QStringLiteral("bytes")).toString().toLatin1())});
        }
        m.crudo = eml.readAll();
        mensajes.append(m);
    }
    return mensajes;
}

int ServidorSmtp::Conexiones() const
{
    QFile f(m_dir->filePath(QStringLiteral("correo/conexiones.txt")));
    // No file is read as no connection so far.
    if (!f.open(QIODevice::ReadOnly)) { return 0; }
    // A connection secured with STARTTLS is announced twice, from the same address.
    QSet<QByteArray> pares;
    for (const QByteArray& par : f.readAll().split('\n')) {
        // The newline that ends the file leaves an empty last piece, which must not count. Lines
        // A, A, B give 2.
        if (!par.isEmpty()) { pares.insert(par); }
    }
    return int(pares.size());
}
