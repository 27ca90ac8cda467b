#include "support/ServidorFtp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#ifndef LUPARIO_SOURCE_DIR
#error "LUPARIO_SOURCE_DIR must name the source folder"
#endif

namespace {

// Debian's interpreter, which has the python3-pyftpdlib package; a python first
// in PATH (a user's own) may lack it.
QString interprete()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

} // namespace

ServidorFtp::ServidorFtp()
    : ServidorFtp(Opciones{})
{
}

ServidorFtp::ServidorFtp(const Opciones& opciones)
    : m_opciones(opciones)
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_raiz = opciones.raiz.isEmpty() ? m_dir->filePath(QStringLiteral("raiz")) : opciones.raiz;
    QDir().mkpath(m_raiz);
    m_tls = opciones.carpetaTls.isEmpty() ? m_dir->filePath(QStringLiteral("tls")) : opciones.carpetaTls;
    if (opciones.tls) { QDir().mkpath(m_tls); }
    m_puerto = opciones.puerto;
    arrancar();
}

ServidorFtp::~ServidorFtp() { Detener(); }

bool ServidorFtp::Activo() const { return m_proceso && m_proceso->state() == QProcess::Running && m_puerto != 0; }

QString ServidorFtp::Certificado() const { return QDir(m_tls).filePath(QStringLiteral("cert.pem")); }

bool ServidorFtp::arrancar()
{
    m_error.clear();
    m_proceso = std::make_unique<QProcess>();
    m_proceso->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList argumentos{QStringLiteral(LUPARIO_SOURCE_DIR "/tests/support/servidor_ftp.py"), QStringLiteral("--raiz"), m_raiz,
                           QStringLiteral("--usuario"), Usuario(), QStringLiteral("--lector"), Lector(),
                           QStringLiteral("--clave"), Clave(), QStringLiteral("--puerto"), QString::number(m_puerto)};
    if (m_opciones.tls) { argumentos << QStringLiteral("--tls") << m_tls; }
    if (m_opciones.limiteBytes > 0) { argumentos << QStringLiteral("--limite") << QString::number(m_opciones.limiteBytes); }
    m_proceso->start(interprete(), argumentos);
    if (!m_proceso->waitForStarted(10000)) {
        m_error = m_proceso->errorString();
        return false;
    }
    // The port line comes once the server listens.
    QByteArray salida;
    QDeadlineTimer plazo(20000);
    while (!salida.contains('\n') && !plazo.hasExpired() && m_proceso->state() == QProcess::Running) {
        m_proceso->waitForReadyRead(static_cast<int>(std::max<qint64>(1, plazo.remainingTime())));
        salida += m_proceso->readAllStandardOutput();
    }
    const QByteArray linea = salida.left(salida.indexOf('\n')).trimmed();
    if (!linea.startsWith("PUERTO ")) {
        m_error = QString::fromUtf8(salida + m_proceso->readAllStandardError());
        m_proceso->kill();
        m_proceso->waitForFinished(5000);
        return false;
    }
    m_puerto = static_cast<quint16>(linea.mid(7).toUInt());
    return true;
}

void ServidorFtp::Detener()
{
    if (!m_proceso) { return; }
    if (m_proceso->state() != QProcess::NotRunning) {
        m_proceso->kill();
        m_proceso->waitForFinished(10000);
    }
    m_proceso.reset();
}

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
    const QString ruta = QDir(m_raiz).filePath(relativa);
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) { f.write(datos); }
}

QByteArray ServidorFtp::Leer(const QString& relativa) const
{
    QFile f(QDir(m_raiz).filePath(relativa));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ServidorFtp::Existe(const QString& relativa) const { return QFileInfo::exists(QDir(m_raiz).filePath(relativa)); }
