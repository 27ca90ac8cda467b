#include "platform/base/CarpetaPrograma.h"

#include "platform/base/AnsiTextFile.h"
#include "platform/base/FallaEscritura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base::CarpetaPrograma {

namespace {

struct Carpetas {
    QString usuario;
    QString instalacion;
    QString programas;
    // The first folder above the user's that the program does not answer for: the
    // home, or the folder that holds $XDG_DATA_HOME. Empty when the user's folder
    // is the program folder itself, taken as it is.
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
    c.usuario = sinBarraFinal(datos + QLatin1Char('/') + QCoreApplication::applicationName());
    c.tope = !home.isEmpty() && dentro(datos, home) ? home : padre(datos);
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

QString nombreUsuario(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name && *pw->pw_name) { return QFile::decodeName(pw->pw_name); }
    return QString::number(uid);
}

// What was settled about the user's folder.
struct Revision {
    QString carpeta;
    bool utilizable = true;
    QString motivo;   // why it is not used, to go after the folder's name
};

Revision noUtilizable(const QString& carpeta, const QString& motivo) { return Revision{carpeta, false, motivo}; }

Revision sinCrear(const QString& carpeta, int error)
{
    return noUtilizable(carpeta, QStringLiteral("no se pudo crear (%1)").arg(MotivoSistema(error)));
}

Revision deOtro(const QString& carpeta, const QString& nivel, uid_t duenio)
{
    const QString deQuien = QStringLiteral("es del usuario %1, no de %2").arg(nombreUsuario(duenio), nombreUsuario(::geteuid()));
    return noUtilizable(carpeta, nivel == carpeta ? deQuien : QStringLiteral("la carpeta %1, que la contiene, %2").arg(nivel, deQuien));
}

Revision revisar(const Carpetas& c)
{
    if (c.usuario.isEmpty()) { return Revision{}; }
    if (c.tope.isEmpty()) {
        // The program folder itself (the build tree, a folder set by hand): made when missing.
        if (const int error = crear(c.usuario)) {
            qWarning("Cannot make the folder %s: %s", qPrintable(c.usuario), std::strerror(error));
        }
        return Revision{c.usuario, true, QString()};
    }
    // The folder and the parents the program answers for, from the top.
    QStringList niveles;
    for (QString n = c.usuario; dentro(n, c.tope); n = padre(n)) { niveles.prepend(n); }
    if (niveles.isEmpty()) { niveles << c.usuario; }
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
        if (st.st_uid != ::geteuid()) { return deOtro(c.usuario, n, st.st_uid); }
    }
    // A link in the folder's place is taken only when it is the user's own too.
    const QByteArray nativa = QFile::encodeName(c.usuario);
    struct stat enlace {};
    if (::lstat(nativa.constData(), &enlace) == 0 && S_ISLNK(enlace.st_mode) && enlace.st_uid != ::geteuid()) {
        return deOtro(c.usuario, c.usuario, enlace.st_uid);
    }
    if ((st.st_mode & 077) != 0 && ::chmod(nativa.constData(), 0700) != 0) {
        const int error = errno;
        return noUtilizable(c.usuario, QStringLiteral("otros usuarios pueden entrar en ella y no se pudo cerrar (%1)").arg(MotivoSistema(error)));
    }
    return Revision{c.usuario, true, QString()};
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

// What the name holds now, read as any reader reads it; nothing when there is no
// such file, or it is a device or a pipe.
bool leerPresente(const QString& ruta, QByteArray& datos, QString* error)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return e == ENOENT || fallar(error, QStringLiteral("No se pudo leer el archivo %1 para agregarle: %2").arg(ruta, MotivoSistema(e)));
    }
    QFile presente;
    struct stat st {};
    const bool comun = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!comun || !presente.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return true;
    }
    datos = presente.readAll();
    if (presente.error() != QFileDevice::NoError) {
        return fallar(error, QStringLiteral("No se pudo leer el archivo %1 para agregarle: %2").arg(ruta, presente.errorString()));
    }
    return true;
}

} // namespace

QString Usuario() { return revision().carpeta; }

QString Instalacion() { return actuales().instalacion; }

QString Programas() { return actuales().programas; }

std::optional<QString> Revisar()
{
    const Revision& r = revision();
    if (r.utilizable) { return std::nullopt; }
    return QStringLiteral("No se usa la carpeta de datos del programa %1: %2.\n\nEl programa lee los archivos de la instalación y no "
                          "guarda nada en esa carpeta (definiciones de consultas, imágenes, listas para FTP).")
        .arg(r.carpeta, r.motivo);
}

bool Utilizable() { return revision().utilizable; }

QString Buscar(const QString& ruta)
{
    if (ruta.trimmed().isEmpty()) { return {}; }
    const std::optional<QString> compartida = enLaInstalacion(ruta, actuales());
    if (!compartida || Utilizable()) {
        if (const QString propia = enDisco(ruta); !propia.isEmpty()) { return propia; }
    }
    return compartida ? enDisco(*compartida) : QString();
}

QString ParaLeer(const QString& ruta)
{
    const QString encontrada = Buscar(ruta);
    if (!encontrada.isEmpty()) { return encontrada; }
    const std::optional<QString> compartida = enLaInstalacion(ruta, actuales());
    return compartida && !Utilizable() ? *compartida : ruta;
}

QString ParaModificar(const QString& ruta)
{
    const std::optional<QString> enInstalacion = enLaInstalacion(ruta, actuales());
    if (enInstalacion && !Utilizable()) { return ruta; }
    const QString propia = enDisco(ruta);
    if (!propia.isEmpty()) { return propia; }
    const QString compartida = enInstalacion ? enDisco(*enInstalacion) : QString();
    if (compartida.isEmpty()) { return ruta; }
    // The installation's copy is read-only: the user's is the user's to change.
    QString error;
    if (crear(QFileInfo(ruta).absolutePath()) != 0 || !Copiar(compartida, ruta, &error)) {
        qWarning("Cannot copy %s to %s: %s", qPrintable(compartida), qPrintable(ruta), qPrintable(error));
    }
    return ruta;
}

bool Escribir(const QString& ruta, QByteArrayView contenido, Escritura como, QString* error)
{
    if (const std::optional<QString> negado = sinEscritura(ruta, QStringLiteral("escribir el archivo"))) { return fallar(error, *negado); }
    QByteArray presente;
    if (como == Escritura::Agregado && !leerPresente(ruta, presente, error)) { return false; }
    AnsiTextFile archivo;
    if (!archivo.open(ruta)) { return fallar(error, archivo.errorString()); }
    archivo.writeBytes(presente);
    archivo.writeBytes(contenido);
    return archivo.close() || fallar(error, archivo.errorString());
}

bool Copiar(const QString& origen, const QString& destino, QString* error)
{
    if (const std::optional<QString> negado = sinEscritura(destino, QStringLiteral("escribir el archivo"))) {
        return fallar(error, *negado);
    }
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) {
        return fallar(error, QStringLiteral("No se pudo leer el archivo %1: %2").arg(origen, entrada.errorString()));
    }
    // Onto itself (another spelling of its path) there is nothing to do.
    const QString mismo = QFileInfo(origen).canonicalFilePath();
    if (!mismo.isEmpty() && mismo == QFileInfo(destino).canonicalFilePath()) { return true; }
    AnsiTextFile salida;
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
    // Checked as an installed program's folder, from the folder that would hold $XDG_DATA_HOME.
    fijadas() = Carpetas{propia, sinBarraFinal(instalacion), sinBarraFinal(programas),
                         propia == sinBarraFinal(instalacion) ? QString() : padre(padre(propia))};
    revisada().reset();
}

} // namespace base::CarpetaPrograma
