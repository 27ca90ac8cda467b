#include "platform/base/FallaEscritura.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace base {

bool FaltaLugar(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

QString TextoFallaEscritura(const QString& archivo, int error)
{
    const QString carpeta = QFileInfo(archivo).absolutePath();
    if (error == ENOSPC || error == EDQUOT) {
        return QStringLiteral("No se pudo escribir el archivo %1: no queda espacio en el disco de la carpeta %2.").arg(archivo, carpeta);
    }
    if (error == EFBIG) {
        return QStringLiteral("No se pudo escribir el archivo %1: superó el tamaño máximo que se permite a un archivo en la carpeta %2.")
            .arg(archivo, carpeta);
    }
    return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace base
