/*
 * Runs a Python script as a child process and learns from its first output line which port it
 * listens on. Arrancar() either ends with a running process and its port, or with no process and a
 * text in m_error.
 */
#include "support/ServidorPython.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#ifndef LUPARIO_SOURCE_DIR
#error "LUPARIO_SOURCE_DIR must name the source folder"
#endif

namespace prueba {

QString Python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

ServidorPython::ServidorPython() = default;

ServidorPython::~ServidorPython() { Detener(); }

// A process that runs but has not announced its port does not count as active.
bool ServidorPython::Activo() const { return m_proceso && m_proceso->state() == QProcess::Running && m_puerto != 0; }

bool ServidorPython::Arrancar(const QString& script, const QStringList& argumentos)
{
    // Ends an earlier server first, so one object never runs two.
    Detener();
    m_error.clear();
    m_puerto = 0;
    m_proceso = std::make_unique<QProcess>();
    m_proceso->start(Python(), QStringList{QStringLiteral(LUPARIO_SOURCE_DIR "/tests/support/") + script} + argumentos);
    if (!m_proceso->waitForStarted(10000)) {
        m_error = m_proceso->errorString();
        m_proceso.reset();
        return false;
    }
    // The port line comes once the server listens.
    QByteArray salida;
    QDeadlineTimer plazo(20000);
    while (!salida.contains('\n') && !plazo.hasExpired() && m_proceso->state() == QProcess::Running) {
        // At least 1 ms, and never a negative value, which waitForReadyRead would take as no time
        // limit.
        m_proceso->waitForReadyRead(static_cast<int>(std::max<qint64>(1, plazo.remainingTime())));
        salida += m_proceso->readAllStandardOutput();
    }
    const QByteArray linea = salida.left(salida.indexOf('\n')).trimmed();
    if (!linea.startsWith("PUERTO ")) {
        // stderr is read before Detener(), which destroys the process object and its buffers; a
        // Python traceback ends up here.
        m_error = QString::fromUtf8(salida + m_proceso->readAllStandardError());
        Detener();
        return false;
    }
    // Skips the 7 characters of "PUERTO ": "PUERTO 40213" gives 40213.
    m_puerto = static_cast<quint16>(linea.mid(7).toUInt());
    return true;
}

void ServidorPython::Detener()
{
    // Makes a second call harmless, as when the destructor follows an explicit stop.
    if (!m_proceso) { return; }
    if (m_proceso->state() != QProcess::NotRunning) {
        m_proceso->kill();
        m_proceso->waitForFinished(10000);
    }
    m_proceso.reset();
}

} // namespace prueba
