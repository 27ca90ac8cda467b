/*
 * Reads INSERT statements into columns and rows, and writes the INSERT for one cost-centre line.
 * LeerInsercion works on tokens and gives nothing at all when the text departs from the one form
 * it accepts; NumeroSQL, EnteroSQL and FechaSQL turn value texts into typed values.
 * SentenciaCCosto goes the other way and may leave markers where the entry number and the sequence
 * belong, which ReemplazarMarca can fill in afterwards. The number of decimals comes from the
 * shared session, or from the regional settings when the session gives none.
 */
#include "costcentres/SentenciasCCosto.h"

#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/sqldialect/SqlDateTime.h"
#include "platform/sqldialect/Tokenizer.h"
#include "startup/AyudasComunes.h"
#include "startup/Sesion.h"

#include <algorithm>

namespace costcentres {

using sqldialect::Token;
using sqldialect::TokenKind;

namespace {

// The significant tokens of a text (no blanks or comments).
std::vector<Token> significativos(const QString& texto)
{
    std::vector<Token> todos = sqldialect::tokenize(texto, true);
    std::vector<Token> r;
    r.reserve(todos.size());
    for (Token& t : todos) {
        if (t.kind != TokenKind::Space) { r.push_back(std::move(t)); }
    }
    return r;
}

bool esNombre(const Token& t)
{
    // Variables count as names because a table may be written as @ADMIN_ followed by its name.
    return t.kind == TokenKind::Word || t.kind == TokenKind::Quoted || t.kind == TokenKind::Variable;
}

// A table name's own part: "MV_ASIENTOS" of [dbo].[MV_ASIENTOS], base..MV_ASIENTOS or @ADMIN_MV_ASIENTOS.
QString nombrePropio(const Token& t)
{
    QString nombre = t.value();
    static const QString admin = QStringLiteral("@ADMIN_");
    if (t.kind == TokenKind::Variable && nombre.startsWith(admin, Qt::CaseInsensitive)) { nombre.remove(0, admin.size()); }
    return nombre;
}

// Reads a dotted name from i; the last part, or nothing when there is no name there.
std::optional<QString> leerNombre(const std::vector<Token>& t, std::size_t& i)
{
    // Each part overwrites the one before. In base..MV_ASIENTOS the first pass reads base and
    // skips both dots, and the second reads MV_ASIENTOS and stops. i ends just after the name,
    // where the caller goes on; when no name starts at i, it does not move.
    std::optional<QString> ultimo;
    while (i < t.size()) {
        if (esNombre(t[i])) {
            ultimo = nombrePropio(t[i]);
            ++i;
        } else if (t[i].kind == TokenKind::Dot && ultimo.has_value()) {
            ++i;
        } else {
            break;
        }
        if (i < t.size() && t[i].kind == TokenKind::Dot) {
            while (i < t.size() && t[i].kind == TokenKind::Dot) { ++i; }
            continue;
        }
        break;
    }
    return ultimo;
}

// One VALUES row from its opening parenthesis at i; i ends after its closing one.
std::optional<QList<ValorSQL>> leerFila(const QString& texto, const std::vector<Token>& t, std::size_t& i)
{
    if (i >= t.size() || t[i].kind != TokenKind::LParen) { return std::nullopt; }
    ++i;
    QList<ValorSQL> fila;
    std::size_t desde = i;
    int nivel = 0;
    // Closes the value made of the tokens from desde up to, but not including, hasta. No tokens at
    // all, as in (1,,2) or (), refuses the whole row.
    auto cerrarValor = [&](std::size_t hasta) -> bool {
        if (hasta == desde) { return false; }
        ValorSQL v;
        if (hasta - desde == 1 && (t[desde].kind == TokenKind::String || t[desde].kind == TokenKind::NString)) {
            // The flag keeps the text '5' apart from the number 5, and 'NULL' in quotes apart from
            // a real NULL, once the quotes are gone.
            v.cadena = true;
            v.texto = t[desde].value();
        } else if (hasta - desde == 1 && t[desde].is("NULL")) {
            v.nulo = true;
        } else {
            // Anything else is copied from the original text, from its first token to the end of
            // its last, so an expression keeps its inner spacing.
            const Token& ultimo = t[hasta - 1];
            v.texto = texto.mid(t[desde].pos, ultimo.pos + ultimo.text.size() - t[desde].pos).trimmed();
        }
        fila.append(v);
        return true;
    };
    // nivel counts the parentheses opened inside the row, and a comma separates values only at
    // level 0. In (ROUND(5,2),3) the first comma is at level 1 and is passed over; the second
    // closes ROUND(5,2), and the last parenthesis closes 3.
    for (; i < t.size(); ++i) {
        const TokenKind k = t[i].kind;
        if (k == TokenKind::LParen) {
            ++nivel;
        } else if (k == TokenKind::RParen && nivel > 0) {
            --nivel;
        } else if (k == TokenKind::RParen || (k == TokenKind::Comma && nivel == 0)) {
            if (!cerrarValor(i)) { return std::nullopt; }
            if (k == TokenKind::RParen) {
                ++i;
                return fila;
            }
            desde = i + 1;
        }
    }
    // The tokens ran out before the row was closed.
    return std::nullopt;
}

// A bare value of the statement: a whole number, its stand-in, or NULL when empty.
QString valorDesnudo(const QString& valor, const QString& marca, const char* columna)
{
    // This text goes into the statement without quotes, so only a whole number, the marker or NULL
    // may pass; anything else throws. The number is written again from its parsed value, so 007
    // becomes 7.
    const QString v = valor.trimmed();
    if (v.isEmpty()) { return QStringLiteral("NULL"); }
    if (v == marca) { return v; }
    if (const auto n = EnteroSQL(v)) { return QString::number(*n); }
    throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                       QStringLiteral("El valor \"%1\" de la columna %2 no es un número entero.").arg(valor, QLatin1String(columna)),
                       QStringLiteral("SentenciaCCosto"));
}

// Decimals a value needs to be written without loss (0 to 4).
int decimalesPropios(base::Currency v)
{
    // The remainder holds the four decimal digits, and each zero at its end saves one decimal. For
    // 12.5 it is 5000: three zeros go and d falls from 4 to 1. A whole amount leaves 0 and ends at
    // d = 0. The sign is dropped because % keeps that of the dividend.
    std::int64_t resto = v.raw() % base::Currency::Scale;
    if (resto < 0) { resto = -resto; }
    int d = 4;
    while (d > 0 && resto % 10 == 0) {
        resto /= 10;
        --d;
    }
    return d;
}

QString numeroDesnudo(base::Currency v)
{
    // The configured decimals are a minimum, never a cut: with 2 configured, 50 is written 50.00
    // and 33.3333 keeps its four decimals.
    return v.toFixed(std::max(DecimalesConfigurados(), decimalesPropios(v)));
}

} // namespace

int InsercionSQL::columna(const QString& nombre) const
{
    for (int i = 0; i < columnas.size(); ++i) {
        if (columnas.at(i).compare(nombre, Qt::CaseInsensitive) == 0) { return i; }
    }
    return -1;
}

// A column or row that does not exist gives a default-built ValorSQL rather than an error.
// Indexing by column relies on each row having as many values as there are columns, which
// LeerInsercion enforces.
ValorSQL InsercionSQL::valor(int fila, const QString& nombre) const
{
    const int c = columna(nombre);
    if (c < 0 || fila < 0 || fila >= filas.size()) { return {}; }
    return filas.at(fila).at(c);
}

// Accepts a single INSERT with a column list and one or more VALUES rows; INTO is optional. Every
// other form, such as INSERT with a SELECT, gives nothing instead of a partial result.
std::optional<InsercionSQL> LeerInsercion(const QString& sentencia)
{
    const std::vector<Token> t = significativos(sentencia);
    std::size_t i = 0;
    if (t.empty() || !t[0].is("INSERT")) { return std::nullopt; }
    ++i;
    if (i < t.size() && t[i].is("INTO")) { ++i; }
    InsercionSQL r;
    const auto tabla = leerNombre(t, i);
    if (!tabla) { return std::nullopt; }
    r.tabla = *tabla;
    if (i >= t.size() || t[i].kind != TokenKind::LParen) { return std::nullopt; }
    ++i;
    while (true) {
        const auto columna = leerNombre(t, i);
        if (!columna || i >= t.size()) { return std::nullopt; }
        r.columnas.append(*columna);
        if (t[i].kind == TokenKind::RParen) {
            ++i;
            break;
        }
        if (t[i].kind != TokenKind::Comma) { return std::nullopt; }
        ++i;
    }
    if (i >= t.size() || !t[i].is("VALUES")) { return std::nullopt; }
    ++i;
    while (true) {
        auto fila = leerFila(sentencia, t, i);
        // A row with too few or too many values refuses the statement, since its values could not
        // be matched to the columns.
        if (!fila || fila->size() != r.columnas.size()) { return std::nullopt; }
        r.filas.append(*fila);
        if (i < t.size() && t[i].kind == TokenKind::Comma) {
            ++i;
            continue;
        }
        break;
    }
    while (i < t.size() && t[i].kind == TokenKind::Semicolon) { ++i; }
    // Only semicolons may follow the last row, so a text with a second statement is refused as a
    // whole.
    if (i != t.size()) { return std::nullopt; }
    return r;
}

// Takes an optional sign, blanks after it, digits and at most one point, whatever the regional
// settings say. "- 12.5" gives -12.5, while "1,5", "1e3" and a lone "." give nothing.
std::optional<base::Currency> NumeroSQL(const QString& texto)
{
    const QString v = texto.trimmed();
    if (v.isEmpty()) { return std::nullopt; }
    qsizetype i = 0;
    if (v[0] == QLatin1Char('-') || v[0] == QLatin1Char('+')) { ++i; }
    while (i < v.size() && v[i].isSpace()) { ++i; }
    bool digito = false;
    bool punto = false;
    for (qsizetype j = i; j < v.size(); ++j) {
        if (v[j].isDigit()) {
            digito = true;
        } else if (v[j] == QLatin1Char('.') && !punto) {
            punto = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digito) { return std::nullopt; }
    // The sign and the blanks after it are cut off and only a minus is put back, so the parser
    // gets "-12.5" or "3", never "+3".
    QString limpio = v.mid(i);
    if (v[0] == QLatin1Char('-')) { limpio.prepend(QLatin1Char('-')); }
    return base::Currency::parse(limpio, QLatin1Char('.'));
}

std::optional<qint64> EnteroSQL(const QString& texto)
{
    const QString v = texto.trimmed();
    // The largest qint64 has 19 digits, so 18 characters cannot overflow it. A minus sign uses one
    // of the 18, and a plus sign is refused.
    if (v.isEmpty() || v.size() > 18) { return std::nullopt; }
    for (qsizetype j = 0; j < v.size(); ++j) {
        if (!v[j].isDigit() && !(j == 0 && v[j] == QLatin1Char('-') && v.size() > 1)) { return std::nullopt; }
    }
    return v.toLongLong();
}

// Day first: 03/04 is the 3rd of April. A time of day is dropped, and a text that cannot be read
// gives an invalid QDate, which SentenciaCCosto refuses.
QDate FechaSQL(const QString& texto)
{
    sqldialect::sqldate::DateTime dt;
    const QString v = texto.trimmed();
    if (v.isEmpty() || !sqldialect::sqldate::parse(v.toStdString(), sqldialect::sqldate::Order::DMY, dt)) { return {}; }
    return QDate(dt.year, dt.month, dt.day);
}

QString SentenciaCCosto(const RenglonCCosto& r)
{
    // The date is checked before any text is built because both Fecha and MES_OPERATIVO are taken
    // from it.
    if (!r.Fecha.isValid()) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                           QStringLiteral("La línea de la cuenta %1 no tiene una fecha válida.").arg(r.Cuenta.trimmed()),
                           QStringLiteral("SentenciaCCosto"));
    }
    QString s = QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,"
                               "MES_OPERATIVO,CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES (");
    // The values follow the order of the column list above, so a column added there needs its
    // value at the same place here.
    s += ado::QuoteText(r.Periodo) + QLatin1Char(',');
    s += valorDesnudo(r.NumeroAsiento, MarcaAsiento, "[NUMERO ASIENTO]") + QLatin1Char(',');
    s += ado::QuoteText(r.DebeHaber) + QLatin1Char(',');
    s += ado::QuoteText(r.TipoReg) + QLatin1Char(',');
    s += ado::QuoteText(r.Moneda) + QLatin1Char(',');
    s += ado::QuoteText(r.Fecha.toString(QStringLiteral("dd/MM/yyyy"))) + QLatin1Char(',');
    s += QString::number(r.Fecha.month()) + QLatin1Char(',');
    s += ado::QuoteText(r.Cuenta) + QLatin1Char(',');
    s += valorDesnudo(r.Secuencia, MarcaSecuencia, "SECUENCIA") + QLatin1Char(',');
    s += ado::QuoteText(r.CCosto.trimmed()) + QLatin1Char(',');
    s += numeroDesnudo(r.Porcentaje) + QLatin1Char(',');
    s += numeroDesnudo(r.Importe) + QLatin1Char(')');
    return s;
}

// Replaces only whole variable tokens equal to marca, with the same case. If marca were @X, then
// @X would be replaced, while '@X' inside a string and the longer name @X1 would stay. The other
// tokens are joined back as they were, which is why blanks are kept here, unlike in LeerInsercion.
// valor goes in as given, without quoting.
QString ReemplazarMarca(const QString& sentencias, const QString& marca, const QString& valor)
{
    if (!sentencias.contains(marca)) { return sentencias; }
    const std::vector<Token> t = sqldialect::tokenize(sentencias, true);
    QString r;
    r.reserve(sentencias.size());
    for (const Token& k : t) {
        r += (k.kind == TokenKind::Variable && k.text == marca) ? valor : k.text;
    }
    return r;
}

int DecimalesConfigurados()
{
    int d = static_cast<int>(base::Val(startup::sesion().CantidadDecimales));
    // An empty or non-numeric setting reads as 0, so 0 means "not set" and the regional currency
    // digits apply. The result is held to 0 to 4, the decimals a Currency can carry: a setting of
    // 6 gives 4.
    if (d == 0) { d = base::Regional::current().currencyDigits; }
    return std::clamp(d, 0, 4);
}

base::Currency ImporteRedondeado(base::Currency importe)
{
    return importe.rounded(DecimalesConfigurados());
}

QString TextoImporte(base::Currency importe)
{
    // toFixed writes a point, which is changed to the regional separator before formatting: with a
    // decimal comma, 1234.5 reaches FmtMoneda as 1234,5000.
    QString texto = importe.toFixed(4);
    texto.replace(QLatin1Char('.'), base::Regional::current().decimalSeparator);
    return startup::FmtMoneda(texto, -1, false);
}

} // namespace costcentres
