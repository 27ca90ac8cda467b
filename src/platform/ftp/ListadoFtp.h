#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ftp {

// One entry of a remote folder as the server's listing gives it.
struct Entrada {
    QString nombre;
    bool carpeta = false;
    qint64 tamano = 0;
    QDateTime escritura;   // UTC; invalid when the listing gave no date
};

// One line of a LIST answer, in the Unix form ("-rw-r--r-- 1 u g 600 Mar 05 09:07 a.pdf")
// or the DOS form of Windows servers ("03-05-25  09:07AM  600 a.pdf"). Dates without
// a zone are taken as UTC, as the servers send them; a Unix date without a year is
// in the year that puts it no later than a day after ahoraUtc. A link gives its own
// name. Lines of neither form, and the entries "." and "..", give nothing. Only
// one line end (LF, CR LF or CR) is taken off: any other CR belongs to the name.
std::optional<Entrada> LeerLineaListado(const QString& linea, const QDateTime& ahoraUtc);
// Every entry of a LIST answer, in its order. Names are UTF-8, or Windows-1252 when
// the answer is not valid UTF-8. A line that does not begin as a listing line,
// after an entry, is the rest of that entry's name after a line break inside it
// (libcurl delivers a listing with each lone CR turned into LF): the name keeps
// the break, so it is never taken cut short at it, and callers refuse it. A
// link's name ends at its " -> ": a line after the target is never part of it.
QList<Entrada> LeerListado(const QByteArray& datos, const QDateTime& ahoraUtc);

// The absolute remote path that ruta names from the folder actual: "/" separates
// levels, "." and empty levels are dropped, ".." goes up (never above "/").
QString ResolverRuta(const QString& actual, const QString& ruta);
// The folder part and the last level of an absolute path ("/a/b.txt": "/a", "b.txt").
QString CarpetaDeRuta(const QString& absoluta);
QString NombreDeRuta(const QString& absoluta);

// Whether a listing name matches a pattern of '*' and '?' (letter case ignored);
// "*.*", "*" and the empty pattern match every name.
bool CoincidePatron(const QString& nombre, const QString& patron);

} // namespace ftp
