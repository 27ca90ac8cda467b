#include "platform/base/CarpetaPrograma.h"

#include "platform/base/AnsiTextFile.h"
#include "platform/base/ArchivosPropios.h"
#include "platform/base/Bloqueo.h"
#include "platform/base/FallaEscritura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace base::CarpetaPrograma {

namespace {

struct Carpetas {
    QString usuario;
    QString instalacion;
    QString programas;
    // The top of the folders the user's is checked with: the home, when the data
    // home is in it, or else the root. Empty when the user's folder is the
    // program folder itself, taken as it is.
    QString tope;
};

std::optional<Carpetas>& fijadas()
{
    static std::optional<Carpetas> c;
    return c;
}

QString sinBarraFinal(QString carpeta)
{
    while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/'))) { carpeta.chop(1); }
    return carpeta;
}

QString padre(const QString& carpeta) { return QFileInfo(carpeta).path(); }

bool dentro(const QString& ruta, const QString& carpeta)
{
    return ruta.startsWith(carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/'));
}

QString casa()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home)) { return QDir::cleanPath(home); }
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return QDir::cleanPath(QFile::decodeName(pw->pw_dir));
    }
    return {};
}

Carpetas actuales()
{
    if (fijadas()) { return *fijadas(); }
    Carpetas c;
    const QString bin = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    c.usuario = c.instalacion = c.programas = bin;
    if (bin.isEmpty()) { return c; }
    // An installation has its shared folder where the install rules put it; the
    // build tree has none.
    const QString compartida = QDir::cleanPath(bin + QStringLiteral("/" LUPARIO_CARPETA_COMPARTIDA));
    if (!QFileInfo(compartida).isDir()) { return c; }
    c.instalacion = compartida;
    const QString home = casa();
    QString datos = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored, as the desktop's base-directory rules say.
    if (!QDir::isAbsolutePath(datos)) { datos = home.isEmpty() ? QString() : home + QStringLiteral("/.local/share"); }
    if (datos.isEmpty()) {
        qWarning("No user data folder (is HOME set?): the program's files cannot be written.");
        return c;
    }
    datos = QDir::cleanPath(datos);
    c.usuario = QDir::cleanPath(datos + QLatin1Char('/') + QCoreApplication::applicationName());
    c.tope = !home.isEmpty() && dentro(datos, home) ? home : QStringLiteral("/");
    return c;
}

// Makes each missing level with mode 0700, as the desktop's rules ask of the
// user's data folders. 0, or the error number of the level that failed.
int crear(const QString& carpeta)
{
    if (carpeta.isEmpty()) { return 0; }
    const QByteArray nativa = QFile::encodeName(carpeta);
    struct stat st {};
    if (::stat(nativa.constData(), &st) == 0) { return S_ISDIR(st.st_mode) ? 0 : ENOTDIR; }
    if (errno != ENOENT) { return errno; }
    if (const QString arriba = padre(carpeta); arriba != carpeta) {
        if (const int error = crear(arriba)) { return error; }
    }
    return ::mkdir(nativa.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// What was settled about the user's folder.
struct Revision {
    QString carpeta;
    bool utilizable = true;
    QString motivo;        // why it is not used, to go after the folder's name
    QStringList apartados; // what was found in it that is not the user's own, and where it went
    bool abierta = false;  // other accounts could write in it when the start found it
    bool propios = false;  // some of what was set aside is the user's (a link, a file with two names)
};

Revision noUtilizable(const QString& carpeta, const QString& motivo) { return Revision{carpeta, false, motivo, {}}; }

std::optional<QString> enLaInstalacion(const QString& ruta, const Carpetas& c);
QString enDisco(const QString& ruta);

Revision sinCrear(const QString& carpeta, int error)
{
    return noUtilizable(carpeta, QStringLiteral("no se pudo crear (%1)").arg(MotivoSistema(error)));
}

// motivo says what is wrong with the level ("es del usuario…").
Revision noConfiable(const QString& carpeta, const QString& nivel, const QString& motivo)
{
    return noUtilizable(carpeta, nivel == carpeta ? motivo : QStringLiteral("la carpeta %1, que la contiene, %2").arg(nivel, motivo));
}

Revision deOtro(const QString& carpeta, const QString& nivel, uid_t duenio)
{
    return noConfiable(carpeta, nivel, QStringLiteral("es del usuario %1, no de %2").arg(NombreUsuario(duenio), NombreUsuario(::geteuid())));
}

// Sets aside every entry of the folder that is not a folder or a file of the
// user's own (base::NoEsArchivoPropio), and with hondo those of its own
// subfolders too: one line each for the user, relative to the user's folder.
void apartarAjenos(const Carpetas& c, const QString& carpeta, bool hondo, Revision& r)
{
    const QStringList nombres = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& nombre : nombres) {
        if (EsApartado(nombre)) { continue; }
        const QString ruta = carpeta + QLatin1Char('/') + nombre;
        struct stat st {};
        if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) { continue; }
        const QString relativa = ruta.mid(c.usuario.size() + 1);
        if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            if (hondo) { apartarAjenos(c, ruta, hondo, r); }
            continue;
        }
        std::optional<QString> ajeno = NoEsArchivoPropio(ruta, st);
        if (!ajeno) { continue; }
        // Only the user or root makes a link or a name that is the user's.
        if (st.st_uid == ::geteuid()) {
            r.propios = true;
        } else if (S_ISLNK(st.st_mode)) {
            *ajeno += QStringLiteral(", del usuario %1").arg(NombreUsuario(st.st_uid));
        }
        QString error;
        if (const std::optional<QString> aparte = Apartar(ruta, &error)) {
            QString linea = QStringLiteral("%1 %2; quedó como %3").arg(relativa, *ajeno, aparte->mid(c.usuario.size() + 1));
            if (const std::optional<QString> compartida = enLaInstalacion(ruta, c)) {
                if (const QString instalada = enDisco(*compartida); !instalada.isEmpty()) {
                    linea += QStringLiteral(", y en su lugar se usa el de la instalación, %1").arg(instalada);
                }
            }
            r.apartados << linea;
        } else {
            r.apartados << QStringLiteral("%1 %2; no se pudo apartar (%3) y no se usa").arg(relativa, *ajeno, error);
        }
    }
}

// The new file of a write by rename (base::AnsiTextFile: ".NAME.XXXXXX", private)
// that a killed run left beside the name. Every write in the folder holds the
// folder's lock from its first look to the rename, so while the lock is had no
// write is under way and such a file is a dead run's; while another holds it,
// nothing is removed.
void quitarEscriturasAbandonadas(const QString& carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) { return; }
    if (TomarBloqueo(fd, std::chrono::milliseconds(0)) == Bloqueo::Tomado) {
        static const QRegularExpression nueva(QStringLiteral(R"(^\..+\.[A-Za-z0-9]{6}$)"));
        const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString& nombre : nombres) {
            if (!nueva.match(nombre).hasMatch() || EsApartado(nombre)) { continue; }
            const QByteArray ruta = QFile::encodeName(carpeta + QLatin1Char('/') + nombre);
            struct stat st {};
            if (::lstat(ruta.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1
                && (st.st_mode & 07777) == 0600) {
                ::unlink(ruta.constData());
            }
        }
    }
    ::close(fd);
}

Revision revisar(const Carpetas& c)
{
    if (c.usuario.isEmpty()) { return Revision{}; }
    if (c.tope.isEmpty()) {
        // The program folder itself (the build tree, a folder set by hand): made when missing.
        if (const int error = crear(c.usuario)) {
            qWarning("Cannot make the folder %s: %s", qPrintable(c.usuario), std::strerror(error));
        }
        return Revision{c.usuario, true, QString(), {}};
    }
    // The folder and every level above it up to the top, from the top; a missing
    // level (or above the top) is made (0700) before it is looked at.
    QStringList niveles;
    for (QString n = c.usuario;; n = padre(n)) {
        niveles.prepend(n);
        if (n == c.tope || n == padre(n)) { break; }
    }
    if (const int error = crear(padre(niveles.first()))) { return sinCrear(c.usuario, error); }
    struct stat st {};
    for (const QString& n : std::as_const(niveles)) {
        const QByteArray nativa = QFile::encodeName(n);
        if (::stat(nativa.constData(), &st) != 0) {
            if (errno != ENOENT || (::mkdir(nativa.constData(), 0700) != 0 && errno != EEXIST)
                || ::stat(nativa.constData(), &st) != 0) {
                const int error = errno;
                return sinCrear(c.usuario, error);
            }
        }
        if (!S_ISDIR(st.st_mode)) { return sinCrear(c.usuario, ENOTDIR); }
        if (n == c.usuario) {
            if (st.st_uid != ::geteuid()) { return deOtro(c.usuario, n, st.st_uid); }
            continue;
        }
        // A level another account can write in lets it put its own folder in the
        // place of the next one at any time. The sticky bit (as /tmp has) lets no
        // one but an entry's owner, the level's or root rename or remove it, and
        // the next level is the user's or root's: it stays where it is.
        if (st.st_uid != ::geteuid() && st.st_uid != 0) { return deOtro(c.usuario, n, st.st_uid); }
        if (const std::optional<QString> abierta = OtrosPuedenEscribir(st); abierta && (st.st_mode & S_ISVTX) == 0) {
            return noConfiable(c.usuario, n, *abierta);
        }
    }
    // A link in the folder's place is taken only when it is the user's own too.
    const QByteArray nativa = QFile::encodeName(c.usuario);
    struct stat enlace {};
    if (::lstat(nativa.constData(), &enlace) == 0 && S_ISLNK(enlace.st_mode) && enlace.st_uid != ::geteuid()) {
        return deOtro(c.usuario, c.usuario, enlace.st_uid);
    }
    const bool abierta = OtrosPuedenEscribir(st).has_value();
    if ((st.st_mode & 077) != 0 && ::chmod(nativa.constData(), 0700) != 0) {
        const int error = errno;
        return noUtilizable(c.usuario, QStringLiteral("otros usuarios pueden entrar en ella y no se pudo cerrar (%1)").arg(MotivoSistema(error)));
    }
    quitarEscriturasAbandonadas(c.usuario);
    // Closed now. What others may have put anywhere in it while it was open is not
    // taken for the user's; in a folder only the user could write in, the top level
    // is looked at (a few entries, whatever the subfolders hold) and every file
    // below is checked when it is read or written.
    Revision r{c.usuario, true, QString(), {}};
    r.abierta = abierta;
    apartarAjenos(c, c.usuario, abierta, r);
    return r;
}

// Settled once for each folder (a run has one; tests set others).
std::optional<Revision>& revisada()
{
    static std::optional<Revision> r;
    return r;
}

const Revision& revision()
{
    const Carpetas c = actuales();
    if (!revisada() || revisada()->carpeta != c.usuario) { revisada() = revisar(c); }
    return *revisada();
}

// The file the path names, found in any letter case in every part of it: its real
// path, or empty.
QString enDisco(const QString& ruta)
{
    if (ruta.trimmed().isEmpty()) { return {}; }
    if (QFileInfo(ruta).isFile()) { return ruta; }
    // Part by part from the root, each in any letter case.
    const QString absoluta = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    QString actual = QStringLiteral("/");
    for (const QString& parte : absoluta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!QFileInfo(actual).isDir()) { return {}; }
        const QDir dir(actual);
        QString encontrada;
        if (QFileInfo::exists(dir.filePath(parte))) {
            encontrada = parte;
        } else {
            for (const QString& e : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                    encontrada = e;
                    break;
                }
            }
        }
        if (encontrada.isEmpty()) { return {}; }
        actual = dir.filePath(encontrada);
    }
    return QFileInfo(actual).isFile() ? actual : QString();
}

// The same name in the installation's folder, for a path inside the user's folder
// when the two folders differ.
std::optional<QString> enLaInstalacion(const QString& ruta, const Carpetas& c)
{
    if (c.usuario == c.instalacion || c.usuario.isEmpty()) { return std::nullopt; }
    const QString absoluta = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    const QString usuario = QDir::cleanPath(c.usuario) + QLatin1Char('/');
    if (!absoluta.startsWith(usuario)) { return std::nullopt; }
    return c.instalacion + QLatin1Char('/') + absoluta.mid(usuario.size());
}

// Why nothing may be written at the path (que: "escribir el archivo", "crear la
// carpeta"), when it lies in the user's folder and that is not used, or below a
// folder in it that is a link or another account's.
std::optional<QString> sinEscritura(const QString& ruta, const QString& que)
{
    const Carpetas c = actuales();
    if (c.tope.isEmpty()) { return std::nullopt; }
    const QString absoluta = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    const QString usuario = QDir::cleanPath(c.usuario);
    if (absoluta != usuario && !dentro(absoluta, usuario)) { return std::nullopt; }
    const Revision& r = revision();
    if (!r.utilizable) {
        return QStringLiteral("No se pudo %1 %2 porque el programa no usa la carpeta de datos %3: %4.").arg(que, ruta, r.carpeta, r.motivo);
    }
    for (QString n = padre(absoluta); dentro(n, usuario); n = padre(n)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(n).constData(), &st) != 0) { continue; }   // missing: the write fails by itself
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
            return QStringLiteral("No se pudo %1 %2: %3 no es una carpeta propia (es un enlace o de otro usuario).").arg(que, ruta, n);
        }
    }
    return std::nullopt;
}

bool fallar(QString* error, const QString& texto)
{
    if (error) { *error = texto; }
    return false;
}

// Whether the path lies in the user's folder of an installation: the folder the
// program made private and answers for (in the build tree, or with a folder set
// by hand, the folder is taken as it is).
bool enLaCarpetaDelUsuario(const QString& ruta)
{
    const Carpetas c = actuales();
    if (c.tope.isEmpty() || c.usuario.isEmpty()) { return false; }
    const QString absoluta = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    return absoluta == c.usuario || dentro(absoluta, c.usuario);
}

// A file of the user's folder is taken only when it is the user's own (base::NoEsArchivoPropio).
bool confiable(const QString& ruta)
{
    if (!enLaCarpetaDelUsuario(ruta)) { return true; }
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && !NoEsArchivoPropio(ruta, st);
}

// The open file, for reading without ever waiting for a writer: a regular file
// (and in the user's folder one of the user's own, never through a link); -1,
// with why in error, otherwise. ENOENT is left in errno for a missing file.
int abrirParaLeer(const QString& ruta, QString* error)
{
    const bool delUsuario = enLaCarpetaDelUsuario(ruta);
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (delUsuario ? O_NOFOLLOW : 0));
    const int e = errno;
    struct stat st {};
    if (fd < 0) {
        if (e == ELOOP && ::lstat(QFile::encodeName(ruta).constData(), &st) == 0) {
            fallar(error, QStringLiteral("No se leyó el archivo %1: %2.").arg(ruta, *NoEsArchivoPropio(ruta, st)));
        } else {
            fallar(error, QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, MotivoSistema(e)));
        }
        errno = e;
        return -1;
    }
    std::optional<QString> ajeno;
    if (::fstat(fd, &st) != 0) {
        ajeno = MotivoSistema(errno);
    } else if (!S_ISREG(st.st_mode) || delUsuario) {
        ajeno = NoEsArchivoPropio(ruta, st);
        if (!delUsuario && S_ISREG(st.st_mode)) { ajeno.reset(); }
    }
    if (ajeno) {
        ::close(fd);
        fallar(error, QStringLiteral("No se leyó el archivo %1: %2.").arg(ruta, *ajeno));
        errno = EPERM;
        return -1;
    }
    return fd;
}

std::optional<QByteArray> leerTodo(const QString& ruta, QString* error)
{
    const int fd = abrirParaLeer(ruta, error);
    if (fd < 0) { return std::nullopt; }
    QFile archivo;
    if (!archivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fallar(error, QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, archivo.errorString()));
        return std::nullopt;
    }
    QByteArray datos = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError) {
        fallar(error, QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, archivo.errorString()));
        return std::nullopt;
    }
    return datos;
}

// Every copy of the program changes a folder's files one at a time: each write
// holds the folder's lock (flock on the folder itself, so no file is made for
// it) from its first look at the name to the rename. A folder that cannot be
// locked (a network share without locks) is written without it; one another
// program holds longer than the program waits is not written.
class BloqueoCarpeta {
public:
    explicit BloqueoCarpeta(const QString& ruta)
        : m_carpeta(QFileInfo(ruta).absolutePath())
        , m_fd(::open(QFile::encodeName(m_carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0) { m_bloqueo = TomarBloqueo(m_fd); }
    }
    ~BloqueoCarpeta()
    {
        if (m_fd >= 0) { ::close(m_fd); }
    }
    BloqueoCarpeta(const BloqueoCarpeta&) = delete;
    BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

    // Whether the file may be written now; false, with why in error, when the lock was not had.
    bool permite(const QString& ruta, QString* error) const
    {
        if (m_bloqueo != Bloqueo::Ocupado && m_bloqueo != Bloqueo::Fin) { return true; }
        if (error) { *error = TextoSinBloqueo(m_bloqueo, ruta, m_carpeta); }
        return false;
    }

private:
    QString m_carpeta;
    int m_fd;
    Bloqueo m_bloqueo = Bloqueo::SinBloqueos;
};

// What the name holds: nothing, a file that may be read and changed in place (the
// user's own), one that is only replaced (a link, another account's: never read
// nor followed), or something neither written nor replaced (a pipe, a device, a
// folder), with why in error.
enum class EnElNombre { Nada, Propio, Reemplazable, Intocable };

EnElNombre queHay(const QString& ruta, QString* error)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) { return EnElNombre::Nada; }
    if (S_ISLNK(st.st_mode)) { return EnElNombre::Reemplazable; }
    if (!S_ISREG(st.st_mode)) {
        fallar(error, QStringLiteral("No se escribió el archivo %1: %2, no un archivo común.")
                          .arg(ruta, S_ISDIR(st.st_mode) ? QStringLiteral("es una carpeta") : *NoEsArchivoPropio(ruta, st)));
        return EnElNombre::Intocable;
    }
    return NoEsArchivoPropio(ruta, st) ? EnElNombre::Reemplazable : EnElNombre::Propio;
}

// A new file with the content, renamed over the name once it is on the disk.
bool escribirEntero(const QString& ruta, QByteArrayView contenido, QString* error)
{
    AnsiTextFile archivo;
    archivo.setDurable(true);
    if (!archivo.open(ruta)) { return fallar(error, archivo.errorString()); }
    archivo.writeBytes(contenido);
    return archivo.close() || fallar(error, archivo.errorString());
}

} // namespace

bool Escribir(const QString& ruta, QByteArrayView contenido, Escritura como, QString* error)
{
    if (const std::optional<QString> negado = sinEscritura(ruta, QStringLiteral("escribir el archivo"))) { return fallar(error, *negado); }
    const BloqueoCarpeta bloqueo(ruta);
    if (!bloqueo.permite(ruta, error)) { return false; }
    const EnElNombre hay = queHay(ruta, error);
    if (hay == EnElNombre::Intocable) { return false; }
    if (como == Escritura::Agregado && hay == EnElNombre::Propio) {
        // Appended where it stands: what another copy appended meanwhile stays.
        AnsiTextFile archivo;
        archivo.setDurable(true);
        if (!archivo.open(ruta, AnsiTextFile::Mode::Append)) { return fallar(error, archivo.errorString()); }
        archivo.writeBytes(contenido);
        return archivo.close() || fallar(error, archivo.errorString());
    }
    // A link or another account's file in its place is replaced, and what it held is not taken.
    return escribirEntero(ruta, contenido, error);
}

bool Modificar(const QString& ruta, const std::function<std::optional<QByteArray>(const QByteArray&)>& cambio, QString* error,
               const QString& intermedio)
{
    for (const QString& r : {ruta, intermedio}) {
        if (r.isEmpty()) { continue; }
        if (const std::optional<QString> negado = sinEscritura(r, QStringLiteral("escribir el archivo"))) { return fallar(error, *negado); }
    }
    const BloqueoCarpeta bloqueo(ruta);
    if (!bloqueo.permite(ruta, error)) { return false; }
    QByteArray presente;
    switch (queHay(ruta, error)) {
    case EnElNombre::Intocable: return false;
    case EnElNombre::Propio:
        if (std::optional<QByteArray> leido = leerTodo(ruta, error)) {
            presente = std::move(*leido);
        } else {
            return false;
        }
        break;
    case EnElNombre::Nada:
    case EnElNombre::Reemplazable: break;
    }
    const std::optional<QByteArray> cambiado = cambio(presente);
    if (!cambiado) {
        if (queHay(ruta, error) == EnElNombre::Propio && ::unlink(QFile::encodeName(ruta).constData()) != 0) {
            const int e = errno;
            return fallar(error, QStringLiteral("No se pudo quitar el archivo %1: %2").arg(ruta, MotivoSistema(e)));
        }
        SyncFolder(QFileInfo(ruta).absolutePath());
        return true;
    }
    const QByteArray& nuevo = *cambiado;
    if (intermedio.isEmpty()) { return escribirEntero(ruta, nuevo, error); }
    if (queHay(intermedio, error) == EnElNombre::Intocable || !escribirEntero(intermedio, nuevo, error)) { return false; }
    if (std::rename(QFile::encodeName(intermedio).constData(), QFile::encodeName(ruta).constData()) != 0) {
        const int e = errno;
        ::unlink(QFile::encodeName(intermedio).constData());
        return fallar(error, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, MotivoSistema(e)));
    }
    SyncFolder(QFileInfo(ruta).absolutePath());
    return true;
}

std::optional<QByteArray> Leer(const QString& ruta, QString* error) { return leerTodo(ruta, error); }

QString Usuario() { return revision().carpeta; }

QString Instalacion() { return actuales().instalacion; }

QString Programas() { return actuales().programas; }

std::optional<QString> Revisar()
{
    const Revision& r = revision();
    if (r.utilizable && r.apartados.isEmpty()) { return std::nullopt; }
    if (r.utilizable && r.abierta) {
        return QStringLiteral("En la carpeta de datos del programa %1 había archivos que no son del usuario %2 (puestos por otro "
                              "usuario o que llevan fuera de ella): el programa no los lee ni los escribe, y los apartó.\n\n- %3")
            .arg(r.carpeta, NombreUsuario(::geteuid()), r.apartados.join(QStringLiteral("\n- ")));
    }
    if (r.utilizable) {
        // No other account could write in the folder: what is the user's is not said to be another's.
        QString texto = QStringLiteral("En la carpeta de datos del programa %1 había lo que el programa no lee ni escribe allí: "
                                       "lo apartó sin cambiarlo.\n\n- %2")
                            .arg(r.carpeta, r.apartados.join(QStringLiteral("\n- ")));
        if (r.propios) {
            texto += QStringLiteral("\n\nLo apartado del usuario %1 (enlaces, archivos con más de un nombre) queda como estaba, "
                                    "con lo que señala; pero en su carpeta de datos el programa no sigue enlaces ni escribe en "
                                    "archivos con otro nombre. Para volver a usarlo, ponga en su lugar una copia propia (cp, "
                                    "no ln) con el nombre de antes; para tener los datos en otro disco, lleve allí toda la "
                                    "carpeta de datos (XDG_DATA_HOME).")
                         .arg(NombreUsuario(::geteuid()));
        }
        return texto;
    }
    return QStringLiteral("No se usa la carpeta de datos del programa %1: %2.\n\nEl programa lee los archivos de la instalación y no "
                          "guarda nada en esa carpeta (definiciones de consultas, imágenes, listas para FTP).")
        .arg(r.carpeta, r.motivo);
}

bool Utilizable() { return revision().utilizable; }

QStringList BuscarEnAmbas(const QString& ruta)
{
    QStringList archivos;
    if (ruta.trimmed().isEmpty()) { return archivos; }
    const std::optional<QString> compartida = enLaInstalacion(ruta, actuales());
    if (!compartida || Utilizable()) {
        if (const QString propia = enDisco(ruta); !propia.isEmpty() && confiable(propia)) { archivos << propia; }
    }
    if (compartida) {
        if (const QString instalada = enDisco(*compartida); !instalada.isEmpty()) { archivos << instalada; }
    }
    return archivos;
}

QString Buscar(const QString& ruta) { return BuscarEnAmbas(ruta).value(0); }

QString ParaLeer(const QString& ruta)
{
    const QString encontrada = Buscar(ruta);
    if (!encontrada.isEmpty()) { return encontrada; }
    const std::optional<QString> compartida = enLaInstalacion(ruta, actuales());
    return compartida && !Utilizable() ? *compartida : ruta;
}

QString ParaModificar(const QString& ruta, QString* error)
{
    const std::optional<QString> enInstalacion = enLaInstalacion(ruta, actuales());
    if (enInstalacion && !Utilizable()) { return ruta; }
    const QString propia = enDisco(ruta);
    if (!propia.isEmpty() && confiable(propia)) { return propia; }
    const QString compartida = enInstalacion ? enDisco(*enInstalacion) : QString();
    if (compartida.isEmpty()) { return ruta; }
    // The installation's copy is read-only: the user's is the user's to change.
    QString motivo;
    if (const int e = crear(QFileInfo(ruta).absolutePath())) {
        motivo = QStringLiteral("No se pudo crear la carpeta %1: %2").arg(QFileInfo(ruta).absolutePath(), MotivoSistema(e));
    } else {
        Copiar(compartida, ruta, &motivo);
    }
    if (!motivo.isEmpty()) {
        qWarning("Cannot copy %s to %s: %s", qPrintable(compartida), qPrintable(ruta), qPrintable(motivo));
        if (error) { *error = motivo; }
    }
    return ruta;
}

bool Copiar(const QString& origen, const QString& destino, QString* error)
{
    if (const std::optional<QString> negado = sinEscritura(destino, QStringLiteral("escribir el archivo"))) {
        return fallar(error, *negado);
    }
    const int fd = abrirParaLeer(origen, error);
    if (fd < 0) { return false; }
    QFile entrada;
    if (!entrada.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fallar(error, QStringLiteral("No se pudo leer el archivo %1: %2").arg(origen, entrada.errorString()));
    }
    // Onto itself (another spelling of its path) there is nothing to do.
    const QString mismo = QFileInfo(origen).canonicalFilePath();
    if (!mismo.isEmpty() && mismo == QFileInfo(destino).canonicalFilePath()) { return true; }
    const BloqueoCarpeta bloqueo(destino);
    if (!bloqueo.permite(destino, error)) { return false; }
    if (queHay(destino, error) == EnElNombre::Intocable) { return false; }
    AnsiTextFile salida;
    salida.setDurable(true);
    if (!salida.open(destino)) { return fallar(error, salida.errorString()); }
    constexpr qint64 kBloque = 64 * 1024;
    while (!entrada.atEnd() && salida.ok()) {
        const QByteArray datos = entrada.read(kBloque);
        if (datos.isEmpty() && entrada.error() != QFileDevice::NoError) {
            salida.discard();
            return fallar(error, QStringLiteral("No se pudo leer el archivo %1: %2").arg(origen, entrada.errorString()));
        }
        salida.writeBytes(datos);
    }
    return salida.close() || fallar(error, salida.errorString());
}

bool CrearCarpeta(const QString& carpeta, QString* error)
{
    if (const std::optional<QString> negado = sinEscritura(carpeta, QStringLiteral("crear la carpeta"))) { return fallar(error, *negado); }
    if (::mkdir(QFile::encodeName(carpeta).constData(), 0700) != 0) {
        const int e = errno;
        return fallar(error, QStringLiteral("No se pudo crear la carpeta %1: %2").arg(carpeta, MotivoSistema(e)));
    }
    return true;
}

bool Quitar(const QString& ruta)
{
    return !sinEscritura(ruta, QStringLiteral("quitar el archivo")) && ::unlink(QFile::encodeName(ruta).constData()) == 0;
}

void Fijar(const QString& carpeta)
{
    if (carpeta.isEmpty()) {
        fijadas().reset();
    } else {
        const QString una = sinBarraFinal(carpeta);
        fijadas() = Carpetas{una, una, una, QString()};
    }
    revisada().reset();
}

void Fijar(const QString& usuario, const QString& instalacion, const QString& programas)
{
    const QString propia = sinBarraFinal(usuario);
    // Checked as an installed program's folder, up to the folder that would hold $XDG_DATA_HOME (as a home).
    fijadas() = Carpetas{propia, sinBarraFinal(instalacion), sinBarraFinal(programas),
                         propia == sinBarraFinal(instalacion) ? QString() : padre(padre(propia))};
    revisada().reset();
}

} // namespace base::CarpetaPrograma
