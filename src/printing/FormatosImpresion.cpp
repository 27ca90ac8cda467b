/*
 * Converts values to the text forms that printing and export need: minutes as hours, stored paths
 * as full paths, numbers as fixed-width digits, and plain text as rich text or as the inside of a
 * quoted formula literal. The functions are independent of one another and keep no state; paths
 * and numbers also depend on the program's folder and the session's decimal separator.
 */
#include "printing/FormatosImpresion.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Vb.h"
#include "platform/report/RtfText.h"
#include "startup/AyudasComunes.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QRegularExpression>

#include <cmath>

namespace printing {

QString FormatoHoras(const QVariant& minutos, const QString& separadorHora, bool forzarDosPuntos, long* horas, long* resto)
{
    QString separador = separadorHora;
    if (forzarDosPuntos || base::Trim(separador).isEmpty()) { separador = QStringLiteral(":"); }
    const double valor = minutos.isNull() || !minutos.isValid() ? 0.0 : suite::Utilidades().TextoAMoneda(minutos).toDouble();
    // With any separator but a point the result is hours and minutes: 135 gives "02:15". Only this
    // branch fills horas and resto.
    if (separador.compare(QLatin1String("."), Qt::CaseInsensitive) != 0) {
        const long total = static_cast<long>(base::RoundHalfEven(valor));
        const long h = total / 60;
        const long m = total % 60;
        if (horas) { *horas = h; }
        if (resto) { *resto = m; }
        return base::Format(double(h), QStringLiteral("#####00")) + separador + base::Format(double(m), QStringLiteral("#####00"));
    }
    // With a point the result is decimal hours, so 90 minutes give "1.50"; a decimal comma is
    // turned into a point.
    return suite::Utilidades().Reemplazar(base::Format(valor / 60.0, QStringLiteral("#####.00")), QStringLiteral(","),
                                          QStringLiteral("."));
}

QString RutaCompleta(const QString& ruta)
{
    // Two characters or fewer, such as a bare "C:", give an empty path. This also makes reading
    // ruta[1] below valid.
    if (ruta.size() <= 2) { return {}; }
    const bool absoluta = ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1Char('/'))
        || ruta[1] == QLatin1Char(':');
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype punto = ruta.indexOf(QLatin1Char('.'));
    // The text alone decides, not the disk: without a dot, or with the first one at the very
    // start, the path is a folder and ends in a slash.
    const bool carpeta = punto <= 0;
    const QString programa = suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma());
    if (carpeta) { return suite::Utilidades().RutaConBarra(absoluta ? r : programa + r); }
    return absoluta ? r : base::CarpetaPrograma::ParaLeer(programa + r);
}

bool TieneApostrofe(const QString& texto) { return texto.contains(QLatin1Char('\'')); }

QString FormatearNroAS400(const QString& numero, int enteros, int decimales)
{
    const QString separador = startup::SeparadorDecimal();
    const QString mascara(std::max(enteros, 0), QLatin1Char('0'));
    const qsizetype posicion = numero.indexOf(separador);
    const QString parteEntera = posicion < 0 ? numero : numero.left(posicion);
    QString decimal;
    if (posicion < 0) {
        decimal = QString(std::max(decimales, 0), QLatin1Char('0'));
    } else {
        decimal = numero.mid(posicion + 1);
        // Extra decimals are cut, not rounded, and missing ones are filled with zeros: for two
        // places "239" becomes "23" and "5" becomes "50".
        if (base::Trim(decimal).size() >= decimales) {
            decimal = decimal.left(std::max(decimales, 0));
        } else {
            decimal = decimal.leftJustified(decimales, QLatin1Char('0'));
        }
    }
    // The sign goes in front of the padded digits, also for a whole part of zero ("-0,5").
    const bool negativo = base::Trim(parteEntera).startsWith(QLatin1Char('-'))
        && (base::Val(parteEntera) != 0 || decimal.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    const QString entero = base::Format(std::fabs(std::trunc(base::Val(parteEntera))), mascara);
    // The separator is left out: "12,5" with 6 and 2 places and a decimal comma gives "00001250",
    // and the reader must know the number of decimals.
    return (negativo ? QStringLiteral("-") : QString()) + entero + base::Trim(decimal);
}

QString TextoRTF(const QString& texto)
{
    // Text that is already rich text is returned untouched, since escaping its braces and
    // backslashes would print its codes.
    if (report::isRtf(QStringView(texto).trimmed())) { return texto; }
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += QLatin1Char('\\');
            r += c;
        } else if (u == u'\r' || u == u'\n') {
            // A line break typed in the text: the source's own line breaks are no text in rich text.
            if (u == u'\r' && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) { ++i; }
            r += QStringLiteral("\\line ");
        } else if (u > 127) {
            // RTF takes a signed 16-bit number here, so units above 32767 come out negative:
            // U+FFFD is written as -3. The question mark is what a reader without Unicode shows. A
            // character outside the basic plane is written as its two surrogates.
            r += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        } else {
            r += c;
        }
    }
    return r;
}

QString TextoFormula(const QString& texto)
{
    QString r = texto;
    // Doubled, an apostrophe does not end the single-quoted literal the text is placed in:
    // "D'Angelo" becomes "D''Angelo".
    return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace printing
