/*
 * Wraps the Python FTP script with a root folder that the test can also read and write directly on
 * disk. The constructor settles folders and port and starts the server; its success is seen
 * through Activo(). Root and port outlive Detener(), which is what lets Reiniciar() bring back the
 * same server with the same files.
 */
#include "support/ServidorFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

ServidorFtp::ServidorFtp()
    : ServidorFtp(Opciones{})
{
}

ServidorFtp::ServidorFtp(const Opciones& opciones)
    : m_opciones(opciones)
{
    // Made even when both folders are given in the options; it is removed together with the
    // object.
    m_dir = std::make_unique<QTemporaryDir>();
    m_raiz = opciones.raiz.isEmpty() ? m_dir->filePath(QStringLiteral("raiz")) : opciones.raiz;
    QDir().mkpath(m_raiz);
    m_tls = opciones.carpetaTls.isEmpty() ? m_dir->filePath(QStringLiteral("tls")) : opciones.carpetaTls;
    if (opciones.tls) { QDir().mkpath(m_tls); }
    m_puerto = opciones.puerto;
    arrancar();
}

ServidorFtp::~ServidorFtp() { Detener(); }

QString ServidorFtp::Certificado() const { return QDir(m_tls).filePath(QStringLiteral("cert.pem")); }

bool ServidorFtp::arrancar()
{
    QStringList argumentos{QStringLiteral("--raiz"), m_raiz, QStringLiteral("--usuario"), Usuario(), QStringLiteral("--lector"), Lector(),
                           QStringLiteral("--clave"), Clave(), QStringLiteral("--puerto"), QString::number(m_puerto)};
    if (m_opciones.tls) { argumentos << QStringLiteral("--tls") << m_tls; }
    if (m_opciones.limiteBytes > 0) { argumentos << QStringLiteral("--limite") << QString::number(m_opciones.limiteBytes); }
    if (!m_servidor.Arrancar(QStringLiteral("servidor_ftp.py"), argumentos)) { return false; }
    // Keeps the real port for the next start: the first run may pass 0 and be told 40213, and a
    // restart then asks for 40213.
    m_puerto = m_servidor.Puerto();
    return true;
}

void ServidorFtp::Detener() { m_servidor.Detener(); }

bool ServidorFtp::Reiniciar()
{
    Detener();
    // The port is free again once the killed server's socket is gone; a few tries cover the moment.
    for (int intento = 0; intento < 50; ++intento) {
        if (arrancar()) { return true; }
        QThread::msleep(100);
    }
    return false;
}

void ServidorFtp::Escribir(const QString& relativa, const QByteArray& datos) const
{
    // Goes straight to the disk, not over FTP, so it works with the server stopped too. The path
    // has to be relative: QDir::filePath returns an absolute one unchanged.
    const QString ruta = QDir(m_raiz).filePath(relativa);
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) { f.write(datos); }
}

QByteArray ServidorFtp::Leer(const QString& relativa) const
{
    QFile f(QDir(m_raiz).filePath(relativa));
    // A missing file and an empty one both give an empty array; Existe() tells them apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ServidorFtp::Existe(const QString& relativa) const { return QFileInfo::exists(QDir(m_raiz).filePath(relativa)); }
