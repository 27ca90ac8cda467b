// lupario-protegerclave --nueva-clave FILE   writes a new random key file (mode 0640)
// lupario-protegerclave FILE                 reads a password from standard input (one
//                                            line) and prints its protected form for
//                                            the settings table, made with the key in FILE
// Its messages are Spanish, as its manual page.
#include "platform/base/FallaEscritura.h"
#include "platform/secrets/ValorProtegido.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// As the manual page says it.
int uso()
{
    std::fputs("uso: lupario-protegerclave --nueva-clave archivo\n"
               "     lupario-protegerclave archivo < contraseña\n"
               "Con --nueva-clave escribe una clave nueva al azar en archivo; con un archivo de\n"
               "clave, escribe la forma protegida de la contraseña que lee de la entrada\n"
               "estándar, la que se guarda en la tabla de configuración.\n",
               stderr);
    return 2;
}

// The missing folders of the path, as "mkdir -p" makes them.
bool crearCarpetas(const QByteArray& carpeta)
{
    for (qsizetype fin = carpeta.indexOf('/', 1); ; fin = carpeta.indexOf('/', fin + 1)) {
        const QByteArray parte = fin < 0 ? carpeta : carpeta.left(fin);
        if (::mkdir(parte.constData(), 0755) != 0 && errno != EEXIST) { return false; }
        if (fin < 0) { break; }
    }
    struct stat st {};
    if (::stat(carpeta.constData(), &st) != 0) { return false; }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--nueva-clave")) {
        if (QFileInfo::exists(args[1])) {
            std::fprintf(stderr, "lupario-protegerclave: %s ya existe: los valores guardados con la clave anterior no se podrían leer\n",
                         qPrintable(args[1]));
            return 1;
        }
        // The system's reason, in the user's language as every other program's,
        // not Qt's English one.
        const QByteArray ruta = QFile::encodeName(args[1]);
        const QByteArray texto = secrets::ClaveEnTexto(secrets::NuevaClave()).toLatin1() + "\n";
        const QString carpeta = QFileInfo(args[1]).absolutePath();
        int error = 0;
        // The manual's example names a folder a new installation does not have yet.
        if (!QFileInfo::exists(carpeta) && !crearCarpetas(QFile::encodeName(carpeta))) { error = errno; }
        int fd = -1;
        if (error == 0) {
            fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
            if (fd < 0) { error = errno; }
        }
        if (fd >= 0) {
            // Readable by the group the program's users share, whatever the umask.
            const bool escrita = ::fchmod(fd, 0640) == 0 && base::writeAll(fd, texto.constData(), texto.size()) && ::fsync(fd) == 0;
            if (!escrita) { error = errno; }
            if (::close(fd) != 0 && error == 0) { error = errno; }
            if (error != 0) { ::unlink(ruta.constData()); }
        }
        if (error != 0) {
            std::fprintf(stderr, "lupario-protegerclave: no se puede escribir %s: %s\n", ruta.constData(), std::strerror(error));
            return 1;
        }
        return 0;
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) { return uso(); }
    QString error;
    const auto clave = secrets::LeerArchivoClave(args[0], &error);
    if (!clave) {
        std::fprintf(stderr, "lupario-protegerclave: %s\n", qPrintable(error));
        return 1;
    }
    QTextStream entrada(stdin);
    const QString secreto = entrada.readLine();
    std::printf("%s\n", qPrintable(secrets::Proteger(secreto, *clave)));
    return 0;
}
