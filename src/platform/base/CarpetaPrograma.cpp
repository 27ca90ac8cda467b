#include "platform/base/CarpetaPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace base::CarpetaPrograma {

namespace {

struct Carpetas {
    QString usuario;
    QString instalacion;
    QString programas;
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
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (usuario.isEmpty()) {
        qWarning("No user data folder (is HOME set?): the program's files cannot be written.");
    } else {
        c.usuario = sinBarraFinal(usuario);
    }
    return c;
}

// Makes each missing level with mode 0700, as the desktop's rules ask of the
// user's data folders.
bool crear(const QString& carpeta)
{
    if (carpeta.isEmpty() || QFileInfo(carpeta).isDir()) { return true; }
    const QString padre = QFileInfo(carpeta).path();
    if (padre != carpeta && !crear(padre)) { return false; }
    return ::mkdir(QFile::encodeName(carpeta).constData(), 0700) == 0 || errno == EEXIST;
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

} // namespace

QString Usuario()
{
    const QString carpeta = actuales().usuario;
    static QString hecha;
    if (carpeta != hecha) {
        if (crear(carpeta)) {
            hecha = carpeta;
        } else {
            qWarning("Cannot make the folder %s: %s", qPrintable(carpeta), std::strerror(errno));
        }
    }
    return carpeta;
}

QString Instalacion() { return actuales().instalacion; }

QString Programas() { return actuales().programas; }

QString Buscar(const QString& ruta)
{
    const QString propia = enDisco(ruta);
    if (!propia.isEmpty() || ruta.trimmed().isEmpty()) { return propia; }
    const std::optional<QString> compartida = enLaInstalacion(ruta, actuales());
    return compartida ? enDisco(*compartida) : QString();
}

QString ParaLeer(const QString& ruta)
{
    const QString encontrada = Buscar(ruta);
    return encontrada.isEmpty() ? ruta : encontrada;
}

QString ParaModificar(const QString& ruta)
{
    const QString propia = enDisco(ruta);
    if (!propia.isEmpty()) { return propia; }
    const std::optional<QString> enInstalacion = enLaInstalacion(ruta, actuales());
    const QString compartida = enInstalacion ? enDisco(*enInstalacion) : QString();
    if (compartida.isEmpty()) { return ruta; }
    Usuario();
    // The installation's copy is read-only: the user's is the user's to change.
    if (!crear(QFileInfo(ruta).absolutePath()) || !QFile::copy(compartida, ruta)
        || !QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning("Cannot copy %s to %s", qPrintable(compartida), qPrintable(ruta));
    }
    return ruta;
}

void Fijar(const QString& carpeta)
{
    if (carpeta.isEmpty()) {
        fijadas().reset();
    } else {
        Fijar(carpeta, carpeta, carpeta);
    }
}

void Fijar(const QString& usuario, const QString& instalacion, const QString& programas)
{
    fijadas() = Carpetas{sinBarraFinal(usuario), sinBarraFinal(instalacion), sinBarraFinal(programas)};
}

} // namespace base::CarpetaPrograma
