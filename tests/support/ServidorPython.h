#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace prueba {

// Debian's interpreter, which has the distribution's packages the tests use
// (pyftpdlib, aiosmtpd, openpyxl); a python first in PATH (a user's own) may lack them.
QString Python();

// A test server written in Python, run on 127.0.0.1 from a script of this
// folder that prints "PUERTO <n>" once it listens. Stopped by the destructor.
class ServidorPython {
public:
    ServidorPython();
    ~ServidorPython();
    ServidorPython(const ServidorPython&) = delete;
    ServidorPython& operator=(const ServidorPython&) = delete;

    // Starts the script (a file name in tests/support) and waits for its port;
    // false when it did not come up (then Error() says why).
    bool Arrancar(const QString& script, const QStringList& argumentos);
    bool Activo() const;
    quint16 Puerto() const { return m_puerto; }
    QString Error() const { return m_error; }
    // Kills it at once (no goodbye to clients) and waits for its end.
    void Detener();

private:
    std::unique_ptr<QProcess> m_proceso;
    quint16 m_puerto = 0;
    QString m_error;
};

} // namespace prueba
