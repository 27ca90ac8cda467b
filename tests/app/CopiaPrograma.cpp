#include "CopiaPrograma.h"

#include "platform/base/Cp1252.h"
#include "support/TestDb.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <grp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace prueba {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

} // namespace

QString parametros(const QString& base)
{
    return q("@server=sqlite; @dbname=") + base + q("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;");
}

QString baseDemo(const QString& dentro)
{
    const QString base = dentro + q("/empresa.db");
    QProcess p;
    p.start(QStringLiteral(LUPARIO_DEMOGEN), {q("--schema"), testdb::schemaPath(), q("--out"), base, q("--seed"), q("5")});
    EXPECT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return base;
}

QStringList accesos(const QString& base)
{
    QStringList filas;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Formulario, EGRESO IS NOT NULL FROM Control_Acceso ORDER BY ID", -1, &st, nullptr);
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
    return [uid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0) { ::_exit(125); }
    };
}

Copia::Copia(const QString& programa, const QString& argumento, const QProcessEnvironment& entorno, const QString& registro,
             const QString& trabajo, const std::function<void()>& antesDeEmpezar)
{
    if (antesDeEmpezar) { m_proceso.setChildProcessModifier(antesDeEmpezar); }
    // Its log goes to a file: a pipe nobody reads would stop the program once full.
    static int copias = 0;
    const QString donde = registro.isEmpty() ? QFileInfo(programa).absolutePath() : registro;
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
    QDeadlineTimer limite(ms);
    for (;;) {
        const qsizetype fin = m_leido.indexOf('\n');
        if (fin >= 0) {
            const QJsonObject o = QJsonDocument::fromJson(m_leido.left(fin)).object();
            m_leido.remove(0, fin + 1);
            if (o.contains(q("mensaje"))) {
                mensajes << o.value(q("mensaje")).toObject();
                continue;
            }
            return o;
        }
        if (limite.hasExpired() || m_proceso.state() == QProcess::NotRunning) {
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
    const auto respuesta = siguiente();
    EXPECT_TRUE(respuesta) << "no answer to " << QJsonDocument(orden).toJson().toStdString();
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
