#pragma once

// A running copy of the program (build/bin/lupario or an installed one), driven
// through its test orders (app/OrdenesPrueba.h) and read through its reports.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace prueba {

// The parameter text of the embedded database in that file, as the suite passes it.
QString parametros(const QString& base);
// The demo company (lupario-demogen, seed 5) written as empresa.db in the folder.
QString baseDemo(const QString& dentro);
// The access-log rows of a database file, each as "program|exit recorded".
QStringList accesos(const QString& base);

// The account tests run by root start the program as ("nobody"), so that the
// test's own files are another account's to it.
constexpr uid_t kNadie = 65534;
// For antesDeEmpezar: the new process becomes that account (or ends with 125).
std::function<void()> comoUsuario(uid_t uid);

class Copia {
public:
    // Its log goes to the folder registro (the program's folder when empty); it
    // starts in the folder trabajo (the test's when empty); antesDeEmpezar runs in
    // the new process before the program starts.
    Copia(const QString& programa, const QString& argumento, const QProcessEnvironment& entorno,
          const QString& registro = QString(), const QString& trabajo = QString(),
          const std::function<void()>& antesDeEmpezar = {});
    ~Copia();

    // The next report that is not a message box; nullopt when none comes in time.
    std::optional<QJsonObject> siguiente(int ms = 120000);
    QJsonObject orden(const QJsonArray& orden);
    // The page after a key order ("F9": the list), as the page file holds it.
    QString cargarLista(const QString& tecla = QStringLiteral("F9"));
    // Waits for the end of the process; its exit code, -1 when it crashed or did not end.
    int fin(int ms = 60000);
    QString errores() const;
    qint64 pid() const { return m_proceso.processId(); }

    QList<QJsonObject> mensajes;

private:
    QProcess m_proceso;
    QByteArray m_leido;
    QString m_errores;
};

} // namespace prueba
