/*
 * Turns an amount given as text into Spanish words. ImporteEnLetras cuts the text at the regional
 * decimal separator, hands the whole part to NumeroEnLetras and adds the currency word and the
 * cents in digits. NumeroEnLetras reads the number as a Currency, splits it into four groups of
 * three digits and has palabrasGrupo word them from constant tables. NombrePropio stands apart and
 * changes the case of a finished text.
 */
#include "printing/ImporteEnLetras.h"

#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "suite/Instancias.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace printing {

namespace {

// The word tables, indexed by a digit (hundreds also by 10, "cien") or by the teens' two digits;
// an index without a word reads as the empty text.
struct PalabrasNumeros {
    std::array<const char*, 10> unidades{"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
    std::array<const char*, 10> decenas{"", "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta",
                                        "ochenta", "noventa"};
    std::array<const char*, 11> centenas{"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                         "seiscientos", "setecientos", "ochocientos", "novecientos", "cien"};
    // Stems that go straight before a unit, so the joining blanks are part of them: "dieci" +
    // "seis", "treinta y " + "cuatro". Index 0 is empty for 01 to 09.
    std::array<const char*, 10> decenasUnidas{"", "dieci", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ",
                                              "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
    std::array<const char*, 16> especiales{"", "", "", "", "", "", "", "", "", "", "", "once", "doce", "trece", "catorce",
                                           "quince"};
};

const PalabrasNumeros& CargarPalabrasNumeros()
{
    // Built on the first call and then shared; the reference stays valid until the program ends.
    static const PalabrasNumeros palabras;
    return palabras;
}

QString palabra(const char* p) { return QString::fromUtf8(p); }

// The words of one group of three digits ("000" to "999"), followed by a blank.
QString palabrasGrupo(const QString& grupo)
{
    // The group must have three digits: digitValue gives -1 for any other character, which would
    // index outside the tables.
    const PalabrasNumeros& p = CargarPalabrasNumeros();
    const int primera = grupo[0].digitValue();
    const int media = grupo[1].digitValue();
    const int ultima = grupo[2].digitValue();
    const int dos = media * 10 + ultima;
    QString u;
    QString t;
    // Round tens go first, so 10 is "diez" and 00 is empty; 11 to 15 have words of their own; the
    // rest join stem and unit, 21 as "veinti" + "un" and 07 as "" + "siete".
    if (ultima == 0) {
        t = palabra(p.decenas[static_cast<std::size_t>(dos / 10)]);
    } else if (dos >= 11 && dos <= 15) {
        t = palabra(p.especiales[static_cast<std::size_t>(dos)]);
    } else {
        u = palabra(p.unidades[static_cast<std::size_t>(ultima)]);
        t = palabra(p.decenasUnidas[static_cast<std::size_t>(media)]);
    }
    // 100 is "cien", but 101 is "ciento un": the short form needs both lower digits to be 0.
    const bool cien = primera == 1 && dos == 0;
    const QString h = palabra(p.centenas[static_cast<std::size_t>(cien ? 10 : primera)]) + QLatin1Char(' ');
    return h + t + u + QLatin1Char(' ');
}

} // namespace

QString NumeroEnLetras(const QString& numero)
{
    const base::Currency leido = suite::Utilidades().TextoAMoneda(numero);
    const bool negativo = leido.isNegative();
    const base::Currency x = leido.abs();
    if (x < base::Currency::fromUnits(1)) { return QStringLiteral("cero"); }
    const std::int64_t entero = x.raw() / base::Currency::Scale;
    // Four groups hold twelve digits at most; a longer number would not fit the slices below.
    if (entero > 999'999'999'999LL) { return (negativo ? QStringLiteral("-") : QString()) + QString::number(entero); }

    const QString digitos = QString::number(entero).rightJustified(12, QLatin1Char('0'));
    // Lowest group first: 1234567 becomes "000001234567" and the groups "567", "234", "001",
    // "000".
    const QString grupos[4] = {digitos.mid(9, 3), digitos.mid(6, 3), digitos.mid(3, 3), digitos.mid(0, 3)};
    int ultimoGrupo = 0;
    for (int g = 0; g < 4; ++g) {
        if (grupos[g] != QLatin1String("000")) { ultimoGrupo = g; }
    }
    QString texto;
    // The text grows from right to left, so a scale word goes in before the words of the group it
    // follows. "mil" depends on the next higher group, and g + 1 reaches 3 at most.
    for (int g = 0; g <= ultimoGrupo; ++g) {
        texto = palabrasGrupo(grupos[g]) + texto;
        if ((g == 0 || g == 2) && grupos[g + 1] != QLatin1String("000")) { texto = QStringLiteral(" mil ") + texto; }
        // Tested on the whole number, not on the millions group, which is "000" in 1,000,000,000
        // and still needs "millones". For 1,000,000 group 2 then adds a second "un", dropped
        // below.
        if (g == 1 && entero > 999'999) {
            texto = (entero > 1'999'999 ? QStringLiteral(" millones ") : QStringLiteral("un millón ")) + texto;
        }
    }
    // Empty groups and words leave runs of blanks; splitting and joining again reduces them to
    // one.
    QStringList palabras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "un mil" and "un un millón" at the start lose their first word; inside they stay.
    if (palabras.size() >= 2 && palabras[0] == QLatin1String("un")
        && (palabras[1] == QLatin1String("mil")
            || (palabras.size() >= 3 && palabras[1] == QLatin1String("un") && palabras[2] == QStringLiteral("millón")))) {
        palabras.removeFirst();
    }
    texto = palabras.join(QLatin1Char(' '));
    if (negativo) { texto = QStringLiteral("menos ") + texto; }
    return texto.trimmed();
}

QString ImporteEnLetras(const QString& importe, std::optional<int> ancho, const QString& moneda, const QString& centavos)
{
    Q_UNUSED(centavos);
    const QString parteMoneda =
        base::Trim(moneda).isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + base::Trim(moneda) + QLatin1Char(' ');
    // The separator is found by formatting a sample number and looking for a comma in it.
    const QString separador = base::Format(25.5, QStringLiteral("#.#")).contains(QLatin1Char(','))
        ? QStringLiteral(",")
        : QStringLiteral(".");
    QString texto = importe;
    texto.remove(QLatin1Char(' '));
    const qsizetype posicion = texto.indexOf(separador, 0, Qt::CaseInsensitive);
    // Without ancho the line passes unchanged; a negative width counts as 0.
    auto ajustar = [&ancho](const QString& linea) {
        return ancho ? linea.left(std::max(*ancho, 0)).leftJustified(std::max(*ancho, 0), QLatin1Char(' ')) : linea;
    };
    if (posicion < 0) {
        return ajustar(base::RTrim(NumeroEnLetras(texto) + parteMoneda)) + QStringLiteral(" con 00/100");
    }
    const QString entero = texto.left(posicion);
    // "1234,5" gives "50", "1234,567" gives "56", and a separator with nothing after it gives
    // "00".
    const QString cc = texto.mid(posicion + 1).left(2).leftJustified(2, QLatin1Char('0'));
    QString linea;
    if (base::Val(cc) >= 1) {
        linea = base::RTrim(NumeroEnLetras(entero) + parteMoneda + QStringLiteral("con ") + cc + QStringLiteral("/100"));
    } else {
        linea = base::RTrim(NumeroEnLetras(entero) + parteMoneda);
    }
    return ajustar(linea);
}

QString NombrePropio(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    bool inicio = true;
    for (const QChar c : texto) {
        // Blanks are copied as they are, and nothing else starts a word: "ana-luz" becomes
        // "Ana-luz".
        if (c.isSpace() || c == QChar()) {
            r += c;
            inicio = true;
            continue;
        }
        r += inicio ? c.toUpper() : c.toLower();
        inicio = false;
    }
    return r;
}

} // namespace printing
