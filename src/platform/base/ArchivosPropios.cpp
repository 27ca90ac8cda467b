#include "platform/base/ArchivosPropios.h"

#include "platform/base/FallaEscritura.h"

#include <QFile>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace base {

namespace {

const QString kApartado = QStringLiteral(".apartado");

} // namespace

QString NombreUsuario(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name && *pw->pw_name) { return QFile::decodeName(pw->pw_name); }
    return QString::number(uid);
}

std::optional<QString> OtrosPuedenCambiar(const struct stat& st)
{
    if (st.st_uid != ::geteuid()) {
        return QStringLiteral("es del usuario %1, no de %2").arg(NombreUsuario(st.st_uid), NombreUsuario(::geteuid()));
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return QStringLiteral("deja escribir en ella a otros usuarios (permisos %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    }
    return std::nullopt;
}

std::optional<QString> NoEsArchivoPropio(const QString& ruta, const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) { return QStringLiteral("es un enlace a %1").arg(QFile::symLinkTarget(ruta)); }
    if (S_ISFIFO(st.st_mode)) { return QStringLiteral("es una tubería con nombre"); }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) { return QStringLiteral("es un dispositivo"); }
    if (S_ISSOCK(st.st_mode)) { return QStringLiteral("es un socket"); }
    if (st.st_uid != ::geteuid()) {
        return QStringLiteral("es %1 del usuario %2, no de %3")
            .arg(S_ISDIR(st.st_mode) ? QStringLiteral("una carpeta") : QStringLiteral("un archivo"), NombreUsuario(st.st_uid),
                 NombreUsuario(::geteuid()));
    }
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) { return QStringLiteral("tiene otro nombre fuera de esta carpeta (un enlace duro)"); }
    if (!S_ISREG(st.st_mode)) { return QStringLiteral("no es un archivo"); }
    return std::nullopt;
}

std::optional<QString> Apartar(const QString& ruta, QString* error)
{
    // The folder is the user's alone: no one else can take the name between the look and the move.
    QString destino = ruta + kApartado;
    struct stat st {};
    for (int n = 2; ::lstat(QFile::encodeName(destino).constData(), &st) == 0; ++n) { destino = ruta + kApartado + QLatin1Char('-') + QString::number(n); }
    if (std::rename(QFile::encodeName(ruta).constData(), QFile::encodeName(destino).constData()) != 0) {
        const int e = errno;
        if (error) { *error = MotivoSistema(e); }
        return std::nullopt;
    }
    return destino;
}

bool EsApartado(const QString& nombre)
{
    static const QRegularExpression apartado(QStringLiteral(R"(\.apartado(-\d+)?$)"));
    return apartado.match(nombre).hasMatch();
}

} // namespace base
