/*
 * Converts and formats values for the program's windows, and also picks dates, places forms and
 * shows errors. LeerNumero is the centre of number reading: it turns typed text into a plain form
 * with '.' as the decimal point, and TextoAMoneda, TextoAEntero and EsNumero build on it.
 * ConvertirTexto takes its amount from TextoAMoneda and passes the whole part to the word helpers,
 * which split it into millions, thousands and hundreds. The methods keep no state between calls,
 * but reading numbers and dates depends on the current regional settings.
 */
#include "suite/FuncionesComunes.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/DialogoFecha.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace suite {

namespace {

// Accepts ASCII digits only; QChar::isDigit would also let through the digits of other scripts.
bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "1.234.567": a first group of one to three digits, then groups of exactly three.
bool agrupacionValida(const QString& entera, QChar mil)
{
    const QStringList grupos = entera.split(mil);
    // Text without a separator is one group of any length, so "1234567" passes, and so does an
    // empty whole part as in ",5".
    if (grupos.size() == 1) { return true; }
    if (grupos.first().isEmpty() || grupos.first().size() > 3) { return false; }
    for (qsizetype i = 1; i < grupos.size(); ++i) {
        if (grupos.at(i).size() != 3) { return false; }
    }
    return true;
}

// Tells values that already are numbers from those that must be read as text; these skip
// LeerNumero, so the regional separators cannot affect them.
bool esNumeroNativo(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        // Currency is a registered custom type without a fixed id, so it cannot be a case label
        // above.
        return v.metaType() == QMetaType::fromType<base::Currency>();
    }
}

// Words of 1..999; apocopado gives "UN"/"VEINTIÚN" before MIL or MILLONES.
QString menorQueMil(int n, bool apocopado)
{
    static const char* const unidades[] = {
        "", "UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE",
        "DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISÉIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE",
        "VEINTE", "VEINTIUNO", "VEINTIDÓS", "VEINTITRÉS", "VEINTICUATRO", "VEINTICINCO", "VEINTISÉIS",
        "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
    static const char* const decenas[] = {"", "", "", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA",
                                          "OCHENTA", "NOVENTA"};
    static const char* const centenas[] = {"", "CIENTO", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                           "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
    QStringList partes;
    const int c = n / 100;
    const int r = n % 100;
    // Exactly 100 is CIEN, while 101 is CIENTO UNO.
    if (c > 0) { partes << ((n == 100) ? QStringLiteral("CIEN") : QString::fromUtf8(centenas[c])); }
    if (r > 0) {
        QString t;
        // The numbers below 30 are single words from the table; from 30 on, tens and units are
        // joined with Y, as in TREINTA Y UNO.
        if (r < 30) {
            t = QString::fromUtf8(unidades[r]);
            if (apocopado && r == 1) { t = QStringLiteral("UN"); }
            if (apocopado && r == 21) { t = QStringLiteral("VEINTIÚN"); }
        } else {
            t = QString::fromUtf8(decenas[r / 10]);
            if (r % 10 > 0) {
                t += QStringLiteral(" Y ") + ((apocopado && r % 10 == 1) ? QStringLiteral("UN") : QString::fromUtf8(unidades[r % 10]));
            }
        }
        partes << t;
    }
    return partes.join(QLatin1Char(' '));
}

// Words of 1..999999.
QString menorQueMillon(qint64 n, bool apocopado)
{
    QStringList partes;
    const int miles = int(n / 1000);
    const int resto = int(n % 1000);
    // One thousand is plain MIL, without UN before it. The count of thousands takes the short
    // form: 21000 gives VEINTIÚN MIL.
    if (miles == 1) { partes << QStringLiteral("MIL"); }
    else if (miles > 1) { partes << menorQueMil(miles, true) + QStringLiteral(" MIL"); }
    if (resto > 0) { partes << menorQueMil(resto, apocopado); }
    return partes.join(QLatin1Char(' '));
}

// Words of a whole number, which must not be negative and must stay below a million billones, the
// limit of menorQueMillon. For 1021001 the parts are millones 1 and resto 21001, giving UN MILLÓN
// VEINTIÚN MIL UNO.
QString enLetras(qint64 n)
{
    if (n == 0) { return QStringLiteral("CERO"); }
    // A Spanish billón is a million millions, hence the split in steps of 1000000.
    const qint64 billon = 1000000LL * 1000000LL;
    QStringList partes;
    const qint64 billones = n / billon;
    const qint64 millones = (n / 1000000) % 1000000;
    const qint64 resto = n % 1000000;
    if (billones == 1) { partes << QStringLiteral("UN BILLÓN"); }
    else if (billones > 1) { partes << menorQueMillon(billones, true) + QStringLiteral(" BILLONES"); }
    if (millones == 1) { partes << QStringLiteral("UN MILLÓN"); }
    else if (millones > 1) { partes << menorQueMillon(millones, true) + QStringLiteral(" MILLONES"); }
    if (resto > 0) { partes << menorQueMillon(resto, false); }
    return partes.join(QLatin1Char(' '));
}

// Marks text written by Codificar, so that Decodificar can tell it from plain text. Changing it
// would leave values already encoded unread.
const QString kPrefijoCodificado = QStringLiteral("B64:");

} // namespace

// Reads a number typed with the regional separators and returns it with '.' as the decimal point,
// without grouping or superfluous zeros; nullopt when it is no number. With ',' for decimals and
// '.' for thousands, "(1.234,50)" becomes "-1234.5".
std::optional<QString> LeerNumero(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativo = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // Each minus mark flips the sign, so "(-5)" reads as 5. The currency sign is looked for after
    // the leading sign: "-$5" is accepted and "$-5" is not.
    if (t.startsWith(QLatin1Char('-'))) { negativo = !negativo; t = t.mid(1).trimmed(); }
    else if (t.startsWith(QLatin1Char('+'))) { t = t.mid(1).trimmed(); }
    if (t.startsWith(QLatin1Char('$'))) { t = t.mid(1).trimmed(); }
    if (t.endsWith(QLatin1Char('-'))) { negativo = !negativo; t.chop(1); t = t.trimmed(); }
    if (t.isEmpty()) { return std::nullopt; }

    const QChar dec = base::Regional::current().decimalSeparator;
    const QChar mil = base::Regional::current().thousandsSeparator;
    // From here only digits and the two separators may remain, which rules out inner spaces and
    // exponents such as "1e5".
    for (const QChar c : t) {
        if (!esDigito(c) && c != dec && c != mil) { return std::nullopt; }
    }
    QString entera;
    QString fraccion;
    const qsizetype posDecimal = t.indexOf(dec);
    if (posDecimal >= 0) {
        if (t.indexOf(dec, posDecimal + 1) >= 0) { return std::nullopt; }
        entera = t.left(posDecimal);
        fraccion = t.mid(posDecimal + 1);
        // Thousands separators are accepted only before the decimal one, and only in valid groups.
        if (fraccion.contains(mil) || !agrupacionValida(entera, mil)) { return std::nullopt; }
        entera.remove(mil);
    } else if (t.contains(mil)) {
        // Grouping is tried first: with '.' for thousands, "1.234" is 1234, while "1.23" cannot be
        // a group and becomes 1.23.
        if (agrupacionValida(t, mil)) {
            entera = t;
            entera.remove(mil);
        } else if (t.count(mil) == 1) {
            // "1234.56" or "1.5": a number written with the other separator as decimal point.
            const qsizetype p = t.indexOf(mil);
            entera = t.left(p);
            fraccion = t.mid(p + 1);
        } else {
            return std::nullopt;
        }
    } else {
        entera = t;
    }
    // Catches a lone separator, which passes the character check but has no digits.
    if (entera.isEmpty() && fraccion.isEmpty()) { return std::nullopt; }
    while (entera.size() > 1 && entera.startsWith(QLatin1Char('0'))) { entera.remove(0, 1); }
    if (entera.isEmpty()) { entera = QStringLiteral("0"); }
    while (fraccion.endsWith(QLatin1Char('0'))) { fraccion.chop(1); }
    // Keeps a negative zero from appearing: "-0,00" gives "0".
    const bool cero = entera == QLatin1String("0") && fraccion.isEmpty();
    QString resultado = (negativo && !cero) ? QStringLiteral("-") : QString();
    resultado += entera;
    if (!fraccion.isEmpty()) { resultado += QLatin1Char('.') + fraccion; }
    return resultado;
}

// Replaces an unset or null value with empty text; anything else keeps its type.
QVariant FuncionesComunes::Nz(const QVariant& valor) const
{
    if (!valor.isValid() || valor.isNull()) { return QVariant(QString()); }
    return valor;
}

QVariant FuncionesComunes::Nz(const ado::Field& campo) const { return Nz(campo.Value()); }

// Pads a code to a width and never cuts a longer one. Relleno::Principio trims first and puts the
// blanks in front, so " 12 " at width 5 becomes "   12"; otherwise the code is kept as given and
// blanks follow it. An empty code is not padded.
QString FuncionesComunes::RellenarCodigo(const QString& codigo, int ancho, Relleno relleno) const
{
    if (relleno == Relleno::Principio) {
        const QString sinBlancos = codigo.trimmed();
        if (sinBlancos.isEmpty()) { return codigo; }
        return sinBlancos.rightJustified(ancho, QLatin1Char(' '));
    }
    if (codigo.isEmpty() || codigo.size() >= ancho) { return codigo; }
    return codigo.leftJustified(ancho, QLatin1Char(' '));
}

// Null values and text that is no number both give a default Currency without an error; a caller
// that must tell them from a real amount asks EsNumero first.
base::Currency FuncionesComunes::TextoAMoneda(const QVariant& texto) const
{
    if (!texto.isValid() || texto.isNull()) { return {}; }
    if (esNumeroNativo(texto)) { return base::Currency::fromVariant(texto); }
    const auto n = LeerNumero(texto.toString());
    if (!n) { return {}; }
    return base::Currency::parse(*n).value_or(base::Currency{});
}

// Null values and text that is no number give 0, but a number too large for the result raises
// RuntimeError.
long FuncionesComunes::TextoAEntero(const QVariant& texto) const
{
    double valor = 0;
    if (!texto.isValid() || texto.isNull()) { return 0; }
    if (esNumeroNativo(texto)) {
        valor = texto.metaType() == QMetaType::fromType<base::Currency>() ? texto.value<base::Currency>().toDouble()
                                                                     : texto.toDouble();
    } else {
        const auto n = LeerNumero(texto.toString());
        if (!n) { return 0; }
        valor = n->toDouble();
    }
    try {
        return base::CLng(valor);
    } catch (const std::overflow_error&) {
        throw base::RuntimeError(base::ErrNumber::Overflow, QStringLiteral("Desbordamiento: %1 no cabe en un número entero.").arg(texto.toString()));
    }
}

// Applies the same reading as the conversions, so they find a number exactly where this returns
// true; TextoAEntero can still overflow on it.
bool FuncionesComunes::EsNumero(const QVariant& texto) const
{
    if (!texto.isValid() || texto.isNull()) { return false; }
    if (esNumeroNativo(texto)) { return true; }
    return LeerNumero(texto.toString()).has_value();
}

// The result has exactly ancho characters: at width 4, "ABCDEF" gives "ABCD" and "AB" gets two
// blanks.
QString FuncionesComunes::AjustarAncho(const QString& texto, int ancho) const
{
    // Needed because QString::left returns the whole text for a negative length.
    if (ancho <= 0) { return {}; }
    return texto.left(ancho).leftJustified(ancho, QLatin1Char(' '));
}

QString FuncionesComunes::AlinearDerecha(const QString& texto, int ancho) const
{
    // The false keeps longer text whole, so the result can exceed ancho.
    return texto.rightJustified(ancho, QLatin1Char(' '), false);
}

QString FuncionesComunes::QuitarCaracter(const QString& texto, const QString& caracter, const QString& otro) const
{
    QString r = texto;
    if (!caracter.isEmpty()) { r.remove(caracter); }
    if (!otro.isEmpty()) { r.remove(otro); }
    return r;
}

QString FuncionesComunes::Reemplazar(const QString& texto, const QString& buscar, const QString& reemplazo) const
{
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (buscar.isEmpty()) { return texto; }
    QString r = texto;
    return r.replace(buscar, reemplazo);
}

// Drops the blanks and null characters that pad fixed-length text. Leading blanks and trailing
// tabs stay, which trimmed would remove.
QString FuncionesComunes::TextoFijo(const QString& texto) const
{
    qsizetype n = texto.size();
    while (n > 0 && (texto.at(n - 1) == QLatin1Char(' ') || texto.at(n - 1).isNull())) { --n; }
    return texto.left(n);
}

QString FuncionesComunes::TextoParaSQL(const QString& texto) const { return ado::QuoteText(texto); }

// Only classifies the statement and does not change it: 0 for blank text, 2 when a SELECT with TOP
// appears anywhere in it, including a subquery, and 1 otherwise.
int FuncionesComunes::AdaptarOracle(const QString& sql) const
{
    if (sql.trimmed().isEmpty()) { return 0; }
    static const QRegularExpression top(QStringLiteral(R"(\bselect\s+(?:distinct\s+)?top\s)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return top.match(sql).hasMatch() ? 2 : 1;
}

// Compares whole items, ignoring letter case and the blanks around them: "b" is in "A, B". A blank
// value is never found, even if the list has empty items.
bool FuncionesComunes::EstaEnLista(const QString& valor, const QString& lista) const
{
    const QString v = valor.trimmed();
    if (v.isEmpty()) { return false; }
    const QStringList items = lista.split(QLatin1Char(','));
    for (const QString& item : items) {
        if (item.trimmed().compare(v, Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// Leaves exactly one '/' at the end, whichever slashes were there; those inside the path stay as
// they are. An empty path stays empty, since a lone '/' would mean the root.
QString FuncionesComunes::RutaConBarra(const QString& ruta) const
{
    if (ruta.isEmpty()) { return {}; }
    QString r = ruta;
    while (!r.isEmpty() && (r.endsWith(QLatin1Char('/')) || r.endsWith(QLatin1Char('\\')))) { r.chop(1); }
    return r + QLatin1Char('/');
}

PartesRuta FuncionesComunes::SepararRuta(const QString& ruta) const
{
    PartesRuta p;
    // Either slash may come last. Without one the index is -1, so the folder is empty and the
    // whole text is the file name.
    const qsizetype barra = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    p.carpeta = ruta.left(barra + 1);
    p.archivo = ruta.mid(barra + 1);
    // Searched in the file name only, so a dot in a folder name is no extension.
    // "a.b/informe.v2.txt" gives "txt", without the dot.
    const qsizetype punto = p.archivo.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) { p.extension = p.archivo.mid(punto + 1); }
    return p;
}

QString FuncionesComunes::LimpiarTexto(const QString& texto) const
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Tab, line feed and carriage return are kept; the other control characters below 32 and
        // code 127 are dropped.
        if ((u < 32 && u != 9 && u != 10 && u != 13) || u == 127) { continue; }
        r += c;
    }
    return r;
}

QString FuncionesComunes::ConvertirTexto(const QVariant& importe) const
{
    // Rounding comes before the split so that cents can carry: 1.999 becomes 2.00 and reads DOS
    // CON 00/100.
    const base::Currency valor = TextoAMoneda(importe).rounded(2);
    const std::int64_t raw = valor.raw() < 0 ? -valor.raw() : valor.raw();
    const qint64 entero = raw / base::Currency::Scale;
    // Dividing by 100 yields cents only while Currency::Scale is 10000; a change of scale must be
    // matched here.
    const int centavos = int((raw % base::Currency::Scale) / 100);
    QString texto = enLetras(entero) + QStringLiteral(" CON ")
        + QString::number(centavos).rightJustified(2, QLatin1Char('0')) + QStringLiteral("/100");
    return valor.isNegative() ? QStringLiteral("MENOS ") + texto : texto;
}

// Starts at the date in texto, or today when it cannot be read. On cancel texto is left untouched
// and the result is false.
bool FuncionesComunes::ElegirFecha(QString& texto, QWidget* padre) const
{
    const std::optional<QDate> actual = base::Regional::parseDate(texto);
    DialogoFecha dlg(actual.value_or(QDate::currentDate()), padre ? padre : QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) { return false; }
    texto = base::Regional::shortDate(dlg.fecha());
    return true;
}

// Acts only on top-level windows; a null pointer or a widget embedded in another is ignored. A
// font or icon the form has set for itself is kept.
void FuncionesComunes::PrepararFormulario(QWidget* formulario, int reservado) const
{
    Q_UNUSED(reservado)
    if (!formulario || !formulario->isWindow()) { return; }
    if (!formulario->testAttribute(Qt::WA_SetFont)) { formulario->setFont(QApplication::font()); }
    if (!formulario->testAttribute(Qt::WA_SetWindowIcon) && !QApplication::windowIcon().isNull()) {
        formulario->setWindowIcon(QApplication::windowIcon());
    }
    QRect zona;
    if (QWidget* padre = formulario->parentWidget()) {
        // Centres over the parent's whole window if there is one, else on the screen area free of
        // task bars.
        zona = padre->window()->frameGeometry();
    } else if (QScreen* pantalla = formulario->screen() ? formulario->screen() : QApplication::primaryScreen()) {
        zona = pantalla->availableGeometry();
    }
    if (zona.isValid()) {
        // The frame rectangle is used because move positions a window by its frame, not by its
        // contents.
        QRect marco = formulario->frameGeometry();
        marco.moveCenter(zona.center());
        formulario->move(marco.topLeft());
    }
}

int FuncionesComunes::MostrarError(const base::ErrObject& err, const QString& rutina) const
{
    return dialogs::ShowErrorDialog(err, rutina);
}

// Turned into an ErrObject first, so exceptions and stored errors go through the same dialog.
int FuncionesComunes::MostrarError(const std::exception& e, const QString& rutina) const
{
    return dialogs::ShowErrorDialog(base::errFromException(e), rutina);
}

// Always adds a prefix, even to text that already has one, so text encoded twice must be decoded
// twice.
QString FuncionesComunes::Codificar(const QString& texto) const
{
    return kPrefijoCodificado + QString::fromLatin1(texto.toUtf8().toBase64());
}

QString FuncionesComunes::Decodificar(const QString& texto) const
{
    if (!texto.startsWith(kPrefijoCodificado)) { return texto; }
    const QByteArray datos = texto.mid(kPrefijoCodificado.size()).toLatin1();
    // Stops at the first invalid character; the default mode would skip it and return altered
    // text. On failure the input comes back whole, prefix included.
    const auto r = QByteArray::fromBase64Encoding(datos, QByteArray::AbortOnBase64DecodingErrors);
    if (!r) { return texto; }
    return QString::fromUtf8(*r);
}

} // namespace suite
