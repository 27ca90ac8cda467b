/*
 * Keeps one in-process map from absolute path to content digest. Registering stores or drops an
 * entry, and the check hashes the file again and compares, so a file must be registered after it
 * is written.
 */
#include "detail/PaginasPropias.h"

#include "platform/base/AnsiTextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace detail::PaginasPropias {

namespace {

QHash<QString, QByteArray>& registro()
{
    static QHash<QString, QByteArray> r;
    return r;
}

QString clave(const QString& ruta) { return QFileInfo(ruta).absoluteFilePath(); }

// Gives no digest when the file can't be opened or read, which is different from the digest of an
// empty file.
std::optional<QByteArray> resumen(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) { return std::nullopt; }
    QCryptographicHash h(base::AnsiTextFile::DigestAlgorithm);
    if (!h.addData(&f)) { return std::nullopt; }
    return h.result();
}

} // namespace

void Registrar(const QString& ruta)
{
    if (const auto r = resumen(ruta)) {
        registro().insert(clave(ruta), *r);
    } else {
        registro().remove(clave(ruta));
    }
}

void Registrar(const QString& ruta, const QByteArray& resumen)
{
    if (resumen.isEmpty()) {
        registro().remove(clave(ruta));
    } else {
        registro().insert(clave(ruta), resumen);
    }
}

bool EsPropia(const QString& ruta)
{
    const auto it = registro().constFind(clave(ruta));
    if (it == registro().constEnd()) { return false; }
    // Hashed from disk at this moment: a file deleted or edited since gives false.
    const auto r = resumen(ruta);
    return r && *r == it.value();
}

void Olvidar() { registro().clear(); }

} // namespace detail::PaginasPropias
