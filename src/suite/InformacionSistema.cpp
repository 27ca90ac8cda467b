#include "suite/InformacionSistema.h"

#include "platform/base/VbError.h"
#include "suite/SuiteLog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace suite {

namespace {

// A folder we may trust: a real directory (not a link), ours, mode 0700 at the end.
bool carpetaPropia(const QString& ruta)
{
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(nativa.constData(), &st) != 0) {
        if (errno != ENOENT) { return false; }
        if (::mkdir(nativa.constData(), 0700) != 0 && errno != EEXIST) { return false; }
        if (::lstat(nativa.constData(), &st) != 0) { return false; }
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) { return false; }
    if ((st.st_mode & 0777) != 0700 && ::chmod(nativa.constData(), 0700) != 0) { return false; }
    return true;
}

QString carpetaDeRespaldo()
{
    // Made once per run when the usual name cannot be trusted.
    static const QString ruta = [] {
        QByteArray plantilla = QFile::encodeName(QDir::tempPath() + QStringLiteral("/lupario-%1-XXXXXX").arg(::geteuid()));
        if (::mkdtemp(plantilla.data()) == nullptr) { return QString(); }
        return QFile::decodeName(plantilla);
    }();
    return ruta;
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
    QString ruta;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        ruta = QDir(runtime).filePath(QStringLiteral("lupario"));
    } else {
        ruta = QDir(QDir::tempPath()).filePath(QStringLiteral("lupario-%1").arg(::geteuid()));
    }
    if (!carpetaPropia(ruta)) {
        qCWarning(lcSuite).noquote() << "carpeta temporal no confiable, se usa otra:" << ruta;
        ruta = carpetaDeRespaldo();
        if (ruta.isEmpty() || !carpetaPropia(ruta)) {
            throw RuntimeError(ErrNumber::PathNotFound, QStringLiteral("No se puede crear la carpeta temporal del usuario."));
        }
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
