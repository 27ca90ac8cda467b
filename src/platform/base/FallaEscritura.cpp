/*
 * Writes whole buffers to a file descriptor and puts system error numbers into Spanish for the
 * user. The texts take the number as an argument and do not read errno, so a caller must save it
 * before another call changes it.
 */
#include "platform/base/FallaEscritura.h"

#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {

bool FaltaLugar(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Codes without a phrase here fall back to the system's own text.
QString MotivoSistema(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("permiso denegado");
    case ENOENT: return QStringLiteral("no existe el archivo o la carpeta");
    case ENOTDIR: return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR: return QStringLiteral("es una carpeta");
    case ENAMETOOLONG: return QStringLiteral("el nombre es demasiado largo");
    case ELOOP: return QStringLiteral("la ruta tiene demasiados enlaces simbólicos");
    case EROFS: return QStringLiteral("el disco solo permite leer");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("no queda espacio en el disco");
    case EFBIG: return QStringLiteral("el archivo superó el tamaño máximo permitido");
    case EIO: return QStringLiteral("error de lectura o escritura en el disco");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString TextoFallaEscritura(const QString& archivo, int error)
{
    // A relative name is resolved against the current directory, so the message names a full
    // folder.
    const QString carpeta = QFileInfo(archivo).absolutePath();
    if (error == ENOSPC || error == EDQUOT) {
        return QStringLiteral("No se pudo escribir el archivo %1: no queda espacio en el disco de la carpeta %2.").arg(archivo, carpeta);
    }
    // Kept apart from a full disk: the limit is on the size of one file.
    if (error == EFBIG) {
        return QStringLiteral("No se pudo escribir el archivo %1: superó el tamaño máximo que se permite a un archivo en la carpeta %2.")
            .arg(archivo, carpeta);
    }
    return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, MotivoSistema(error));
}

// On false errno holds the reason, and part of the data may already be written.
bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) { continue; }
            return false;
        }
        if (n == 0) {
            // A write of zero bytes sets no errno; EIO gives the caller a reason and ends the
            // loop.
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace base
