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
// The demo company (lupario-demogen, seed 5, that scale) written as empresa.db in the folder.
QString baseDemo(const QString& dentro, int escala = 1);
// The access-log rows of a database file, each as "program|exit recorded".
QStringList accesos(const QString& base);

// The account tests run by root start the program as ("nobody"), so that the
// test's own files are another account's to it.
constexpr uid_t kNadie = 65534;
// For antesDeEmpezar: the new process becomes that account, with its groups (or ends with 125).
std::function<void()> comoUsuario(uid_t uid);

// Accounts and groups made for a test (useradd, groupadd: root only), removed
// with the object. Names are made unique to the process.
class Cuentas {
public:
    Cuentas() = default;
    ~Cuentas();
    Cuentas(const Cuentas&) = delete;
    Cuentas& operator=(const Cuentas&) = delete;

    // A new group: its gid, or -1 when it could not be made.
    gid_t grupo(const QString& nombre);
    // A new account with a group of its own, or with primario as its primary group,
    // and members of grupos besides: its uid, or -1.
    uid_t cuenta(const QString& nombre, const QString& primario = QString(), const QStringList& grupos = QStringList());
    // The system's name of what was made as nombre.
    QString nombre(const QString& nombre) const;
    QString error() const { return m_error; }

private:
    bool correr(const QString& programa, const QStringList& argumentos);

    QStringList m_cuentas;
    QStringList m_grupos;
    QString m_error;
};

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
