/*
 * Runs the program under test as a child process and talks with it in lines of JSON: orders go to
 * its standard input as arrays, reports come back on its standard output as objects. Bytes read
 * gather in m_leido, from which siguiente takes a line at a time, setting message boxes aside in
 * mensajes; orden, cargarLista and fin rely on it. The free functions prepare a database and the
 * account to run as, and read the access log back. Cuentas records what it creates, so that its
 * destructor removes just that.
 */
#include "CopiaPrograma.h"

#include "platform/base/Cp1252.h"
#include "support/TestDb.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace prueba {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

} // namespace

QString parametros(const QString& base)
{
    return q("@server=sqlite; @dbname=") + base + q("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;");
}

QString baseDemo(const QString& dentro, int escala)
{
    const QString base = dentro + q("/empresa.db");
    QProcess p;
    p.start(QStringLiteral(LUPARIO_DEMOGEN), {q("--schema"), testdb::schemaPath(), q("--out"), base, q("--seed"), q("5"), q("--scale"),
                                              QString::number(escala)});
    // EXPECT, because ASSERT cannot be used in a function that returns a value: after a failure
    // the path is returned all the same.
    EXPECT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return base;
}

QStringList accesos(const QString& base)
{
    QStringList filas;
    sqlite3* db = nullptr;
    // Read-only, so a missing file is not created; it gives an empty list.
    if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Formulario, EGRESO IS NOT NULL FROM Control_Acceso ORDER BY ID", -1, &st, nullptr);
        // st stays null when the statement cannot be prepared, for instance without the table;
        // finalizing null does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                         + (sqlite3_column_int(st, 1) ? q("|egreso") : q("|abierta"));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return filas;
}

std::function<void()> comoUsuario(uid_t uid)
{
    // Looked up here: the new process only makes system calls.
    gid_t gid = gid_t(uid);
    std::vector<gid_t> grupos;
    if (const passwd* pw = ::getpwuid(uid)) {
        gid = pw->pw_gid;
        int n = 64;
        grupos.resize(size_t(n));
        // n goes in as the room and comes out as the number of groups. With 70 groups the first
        // call fails and sets n to 70, and the second fills the enlarged list; with 3 the list is
        // cut from 64 to 3 below.
        if (::getgrouplist(pw->pw_name, gid, grupos.data(), &n) < 0) {
            grupos.resize(size_t(n));
            ::getgrouplist(pw->pw_name, gid, grupos.data(), &n);
        }
        grupos.resize(size_t(std::max(n, 0)));
    }
    return [uid, gid, grupos] {
        // The user goes last: once root is given up, the groups can no longer be set. _exit skips
        // the exit handlers and buffers inherited from the test process.
        if (::setgroups(grupos.size(), grupos.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) { ::_exit(125); }
    };
}

Cuentas::~Cuentas()
{
    // Accounts before groups: groupdel refuses a group that is still some account's primary one.
    for (const QString& c : std::as_const(m_cuentas)) { correr(q("userdel"), {c}); }
    for (const QString& g : std::as_const(m_grupos)) { correr(q("groupdel"), {g}); }
}

QString Cuentas::nombre(const QString& nombre) const { return nombre + QString::number(::getpid()); }

bool Cuentas::correr(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = programa + QLatin1Char(' ') + argumentos.join(QLatin1Char(' ')) + q(": ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

gid_t Cuentas::grupo(const QString& n)
{
    const QString g = nombre(n);
    // Recorded only once made, so a failed groupadd leaves the destructor nothing to delete.
    if (!correr(q("groupadd"), {g})) { return gid_t(-1); }
    m_grupos << g;
    const group* gr = ::getgrnam(QFile::encodeName(g).constData());
    return gr ? gr->gr_gid : gid_t(-1);
}

uid_t Cuentas::cuenta(const QString& n, const QString& primario, const QStringList& grupos)
{
    const QString c = nombre(n);
    QStringList argumentos{q("--no-create-home"), q("--shell"), q("/usr/sbin/nologin")};
    // primario is the short name given to grupo, which must have made it before; nombre adds the
    // process number here too.
    argumentos << (primario.isEmpty() ? QStringList{q("--user-group")} : QStringList{q("--no-user-group"), q("--gid"), nombre(primario)});
    QStringList suplementarios;
    for (const QString& g : grupos) { suplementarios << nombre(g); }
    if (!suplementarios.isEmpty()) { argumentos << q("--groups") << suplementarios.join(QLatin1Char(',')); }
    if (!correr(q("useradd"), argumentos << c)) { return uid_t(-1); }
    m_cuentas.prepend(c);
    if (primario.isEmpty()) { m_grupos.prepend(c); }   // userdel removes it; groupdel then finds none
    const passwd* pw = ::getpwnam(QFile::encodeName(c).constData());
    return pw ? pw->pw_uid : uid_t(-1);
}

Copia::Copia(const QString& programa, const QString& argumento, const QProcessEnvironment& entorno, const QString& registro,
             const QString& trabajo, const std::function<void()>& antesDeEmpezar)
{
    if (antesDeEmpezar) { m_proceso.setChildProcessModifier(antesDeEmpezar); }
    // Its log goes to a file: a pipe nobody reads would stop the program once full.
    static int copias = 0;
    const QString donde = registro.isEmpty() ? QFileInfo(programa).absolutePath() : registro;
    // The counter is shared by all copies in this test process, so two with the same folder keep
    // separate logs.
    m_errores = donde + QStringLiteral("/errores-%1.txt").arg(++copias);
    m_proceso.setStandardErrorFile(m_errores);
    m_proceso.setProcessEnvironment(entorno);
    if (!trabajo.isEmpty()) { m_proceso.setWorkingDirectory(trabajo); }
    m_proceso.start(programa, {argumento});
}

Copia::~Copia()
{
    if (m_proceso.state() == QProcess::NotRunning) { return; }
    m_proceso.closeWriteChannel();   // the end of the orders closes the window
    if (!m_proceso.waitForFinished(20000)) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
}

std::optional<QJsonObject> Copia::siguiente(int ms)
{
    // One limit for the whole call: message boxes passed over on the way do not extend it.
    QDeadlineTimer limite(ms);
    for (;;) {
        const qsizetype fin = m_leido.indexOf('\n');
        if (fin >= 0) {
            const QJsonObject o = QJsonDocument::fromJson(m_leido.left(fin)).object();
            // The rest stays for the next call: from {"a":1}, a newline and {"b" the break is at
            // 7, 8 bytes go and {"b" waits for its end.
            m_leido.remove(0, fin + 1);
            if (o.contains(q("mensaje"))) {
                mensajes << o.value(q("mensaje")).toObject();
                continue;
            }
            return o;
        }
        if (limite.hasExpired() || m_proceso.state() == QProcess::NotRunning) {
            // A last read, for output that came just before the end or the limit; a complete line
            // in it is still handled, even with a limit of 0.
            m_leido += m_proceso.readAllStandardOutput();
            if (m_leido.contains('\n')) { continue; }
            return std::nullopt;
        }
        m_proceso.waitForReadyRead(int(std::min<qint64>(limite.remainingTime(), 500)));
        m_leido += m_proceso.readAllStandardOutput();
    }
}

QJsonObject Copia::orden(const QJsonArray& orden)
{
    m_proceso.write(QJsonDocument(orden).toJson(QJsonDocument::Compact) + '\n');
    // The next report counts as the answer, so earlier ones, such as the one at start, must have
    // been taken with siguiente first.
    const auto respuesta = siguiente();
    EXPECT_TRUE(respuesta) << "no answer to " << QJsonDocument(orden).toJson().toStdString();
    // The text after << is evaluated only on failure, which requires an answer, so an empty
    // respuesta is not dereferenced.
    EXPECT_FALSE(respuesta && respuesta->contains(q("error"))) << respuesta->value(q("error")).toString().toStdString();
    return respuesta.value_or(QJsonObject());
}

QString Copia::cargarLista(const QString& tecla)
{
    const QString pagina = orden({tecla}).value(q("pagina")).toString();
    QFile f(pagina);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pagina.toStdString();
    return base::Cp1252::decode(f.readAll());
}

int Copia::fin(int ms)
{
    if (!m_proceso.waitForFinished(ms) || m_proceso.exitStatus() != QProcess::NormalExit) { return -1; }
    siguiente(0);   // the last reports
    return m_proceso.exitCode();
}

QString Copia::errores() const
{
    QFile f(m_errores);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace prueba
