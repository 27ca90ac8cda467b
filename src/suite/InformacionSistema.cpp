#include "suite/InformacionSistema.h"

#include "platform/base/VbError.h"
#include "suite/SuiteLog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace suite {

namespace {

// A folder we may trust: a real directory (not a link), ours, mode 0700 at the
// end. motivo, when given, receives why it is not.
bool carpetaPropia(const QString& ruta, QString* motivo = nullptr)
{
    const auto falla = [motivo](const QString& por) {
        if (motivo) { *motivo = por; }
        return false;
    };
    const auto sistema = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(nativa.constData(), &st) != 0) {
        if (errno != ENOENT) { return falla(sistema()); }
        if (::mkdir(nativa.constData(), 0700) != 0 && errno != EEXIST) { return falla(sistema()); }
        if (::lstat(nativa.constData(), &st) != 0) { return falla(sistema()); }
    }
    if (!S_ISDIR(st.st_mode)) { return falla(QStringLiteral("no es una carpeta")); }
    if (st.st_uid != ::geteuid()) { return falla(QStringLiteral("es de otro usuario")); }
    if ((st.st_mode & 0777) != 0700 && ::chmod(nativa.constData(), 0700) != 0) { return falla(sistema()); }
    return true;
}

// This run's folder, removed with its contents when the program ends (by the
// process that made it, not by a child that inherited the object); and the
// user's folder made for this run when the usual one could not be trusted,
// removed then too unless something (the error log) was left in it.
// The run holds a lock on its folder for as long as it lives, which tells the
// next start that it is still running.
struct CarpetaDeLaEjecucion {
    QString ruta;
    QString respaldo;
    pid_t proceso = 0;
    int bloqueo = -1;

    void quitar()
    {
        if (!ruta.isEmpty() && proceso == ::getpid()) { QDir(ruta).removeRecursively(); }
        ruta.clear();
        if (bloqueo >= 0 && proceso == ::getpid()) { ::close(bloqueo); }
        bloqueo = -1;
    }
    ~CarpetaDeLaEjecucion()
    {
        quitar();
        if (!respaldo.isEmpty() && proceso == ::getpid()) { QDir().rmdir(respaldo); }
    }
};

CarpetaDeLaEjecucion& deLaEjecucion()
{
    static CarpetaDeLaEjecucion c;
    return c;
}

QString carpetaDeRespaldo(QString* motivo)
{
    // Made once per run when the usual name cannot be trusted.
    QString& ruta = deLaEjecucion().respaldo;
    const QString base = QDir::tempPath() + QStringLiteral("/lupario-%1-").arg(::geteuid());   // not empty: checked by the caller
    if (!ruta.startsWith(base)) {
        ruta.clear();
        QByteArray plantilla = QFile::encodeName(base + QStringLiteral("XXXXXX"));
        if (::mkdtemp(plantilla.data()) == nullptr) {
            *motivo = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        ruta = QFile::decodeName(plantilla);
        deLaEjecucion().proceso = ::getpid();
    }
    return ruta;
}

// Still the private folder this run made.
bool sigueSiendoPropia(const QString& ruta)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 0777) == 0700;
}

// The folders runs of this user left behind when they were killed (SIGKILL, a
// power cut): a run's folder is named after its process ("PID-XXXXXX") and locked
// by it while it runs. One is taken for dead only when its lock is free and no
// process has its number, so neither a copy that has just made its folder (not
// locked yet) nor one in another process namespace (whose number means nothing
// here) loses its folder.
void quitarCarpetasAbandonadas(const QString& usuario)
{
    static const QRegularExpression deUnaEjecucion(QStringLiteral("^(\\d+)-[A-Za-z0-9]{6}$"));
    const QStringList nombres = QDir(usuario).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& nombre : nombres) {
        const QRegularExpressionMatch m = deUnaEjecucion.match(nombre);
        if (!m.hasMatch()) { continue; }
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) { continue; }
        const QString ruta = QDir(usuario).filePath(nombre);
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) { continue; }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            qCInfo(lcSuite).noquote() << "se quita la carpeta de una ejecución que terminó sin cerrarse:" << ruta;
            QDir(ruta).removeRecursively();
        }
        ::close(fd);
    }
}

QString sinComillas(const QString& texto)
{
    QString r = texto;
    r.remove(QLatin1Char('"'));
    return r.trimmed();
}

bool esUrl(const QString& texto)
{
    const QUrl url(texto, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1
        && QStringList{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("ftp"),
                       QStringLiteral("file")}
               .contains(url.scheme(), Qt::CaseInsensitive);
}

} // namespace

InformacionSistema::InformacionSistema()
    : m_abridor([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , m_lanzador([](const QString& programa, const QStringList& argumentos, const QString& carpeta) {
        return QProcess::startDetached(programa, argumentos, carpeta);
    })
{
}

QString InformacionSistema::NombreEquipo() const
{
    if (!m_equipo.isEmpty()) { return m_equipo; }
    const QString nombre = QSysInfo::machineHostName();
    return nombre.isEmpty() ? QStringLiteral("localhost") : nombre;
}

QString InformacionSistema::UsuarioSesion() const
{
    if (!m_usuario.isEmpty()) { return m_usuario; }
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name) {
        return QString::fromLocal8Bit(pw->pw_name);
    }
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? qEnvironmentVariable("LOGNAME") : usuario;
}

QString InformacionSistema::CarpetaTemporal() const
{
    const QString usuario = CarpetaUsuario();
    CarpetaDeLaEjecucion& propia = deLaEjecucion();
    if (!propia.ruta.isEmpty() && propia.ruta.startsWith(usuario) && sigueSiendoPropia(propia.ruta)) {
        return propia.ruta + QLatin1Char('/');
    }
    propia.quitar();
    quitarCarpetasAbandonadas(usuario);
    // mkdtemp makes a new folder of mode 0700 under a name no other copy holds.
    QByteArray plantilla = QFile::encodeName(usuario + QStringLiteral("%1-XXXXXX").arg(::getpid()));
    if (::mkdtemp(plantilla.data()) == nullptr) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo crear la carpeta temporal del programa en %1: %2")
                                                        .arg(usuario, QString::fromLocal8Bit(std::strerror(errno))));
    }
    propia.ruta = QFile::decodeName(plantilla);
    propia.proceso = ::getpid();
    propia.bloqueo = ::open(plantilla.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (propia.bloqueo >= 0) { ::flock(propia.bloqueo, LOCK_EX | LOCK_NB); }
    return propia.ruta + QLatin1Char('/');
}

QString InformacionSistema::CarpetaUsuario() const
{
    // The system's temporary folder; Qt gives an empty path when TMPDIR names none.
    const QString sistema = QDir::tempPath();
    const auto sinCarpetaDelSistema = [] {
        return base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo crear la carpeta temporal del usuario: "
                                                                    "la carpeta temporal %1 (TMPDIR) no existe.")
                                                         .arg(qEnvironmentVariable("TMPDIR")));
    };
    QString ruta;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        ruta = QDir(runtime).filePath(QStringLiteral("lupario"));
    } else {
        if (sistema.isEmpty()) { throw sinCarpetaDelSistema(); }
        ruta = QDir(sistema).filePath(QStringLiteral("lupario-%1").arg(::geteuid()));
    }
    QString motivo;
    if (!carpetaPropia(ruta, &motivo)) {
        qCWarning(lcSuite).noquote() << "carpeta temporal no confiable, se usa otra:" << ruta << "-" << motivo;
        if (sistema.isEmpty()) { throw sinCarpetaDelSistema(); }
        QString motivoRespaldo;
        const QString respaldo = carpetaDeRespaldo(&motivoRespaldo);
        if (respaldo.isEmpty() || !carpetaPropia(respaldo, &motivoRespaldo)) {
            throw base::RuntimeError(base::ErrNumber::PathNotFound,
                               QStringLiteral("No se pudo crear la carpeta temporal del usuario (%1: %2; %3: %4).")
                                   .arg(ruta, motivo, sistema, motivoRespaldo));
        }
        ruta = respaldo;
    }
    return ruta + QLatin1Char('/');
}

long InformacionSistema::AbrirConPrograma(int numero, const QString& operacion, const QString& archivo,
                                          const QString& parametros, const QString& carpeta, int modo)
{
    Q_UNUSED(numero)
    Q_UNUSED(modo)
    const QString op = operacion.trimmed().toLower();
    if (!op.isEmpty() && op != QLatin1String("open") && op != QLatin1String("explore")) {
        return ResultadoAbrir::SinPrograma;
    }
    const QString destino = sinComillas(archivo);
    if (destino.isEmpty()) { return ResultadoAbrir::ArchivoInexistente; }
    if (esUrl(destino)) {
        return m_abridor(QUrl(destino)) ? ResultadoAbrir::Abierto : ResultadoAbrir::SinPrograma;
    }
    QFileInfo info(destino);
    if (info.isRelative() && !carpeta.trimmed().isEmpty()) { info.setFile(QDir(sinComillas(carpeta)), destino); }
    if (!info.exists()) { return ResultadoAbrir::ArchivoInexistente; }
    const QString ruta = info.absoluteFilePath();
    if (!parametros.trimmed().isEmpty() && info.isFile() && info.isExecutable()) {
        const QString dir = carpeta.trimmed().isEmpty() ? info.absolutePath() : sinComillas(carpeta);
        return m_lanzador(ruta, QProcess::splitCommand(parametros), dir) ? ResultadoAbrir::Abierto
                                                                         : ResultadoAbrir::SinPrograma;
    }
    return m_abridor(QUrl::fromLocalFile(ruta)) ? ResultadoAbrir::Abierto : ResultadoAbrir::SinPrograma;
}

} // namespace suite
