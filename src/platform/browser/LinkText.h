#pragma once

#include <QString>
#include <QUrl>

namespace browser {

// The text of a clicked link as the page wrote it in its HREF. The engine hands
// over the link resolved against the page, "file:///tmp/x/_TC_FC_SUCURSAL_0001...",
// with the path percent-encoded; this gives back what follows the page's folder
// (no separator in front), with the escapes decoded, so readers cut their marker
// words from the link alone and a folder whose name holds a marker cannot be
// mistaken for a link. A URL outside the page's folder comes back whole, decoded.
// Readers of the "\WORD_" forms put the separator back themselves.
QString linkText(const QUrl& link, const QUrl& page);

// %XX escapes to bytes, read as UTF-8 when they form valid UTF-8 and as
// Windows-1252 otherwise; a '%' not followed by two hex digits stays as it is.
QString decodePercent(QStringView text);

} // namespace browser
