#pragma once

#include <QString>

namespace detail {

// The page files this program has written in this run, each with the digest of
// what it wrote, so that a window that shows a page file by name shows it only
// when it is still ours, unchanged. UI thread only.
namespace PaginasPropias {

// Records the file as it now stands; a later write replaces the record.
void Registrar(const QString& ruta);
// The same with the digest of what was written (AnsiTextFile::digest()); an
// empty one forgets the file.
void Registrar(const QString& ruta, const QByteArray& resumen);
// Whether the file is one this program wrote and nobody has changed since.
bool EsPropia(const QString& ruta);
// Forgets every record (tests).
void Olvidar();

} // namespace PaginasPropias

} // namespace detail
