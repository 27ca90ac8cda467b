#pragma once

// Small formats of the print data: hours from minutes, a full path from a configured one, the
// fixed-width digits of the electronic-invoice QR, and the escapes of the texts that the report
// forms read as rich text or as formulas.

#include <QString>
#include <QVariant>

namespace printing {

// Minutes as hours. separadorHora is the setting "SeparadorHora"; blank (or forzarDosPuntos)
// means ":". With any separator but ".", whole hours and the remaining minutes with at least
// two digits each ("02:15", "100:00"), also handed back in horas and resto; with ".", the hours
// with two decimals and a point, no leading zero (".50", "1.67").
QString FormatoHoras(const QVariant& minutos, const QString& separadorHora, bool forzarDosPuntos = false,
                     long* horas = nullptr, long* resto = nullptr);

// A configured path made whole: two characters or fewer give the empty text; a path that
// starts with "/", "\\" or has ":" second is absolute, any other is taken from the program
// folder; a name without a dot (or with the dot first) is a folder and ends in a separator.
// Backslashes become the platform's separator.
QString RutaCompleta(const QString& ruta);

bool TieneApostrofe(const QString& texto);

// A number text as fixed-width digits: the whole part with at least enteros digits (a minus
// sign in front, never cut), then exactly decimales digits cut (not rounded) from the text
// after the regional decimal separator, or filled with zeros. "1234,5", 13, 2 gives
// "000000000123450".
QString FormatearNroAS400(const QString& numero, int enteros, int decimales);

// A text inside a rich-text group, so that it shows as typed: backslashes and braces escaped,
// line breaks (CR LF, LF or CR) as \line, characters beyond ASCII as \uN? escapes. A text that
// is rich text itself goes in as it is, a group of its own.
QString TextoRTF(const QString& texto);

// A value between the apostrophes of a report formula ("Prm_X = '...'"): apostrophes doubled.
QString TextoFormula(const QString& texto);

} // namespace printing
