#pragma once

#include "platform/base/AnsiTextFile.h"

namespace pages {

// The file of an HTML page, the one way pages are written: Windows-1252 with CR
// LF line ends, and a character the code page lacks written as its numeric
// character reference, so the page shows it as stored. Text given to it is HTML
// already (escaped where it comes from the database).
class ArchivoPagina : public base::AnsiTextFile {
public:
    ArchivoPagina() { setMissing(base::Cp1252::Missing::HtmlReference); }
    explicit ArchivoPagina(const QString& ruta) : ArchivoPagina() { open(ruta); }
};

} // namespace pages
