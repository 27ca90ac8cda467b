/*
 * Turns a grid's source query into the SQL it runs: column lists, page, key and count statements,
 * sort order and search conditions. The query is scanned as text for keywords and cut at them, not
 * parsed. Conditions travel as Sql, text with ? marks plus their values, so pieces must be joined
 * in the order of their marks. Page requests are gathered into one PageRequest, and sqldialect
 * writes the statement for the dialect. Alias pairs read from the query serve later to turn column
 * names back into expressions. The functions share no changing state and hand back new text.
 */
#include "grid/SentenciasGrilla.h"

#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "platform/sqldialect/Identifiers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace grid {

namespace {

// Numbers go out bare and dates in quotes, day first. Types not listed here, such as text and
// booleans, go through QuoteText in their string form.
QString literal(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { return QStringLiteral("NULL"); }
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Short:
        return v.toString();
    case QMetaType::QDate:
        return u'\'' + v.toDate().toString(QStringLiteral("dd/MM/yyyy")) + u'\'';
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken as a date without time: 5 March 2024 at 0:00 gives '05/03/2024', at
        // 14:30 it gives '05/03/2024 14:30:00'.
        const QString f = dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss");
        return u'\'' + dt.toString(f) + u'\'';
    }
    default:
        return ado::QuoteText(v.toString());
    }
}

// Position of a whole word ("where" not inside "nowhere"), letter case ignored.
qsizetype palabra(const QString& texto, const QString& palabra, qsizetype desde = 0)
{
    // The word is escaped, so it is matched literally. The \b marks need it to begin and end with
    // a letter, digit or underscore, as the SQL keywords passed here do.
    const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(palabra) + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto, desde);
    return m.hasMatch() ? m.capturedStart() : -1;
}

QString sinCaracteres(QString texto, const QString& caracteres)
{
    for (const QChar c : caracteres) { texto.remove(c); }
    return texto;
}

QString entreCorchetes(const QString& nombre) { return sqldialect::quoteIdentifier(nombre); }

} // namespace

// Puts the values in place of the ? marks, left to right. With the value 5, "A = '?' and B = ?"
// becomes "A = '?' and B = 5".
QString Sql::conLiterales() const
{
    QString salida;
    salida.reserve(texto.size() + 16 * valores.size());
    bool enTexto = false;
    qsizetype n = 0;
    for (const QChar c : texto) {
        // A doubled quote inside a literal flips the flag twice, so the scan still counts as
        // inside the text after it.
        if (c == u'\'') { enTexto = !enTexto; }
        // A mark beyond the last value stays as ?, and values beyond the last mark are not used.
        if (c == u'?' && !enTexto && n < valores.size()) {
            salida += literal(valores.at(n++));
        } else {
            salida += c;
        }
    }
    return salida;
}

bool Contiene(const QString& texto, const QString& buscar) { return texto.contains(buscar, Qt::CaseInsensitive); }

qsizetype Posicion(const QString& texto, const QString& buscar, qsizetype desde)
{
    return texto.indexOf(buscar, desde, Qt::CaseInsensitive);
}

QString ReemplazarTodo(QString texto, const QString& buscar, const QString& por)
{
    // An empty text matches at every position, so replacing it would scatter por between the
    // characters.
    if (buscar.isEmpty()) { return texto; }
    return texto.replace(buscar, por, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------
// Analysis

QList<Equivalencia> CargarEquivalencias(const QString& sql, const InformeError& informar)
{
    // Each pass takes the first " as " left in w, stores the name before it with the alias after
    // it, and removes the pair from w. The loop ends because w gets shorter each time. "SELECT Nom
    // as Nombre, X FROM T" gives the pair [Nom], [Nombre].
    QList<Equivalencia> lista;
    QString w = sql;
    const QString as = QStringLiteral(" as ");
    // Retry reads the pair again, Ignore passes over it, any other answer ends the list.
    dialogs::ErrorSteps paso(QStringLiteral("CargarEquivalencias"),
                             [&informar](const base::ErrObject& e) { return informar ? informar(e) : int(dialogs::vbAbort); });
    for (qsizetype p = Posicion(w, as); p >= 0; p = Posicion(w, as)) {
        bool leido = false;
        const bool seguir = paso([&] {
            const QString t = w.mid(p + as.size()).trimmed();
            QString aliasCrudo;
            // A bracketed alias can hold blanks and commas, so it runs to its closing bracket.
            // Without one the step fails and informar decides how to go on.
            if (t.startsWith(u'[')) {
                const qsizetype cierre = t.indexOf(u']');
                if (cierre < 0) { throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Argumento o llamada a procedimiento no válida")); }
                aliasCrudo = t.left(cierre + 1);
            } else {
                // A bare alias ends at the first comma or the first blank, whichever comes sooner:
                // both "Total,X FROM T" and "Total ,X FROM T" give Total.
                const qsizetype coma = t.indexOf(u',');
                const qsizetype blanco = t.indexOf(u' ');
                if (coma >= 0 && blanco >= 0 && coma < blanco) {
                    aliasCrudo = t.left(coma);
                } else if (blanco < 0) {
                    // The alias at the very end of the text cannot be cut.
                    throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Argumento o llamada a procedimiento no válida"));
                } else {
                    aliasCrudo = t.left(blanco);
                }
            }
            QString alias = sinCaracteres(aliasCrudo, QStringLiteral(","));
            // Names are stored in brackets on both sides of the pair, which is the form EquiCampo
            // compares with.
            if (!alias.contains(u'[')) { alias = u'[' + alias.trimmed() + u']'; }

            // The expression is read backwards from the " as ": a bracketed name from its last
            // opening bracket, otherwise what follows the last comma or blank. For "CONVERT(int,
            // X) as Y" that is "X)", stored as [X] once the parenthesis is stripped.
            const QString u = w.left(p + 1).trimmed();
            QString exprCruda;
            if (u.endsWith(u']')) {
                exprCruda = u.mid(u.lastIndexOf(u'['));
            } else {
                const qsizetype coma = u.lastIndexOf(u',');
                const qsizetype blanco = u.lastIndexOf(u' ');
                exprCruda = (coma >= 0 && coma > blanco) ? u.mid(coma + 1) : u.mid(blanco + 1);
            }
            QString expr = sinCaracteres(exprCruda, QStringLiteral(",()"));
            if (!expr.contains(u'[')) { expr = u'[' + expr.trimmed() + u']'; }
            lista.append({expr, alias});

            // The raw pieces are used here, not the bracketed ones, because the text to remove
            // must match w letter by letter apart from case.
            const QString antes = w;
            w = ReemplazarTodo(w, exprCruda + as + aliasCrudo, QStringLiteral(" "));
            // A pair written with extra blanks is not found again: go on after it.
            if (w == antes) { w = w.mid(p + as.size()); }
            leido = true;
        });
        if (!seguir) { break; }
        // A pair passed over after an error is still in w. Cutting behind its " as " keeps the
        // loop from meeting it again.
        if (!leido) { w = w.mid(p + as.size()); }
    }
    // The list closes with an empty pair, also when an error ended it early, so it is never empty.
    lista.append({QString(), QString()});
    return lista;
}

// Looks up in both directions: true goes from expression to alias, false from alias to expression
// with blanks ignored. The first match wins. A name without a match comes back unchanged, which
// AplicarEquivalencias uses to tell that there is nothing to replace.
QString EquiCampo(const QList<Equivalencia>& lista, const QString& campo, bool equivalencia)
{
    if (equivalencia) {
        for (const Equivalencia& e : lista) {
            if (e.expresion.compare(campo, Qt::CaseInsensitive) == 0) { return e.alias; }
        }
        return campo;
    }
    const QString buscado = sinCaracteres(campo, QStringLiteral(" "));
    for (const Equivalencia& e : lista) {
        if (sinCaracteres(e.alias, QStringLiteral(" ")).compare(buscado, Qt::CaseInsensitive) == 0) { return e.expresion; }
    }
    return campo;
}

// With a WHERE after the FROM, everything between them is taken: "SELECT * FROM A, B WHERE X=1"
// gives "A, B". Otherwise only the first word is, so "SELECT * FROM A ORDER BY X" gives A. Without
// " FROM " the result is empty.
QString TablaPrincipal(const QString& sql)
{
    const qsizetype f = Posicion(sql, QStringLiteral(" FROM "));
    if (f < 0) { return {}; }
    const qsizetype p = f + 6;
    const qsizetype w = Posicion(sql, QStringLiteral(" where"));
    if (w >= p) { return sql.mid(p, w - p).trimmed(); }
    const qsizetype b = sql.indexOf(u' ', p);
    return (b < 0 ? sql.mid(p) : sql.mid(p, b - p)).trimmed();
}

bool TieneJoinOAgrupacion(const QString& sql)
{
    return Contiene(sql, QStringLiteral(" join ")) || Contiene(sql, QStringLiteral(" group by "));
}

// For such a query SentenciaPagina returns the text as it stands and SentenciaClaves returns
// nothing.
bool NoPaginable(const QString& sql) { return TieneJoinOAgrupacion(sql) || Contiene(sql, QStringLiteral("exec ")); }

QString ConsultaSondeo(const QString& sql)
{
    // A sorted query without TOP loses its order and is limited to one row: "SELECT A FROM T Order
    // by A" becomes "SELECT TOP 1 A FROM T ". Any other query is returned unchanged.
    if (Contiene(sql, QStringLiteral("Order by")) && !Contiene(sql, QStringLiteral("SELECT TOP"))) {
        return ReemplazarTodo(SinOrden(sql), QStringLiteral("SELECT"), QStringLiteral("SELECT TOP 1"));
    }
    return sql;
}

QString SinOrden(const QString& sql)
{
    const qsizetype p = Posicion(sql, QStringLiteral("Order by"));
    return p < 0 ? sql : sql.left(p);
}

// ---------------------------------------------------------------------------
// Column lists

ListasCampos CargarCampos(const std::vector<ColumnaConsulta>& columnas, const QString& sondeo, int formatoFecha,
                          const QString& primaryKey, bool conEleccion, const QString& listaCamposSel)
{
    ListasCampos r;
    r.filtro << QStringLiteral("Todos");
    const QString estilo = QString::number(formatoFecha);
    for (int i = 0; i < int(columnas.size()); ++i) {
        const ColumnaConsulta& c = columnas[size_t(i)];
        // These types are left out of the lists, but i still counts them, so the numbers in
        // ordinalesFecha are positions in columnas and not in campos.
        if (c.tipo == 203 || c.tipo == 205) { continue; }
        const QString n = entreCorchetes(c.nombre);
        // Both flags are read before anything is appended, since they decide whether a separator
        // goes in front.
        const bool primeroL = r.listaCampos.isEmpty();
        const bool primeroC = r.campos.isEmpty();
        if (!conEleccion) {
            r.filtro << c.nombre;
            if (c.tipo == 135) {
                // Each ordinal has its own pair of bars: columns 0 and 3 give "|0||3|", so |1|
                // cannot be mistaken for part of |11|.
                r.ordinalesFecha += QStringLiteral("|%1|").arg(i);
                r.listaCampos += (primeroL ? QString() : QStringLiteral(",")) + n;
                // Passing both values in one arg call fills the places in a single pass, so a
                // column name that contains %2 is not filled in again.
                r.campos += (primeroC ? QStringLiteral(" ") : QStringLiteral(", "))
                    + QStringLiteral("CONVERT(NVARCHAR,%1,%2) AS %1").arg(n, estilo);
            } else if (c.tipo == 131 || c.tipo == 6) {
                // A name that the probe query gives as an alias is selected as it is. The others
                // are converted to two decimals.
                const bool alias = Contiene(sondeo, QStringLiteral(" AS ") + c.nombre)
                    || Contiene(sondeo, QStringLiteral(" AS [") + c.nombre + u']');
                r.listaCampos += (primeroL ? QString() : QStringLiteral(",")) + n;
                if (alias) {
                    r.campos += (primeroC ? QString() : QStringLiteral(", ")) + n;
                } else {
                    r.campos += primeroC ? QStringLiteral(" CONVERT(decimal(10\u00E22),%1) AS %1").arg(n)
                                         : QStringLiteral(", CONVERT(Decimal(10\u00E22),%1) AS %1").arg(n);
                }
            } else {
                r.listaCampos += (primeroL ? QString() : QStringLiteral(", ")) + n;
                r.campos += (primeroC ? QString() : QStringLiteral(", ")) + n;
            }
        } else if (c.tipo == 135) {
            r.listaCampos += (primeroL ? QString() : QStringLiteral(",")) + n;
            r.campos += (primeroC ? QString() : QStringLiteral(",")) + QStringLiteral("convert(nvarchar,%1,%2) as %1").arg(n, estilo);
        } else {
            r.listaCampos += (primeroL ? QString() : QStringLiteral(", ")) + n;
            r.campos += (primeroC ? QString() : QStringLiteral(", ")) + n;
        }
    }
    // The grid needs a key column, so when [ID] is not found in the list the key is added at the
    // end of both lists, without brackets.
    if (!Contiene(r.listaCampos, QStringLiteral("[ID],")) && !Contiene(r.listaCampos, QStringLiteral(", [ID]"))) {
        const QString clave = primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey;
        r.campos += (r.campos.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
        r.listaCampos += (r.listaCampos.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    }
    if (conEleccion) {
        // The closing bar lets the loop cut the last name like the others.
        QString t = QString(listaCamposSel).replace(QLatin1String(", "), QLatin1String("|")).replace(u',', u'|') + u'|';
        while (!t.trimmed().isEmpty()) {
            const qsizetype b = t.indexOf(u'|');
            r.filtro << sinCaracteres(t.left(b), QStringLiteral("[]"));
            t = t.mid(b + 1);
        }
        r.filtro.removeLast();
    }
    return r;
}

// Rewrites aliases as "expression as alias". With the pair [Nom], [Nombre], "[Nombre], [X]"
// becomes "[Nom] as [Nombre], [X]". Names are split at comma plus blank only, so "[A],[B]" is
// looked up as one name.
QString AplicarEquivalencias(const QList<Equivalencia>& lista, const QString& columnas)
{
    QString resultado = columnas;
    // The names are read from a copy, so the replacements made in resultado do not disturb the
    // walk.
    QString copia = QString(columnas).replace(QLatin1String(", "), QLatin1String("|")) + u'|';
    while (!copia.trimmed().isEmpty()) {
        const qsizetype b = copia.indexOf(u'|');
        const QString nombre = copia.left(b);
        const QString expresion = EquiCampo(lista, nombre, false);
        if (expresion != nombre) { resultado = ReemplazarTodo(resultado, nombre, expresion + QStringLiteral(" as ") + nombre); }
        copia = copia.mid(b + 1);
    }
    return resultado;
}

// Gives the select list with bars for commas. A choice in camposSel takes precedence over campos.
QString ListaSeleccion(const QString& campos, const QString& camposSel)
{
    if (!camposSel.isEmpty()) { return QString(camposSel).replace(u',', u'|'); }
    // The order matters: the comma in Decimal(10,2) is hidden first, then the rest become bars,
    // then the hidden one returns. "CONVERT(Decimal(10,2),[P]) AS [P]" ends as
    // "CONVERT(Decimal(10,2)|[P]) AS [P]".
    QString l = ReemplazarTodo(campos, QStringLiteral("Decimal(10,2)"), QStringLiteral("Decimal(10\u00E22)"));
    l.replace(u',', u'|');
    l.replace(QChar(0x00E2), u',');
    return l;
}

// Tells which columns of a select list were converted to text or to decimals. Keys are upper-case
// column names, so look them up in upper case. Other columns have no entry.
QHash<QString, FormaColumna> FormasConvertidas(const QString& lista)
{
    // Items end at the commas outside brackets, parentheses and quotes.
    QStringList items;
    QString item;
    int parentesis = 0;
    QChar cierre;
    for (const QChar c : lista) {
        // Inside brackets or quotes only the closing character counts, so commas and parentheses
        // there do not split or nest.
        if (!cierre.isNull()) {
            if (c == cierre) { cierre = QChar(); }
        } else if (c == u'[') {
            cierre = u']';
        } else if (c == u'\'') {
            cierre = u'\'';
        } else if (c == u'(') {
            ++parentesis;
        } else if (c == u')') {
            --parentesis;
        } else if (c == u',' && parentesis == 0) {
            items << item;
            item.clear();
            continue;
        }
        item += c;
    }
    items << item;
    // Captures the type, the decimals if given, and the alias: "CONVERT(Decimal(10,2),[P]) AS [P]"
    // gives Decimal, 2 and [P]. The greedy middle part runs to the last ") AS ", so an inner CAST
    // does not end the match early.
    static const QRegularExpression convert(
        QStringLiteral(R"(^CONVERT\s*\(\s*\[?(\w+)\]?\s*(?:\(\s*(?:\d+|MAX)\s*(?:,\s*(\d+)\s*)?\))?\s*,.*\)\s+AS\s+(.+)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, FormaColumna> formas;
    for (const QString& i : items) {
        const auto m = convert.match(i.trimmed());
        if (!m.hasMatch()) { continue; }
        const QString tipo = m.captured(1).toUpper();
        FormaColumna forma;
        if (tipo == QLatin1String("NVARCHAR") || tipo == QLatin1String("VARCHAR") || tipo == QLatin1String("NCHAR")
            || tipo == QLatin1String("CHAR")) {
            forma.tipo = FormaColumna::Texto;
        } else if (tipo == QLatin1String("DECIMAL") || tipo == QLatin1String("NUMERIC")) {
            forma.tipo = FormaColumna::Decimales;
            // A type without a scale, such as Decimal(10), has no decimals, as in SQL Server.
            forma.decimales = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        } else {
            continue;
        }
        QString nombre = m.captured(3).trimmed();
        if (nombre.startsWith(u'[') && nombre.endsWith(u']')) {
            // Inside brackets a doubled ] stands for a single one.
            nombre = nombre.mid(1, nombre.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
        }
        formas.insert(nombre.toUpper(), forma);
    }
    return formas;
}

// ---------------------------------------------------------------------------
// WHERE part, page and count statements

namespace {

// The query's WHERE clause as written: from its first WHERE up to its first
// "order by" (the blank before it included); empty when it has none.
QString clausulaWhere(const QString& sql)
{
    const qsizetype w = Posicion(sql, QStringLiteral("WHERE"));
    if (w < 0) { return {}; }
    // The search starts at the WHERE, so an earlier "order by" cannot end the clause before it
    // begins.
    const qsizetype o = Posicion(sql, QStringLiteral("order by"), w);
    return o < 0 ? sql.mid(w) : sql.mid(w, o - w);
}

// Unlike TablaPrincipal it stops at the first blank even when a WHERE follows: "FROM T a WHERE
// X=1" gives T, not "T a".
QString tablaPaginada(const QString& sql)
{
    const qsizetype f = Posicion(sql, QStringLiteral("FROM "));
    if (f < 0) { return {}; }
    const qsizetype p = f + 5;
    const qsizetype b = sql.indexOf(u' ', p);
    return (b < 0 ? sql.mid(p) : sql.mid(p, b - p)).trimmed();
}

sqldialect::BoundText comoTexto(const Sql& sql) { return {sql.texto, sql.valores}; }

Sql comoSql(const sqldialect::BoundText& texto) { return Sql(texto.text, texto.values); }

sqldialect::PageRequest pedidoPagina(const ConsultaPagina& c)
{
    sqldialect::PageRequest r;
    r.table = tablaPaginada(c.sql);
    r.key = c.primaryKey.isEmpty() ? QStringLiteral("ID") : c.primaryKey;
    r.size = c.pageSize;
    // Pages count from 1, and anything lower is taken as 1. Page 3 of 50 rows skips 100. The size
    // is widened before the product so that it cannot overflow an int.
    r.skip = qint64(c.pageSize) * (qMax<qint64>(c.pagina, 1) - 1);
    r.selectList = c.lista;
    // This carries the query's condition and the filter joined together, while ownCondition and
    // search hand over the same two separately.
    r.where = comoTexto(CondicionSql(c.sql, c.filtro));
    r.ownCondition = CondicionPropia(c.sql);
    r.search = comoTexto(c.filtro);
    r.repeatSearch = c.find != 1;
    r.orderBy = c.orderBy;
    r.totalRows = c.totalRegistros;
    r.previousKey = c.claveAnterior;
    r.nextKey = c.claveSiguiente;
    r.baseKey = c.claveBase;
    r.baseSkip = c.saltoBase;
    return r;
}

} // namespace

QString CondicionPropia(const QString& sql)
{
    const QString w = clausulaWhere(sql);
    return w.isEmpty() ? QString() : w.mid(5).trimmed();
}

// The query's own condition gets parentheses so that an OR in it stays together: "WHERE A=1 OR
// B=2" with the filter "C=?" gives "WHERE (A=1 OR B=2) AND C=?". The filter is not wrapped, so one
// with an OR must bring its own parentheses.
Sql CondicionSql(const QString& sql, const Sql& filtro)
{
    const QString w = clausulaWhere(sql);
    if (w.isEmpty()) { return filtro.vacio() ? Sql() : QStringLiteral(" where ") + filtro; }
    if (filtro.vacio()) { return Sql(w); }
    return w.left(5) + QStringLiteral(" (") + w.mid(5).trimmed() + QStringLiteral(") AND ") + filtro;
}

Sql ArmarSqlPaginado(const ConsultaPagina& c, Dialecto dialecto)
{
    if (TieneJoinOAgrupacion(c.sql)) { return {}; }
    return comoSql(sqldialect::pageFrom(pedidoPagina(c), dialecto));
}

// Selects the key of the rows that match, in key order. The statement is rebuilt from table and
// condition alone, so a TOP or DISTINCT would be lost; such queries get an empty Sql instead.
Sql SentenciaClaves(const QString& sql, const Sql& filtro, const QString& primaryKey)
{
    if (NoPaginable(sql) || Contiene(sql, QStringLiteral("TOP ")) || Contiene(sql, QStringLiteral("DISTINCT"))) { return {}; }
    const QString t = tablaPaginada(sql);
    if (t.isEmpty()) { return {}; }
    const QString k = primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey;
    const QString propia = CondicionPropia(sql);
    Sql r = QStringLiteral("SELECT %1 FROM %2").arg(k, t);
    // "SELECT * FROM T WHERE A=1" with the filter "B=?" gives "SELECT ID FROM T WHERE (A=1) AND
    // (B=?) ORDER BY ID".
    if (!propia.isEmpty()) { r += QStringLiteral(" WHERE (") + propia + u')'; }
    if (!filtro.enBlanco()) {
        r += (propia.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + filtro + QStringLiteral(")");
    }
    return r + QStringLiteral(" ORDER BY ") + k;
}

Sql SentenciaPagina(const ConsultaPagina& c, Dialecto dialecto)
{
    // The query comes back whole here, so the filter, order and page in c have no part in it.
    if (NoPaginable(c.sql)) { return Sql(c.sql); }
    return comoSql(sqldialect::pageStatement(pedidoPagina(c), dialecto));
}

Sql AgregarCondicion(const QString& sql, const Sql& condicion)
{
    if (condicion.enBlanco()) { return Sql(sql); }
    // fin ends up at the earliest of the closing clauses, or at the end of the text. A condition
    // has to stand before it.
    qsizetype fin = sql.size();
    for (const char* clausula : {"group by", "having", "order by"}) {
        const qsizetype p = palabra(sql, QString::fromLatin1(clausula));
        if (p >= 0 && p < fin) { fin = p; }
    }
    const qsizetype w = palabra(sql, QStringLiteral("where"));
    // "select A from T where X=1 order by A" with "Y=?" gives "select A from T where (X=1) and Y=?
    // order by A".
    if (w >= 0 && w < fin) {
        const QString propia = sql.mid(w + 5, fin - w - 5).trimmed();
        return sql.left(w) + sql.mid(w, 5) + QStringLiteral(" (") + propia + QStringLiteral(") and ") + condicion
            + (fin < sql.size() ? QStringLiteral(" ") + sql.mid(fin) : QString());
    }
    const QString cabeza = sql.left(fin);
    return cabeza + (cabeza.endsWith(u' ') ? QString() : QStringLiteral(" ")) + QStringLiteral("where ") + condicion
        + (fin < sql.size() ? QStringLiteral(" ") + sql.mid(fin) : QString());
}

// Without a filter the query is counted as it is. With one, a sorted query loses its order, and an
// unsorted one has its select list replaced by listaConEquivalencias.
Sql SentenciaConteo(const QString& sql, const Sql& filtro, const QString& listaConEquivalencias)
{
    if (filtro.vacio()) { return Sql(sql); }
    QString c;
    if (Contiene(sql, QStringLiteral("Order by"))) {
        c = SinOrden(sql);
    } else {
        const qsizetype f = Posicion(sql, QStringLiteral(" FROM"));
        c = QStringLiteral("SELECT ") + listaConEquivalencias + (f < 0 ? QString() : sql.mid(f));
    }
    // The list may come with bars between its columns, as ListaSeleccion writes it, and SQL needs
    // commas.
    c.replace(u'|', u',');
    return AgregarCondicion(c, filtro);
}

// ---------------------------------------------------------------------------
// Sorting and search

QString ArmarOrderBy(const QString& orderBy, const QString& sql, int ordenSent, const QString& clave, int order)
{
    // ordenSent 3 keeps the current order and 0 goes back to the one in the query, or to none. 1
    // sorts ascending by clave and other values descending.
    if (ordenSent == 3) { return orderBy; }
    if (ordenSent == 0) {
        if (!Contiene(sql, QStringLiteral("Order by"))) { return {}; }
        const qsizetype p = Posicion(sql, QStringLiteral(" Order by"));
        return p < 0 ? orderBy : sql.mid(p);
    }
    const QString d = ordenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    if (order == 1 || orderBy.trimmed().isEmpty()) { return QStringLiteral(" Order by ") + clave + d; }
    QString r = orderBy;
    // The key is taken out in both directions before it is added at the end, so it is not listed
    // twice. The forms with a comma come first, so that the comma goes with its key. Adding A
    // descending to " Order by A Asc , B Asc " leaves B first and then "A Desc".
    for (const QString& dir : {QStringLiteral("Asc"), QStringLiteral("Desc")}) {
        for (const QString& forma : {QStringLiteral("%1 %2 ,"), QStringLiteral(", %1 %2 "), QStringLiteral(", %1 %2"),
                                     QStringLiteral(" %1 %2 "), QStringLiteral(" %1 %2")}) {
            r = ReemplazarTodo(r, forma.arg(clave, dir), QString());
        }
    }
    // When clave was the only key, just "Order by" is left and no comma may follow it.
    r += r.trimmed().compare(QLatin1String("Order by"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" ") : QStringLiteral(", ");
    return r + clave + d;
}

// Date columns are compared for equality and take part only if the text reads as a date. The
// others are searched as text that contains it. The search text is bound as a value, so quotes in
// it need no doubling.
Sql TerminoBusqueda(const QList<ColumnaBusqueda>& columnas, const QString& texto, bool todos)
{
    const std::optional<QDateTime> fecha = base::Regional::parseDateTime(texto);
    QList<Sql> piezas;
    for (const ColumnaBusqueda& c : columnas) {
        if (c.fecha) {
            if (fecha) { piezas << Sql(QStringLiteral(" ") + c.expresion + QStringLiteral(" = ?"), {QVariant(*fecha)}); }
        } else {
            piezas << Sql(QStringLiteral(" CONVERT(NVARCHAR,") + c.expresion + QStringLiteral(") LIKE ?"),
                          {QVariant(u'%' + texto + u'%')});
        }
    }
    // This happens with no columns, or with date columns alone and a text that is not a date.
    if (piezas.isEmpty()) { return {}; }
    if (!todos) { return piezas.front(); }
    // The parentheses hold the "or" pieces together when CondicionSql or AgregarCondicion puts an
    // "and" in front.
    Sql r(QStringLiteral(" ("));
    for (int i = 0; i < piezas.size(); ++i) {
        if (i > 0) { r += QStringLiteral(" or "); }
        r += piezas[i];
    }
    return r + QStringLiteral(") ");
}

} // namespace grid
