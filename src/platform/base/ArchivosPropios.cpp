/*
 * Judges from stat metadata whether accounts other than the effective user can change a folder or
 * stand behind an entry, and moves entries aside under a free name. The judging functions return
 * the reason as a Spanish phrase for a longer message, or nothing when there is no objection.
 * OtrosPuedenCambiar tests the owner first and leaves the mode bits and the group's accounts to
 * OtrosPuedenEscribir.
 */
#include "platform/base/ArchivosPropios.h"

#include "platform/base/FallaEscritura.h"

#include <QFile>
#include <QByteArrayList>
#include <QRegularExpression>
#include <QStringList>

#include <grp.h>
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

namespace {

// The accounts in the group other than the user and root (its members, and the
// accounts whose primary group it is), by name; whether it holds any account at
// all in conAlguna.
QStringList otrosDelGrupo(gid_t gid, const QByteArrayList& miembros, bool& conAlguna)
{
    const uid_t yo = ::geteuid();
    QStringList otros;
    conAlguna = false;
    // conAlguna is set before the filter, so a group holding only the user or root gives an empty
    // list with conAlguna true, which the caller accepts; an empty list with it false is refused.
    const auto contar = [&](uid_t uid, const char* nombre) {
        conAlguna = true;
        if (uid != yo && uid != 0 && !otros.contains(QFile::decodeName(nombre))) { otros << QFile::decodeName(nombre); }
    };
    for (const QByteArray& m : miembros) {
        const passwd* pw = ::getpwnam(m.constData());
        // A member no account answers to could be made at any time: another's.
        contar(pw ? pw->pw_uid : uid_t(-1), m.constData());
    }
    ::setpwent();
    // The group's member list need not name accounts that have it as their primary group, so the
    // whole account database is walked for them. An account found both ways is listed once.
    while (const passwd* pw = ::getpwent()) {
        if (pw->pw_gid == gid) { contar(pw->pw_uid, pw->pw_name); }
    }
    ::endpwent();
    return otros;
}

} // namespace

std::optional<QString> OtrosPuedenEscribir(const struct stat& st)
{
    // Four octal digits with the special bits kept: mode 0775 is shown as 0775, and 02775 as 2775.
    const QString permisos = QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if ((st.st_mode & S_IWOTH) != 0) { return QStringLiteral("deja escribir en ella a otros usuarios (permisos %1)").arg(permisos); }
    // Without the group write bit, as in 0755, who belongs to the group does not matter and no
    // account is looked up.
    if ((st.st_mode & S_IWGRP) == 0) { return std::nullopt; }
    // getgrgid's entry is overwritten by the look-ups that follow: copied first.
    const group* g = ::getgrgid(st.st_gid);
    if (!g) {
        return QStringLiteral("deja escribir en ella al grupo %1, que el sistema no conoce (permisos %2)").arg(st.st_gid).arg(permisos);
    }
    const QString nombre = QFile::decodeName(g->gr_name);
    QByteArrayList miembros;
    for (char** m = g->gr_mem; m && *m; ++m) { miembros << QByteArray(*m); }
    bool conAlguna = false;
    const QStringList otros = otrosDelGrupo(st.st_gid, miembros, conAlguna);
    if (!otros.isEmpty()) {
        return QStringLiteral("deja escribir en ella al grupo %1, que también tiene a %2 (permisos %3)")
            .arg(nombre, otros.join(QStringLiteral(", ")), permisos);
    }
    if (!conAlguna) {
        return QStringLiteral("deja escribir en ella al grupo %1, que no es de ningún usuario: escriben con él los programas de ese "
                              "grupo (permisos %2)")
            .arg(nombre, permisos);
    }
    return std::nullopt;
}

std::optional<QString> OtrosPuedenCambiar(const struct stat& st)
{
    if (st.st_uid != ::geteuid()) {
        return QStringLiteral("es del usuario %1, no de %2").arg(NombreUsuario(st.st_uid), NombreUsuario(::geteuid()));
    }
    return OtrosPuedenEscribir(st);
}

std::optional<QString> NoEsArchivoPropio(const QString& ruta, const struct stat& st)
{
    // The kind of entry is told before its owner, so another user's link is reported as a link.
    // This needs metadata from lstat, since stat would describe the link's target.
    if (S_ISLNK(st.st_mode)) { return QStringLiteral("es un enlace a %1").arg(QFile::symLinkTarget(ruta)); }
    if (S_ISFIFO(st.st_mode)) { return QStringLiteral("es una tubería con nombre"); }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) { return QStringLiteral("es un dispositivo"); }
    if (S_ISSOCK(st.st_mode)) { return QStringLiteral("es un socket"); }
    if (st.st_uid != ::geteuid()) {
        return QStringLiteral("es %1 del usuario %2, no de %3")
            .arg(S_ISDIR(st.st_mode) ? QStringLiteral("una carpeta") : QStringLiteral("un archivo"), NombreUsuario(st.st_uid),
                 NombreUsuario(::geteuid()));
    }
    if (S_ISREG(st.st_mode) && st.st_nlink == 2) { return QStringLiteral("es un archivo con dos nombres (un enlace duro)"); }
    if (S_ISREG(st.st_mode) && st.st_nlink > 2) { return QStringLiteral("es un archivo con %1 nombres (enlaces duros)").arg(st.st_nlink); }
    // Of the kinds not named above, a folder of the user's own ends here.
    if (!S_ISREG(st.st_mode)) { return QStringLiteral("no es un archivo"); }
    return std::nullopt;
}

std::optional<QString> Apartar(const QString& ruta, QString* error)
{
    // The folder is the user's alone: no one else can take the name between the look and the move.
    QString destino = ruta + kApartado;
    struct stat st {};
    // rename() would replace a file already under the new name, so a free one is sought: for
    // notas, notas.apartado, then notas.apartado-2, then -3. lstat also counts a link whose target
    // is gone as a taken name.
    for (int n = 2; ::lstat(QFile::encodeName(destino).constData(), &st) == 0; ++n) { destino = ruta + kApartado + QLatin1Char('-') + QString::number(n); }
    if (std::rename(QFile::encodeName(ruta).constData(), QFile::encodeName(destino).constData()) != 0) {
        // Kept at once, because later calls may change errno.
        const int e = errno;
        if (error) { *error = MotivoSistema(e); }
        return std::nullopt;
    }
    return destino;
}

bool EsApartado(const QString& nombre)
{
    // Anchored at the end only: notas.apartado and notas.apartado-2 match, notas.apartado- and
    // notas.apartado.txt do not.
    static const QRegularExpression apartado(QStringLiteral(R"(\.apartado(-\d+)?$)"));
    return apartado.match(nombre).hasMatch();
}

} // namespace base
