#pragma once

#include <QString>

namespace sending {

// The folder of the mail side's temporary files: the user's private temporary
// folder (suite::Sistema().CarpetaTemporal()), ending in '/'.
QString CarpetaTemporalCorreo();

// The addresses, joined by ";", of the contacts of the account that take mail
// (mailPGCB set, an address given) and that the voucher type admits: the
// payment and collection types by mailPGCB, "OT" by MAILOT, "OC" by MAILOC,
// any other type every such contact; letter case of the type ignored.
// Duplicates stay. None: the account's own list (ma_cuentasadic). A final ";"
// goes, with the blanks around the list. Throws RuntimeError when a read fails.
QString ObtenerMailsContactos(const QString& TC, const QString& Cuenta);

// Writes the footer page "PiePag.htm" with the company name (setting NOMBRE,
// escaped for the page) into the mail temporary folder and puts its path in
// Ruta. A failing step goes to the error dialog (Retry, Ignore, Abort; Abort
// leaves Ruta as it was).
void CrearPiePagina(QString& Ruta);

// A path in the mail temporary folder: NombreArchivo (the time as hhmmss when
// empty) and Extension, which gets a leading "." when it has none. A file
// already there is deleted. A failing step is passed over.
QString RutaArchivoTemporal(const QString& NombreArchivo, QString& Extension);

// The text as a page: every carriage return becomes "<BR>" (in Texto too) and
// the text goes between "<HTML><BODY>" and "</BODY></HTML>". A text that is a
// whole page ("<HTML" first: the windows that mail a page put it there) is taken
// as HTML; any other text is escaped first ("&", "<", ">", '"').
QString TextoAHtml(QString& Texto);

// A colour number (decimal text, red in the lowest byte) as "#RRGGBB"; the
// low 24 bits of the 32-bit number. Raises RuntimeError for a text that is no
// whole number.
QString ColorAHtml(const QString& Color);

} // namespace sending
