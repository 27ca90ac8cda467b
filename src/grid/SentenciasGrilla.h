#pragma once

// The texts the paged grid builds from its query: the analysis of the query
// (aliases, main table, join and group-by), the column lists, the WHERE part,
// the page statement of each engine, the count statement, the sort text and the
// search terms. Text searches ignore letter case, as the grid always does.
// Values that come from the user never enter a text: they travel as values
// bound to '?' marks, in the order of the marks.

#include "platform/base/VbError.h"
#include "platform/sqldialect/Paging.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace grid {

// A piece of SQL with '?' marks and the values bound to them, in order.
struct Sql {
    QString texto;
    QVariantList valores;

    Sql() = default;
    Sql(QString t) : texto(std::move(t)) {}                      // NOLINT: plain text converts
    Sql(const char* t) : texto(QString::fromUtf8(t)) {}          // NOLINT
    Sql(QString t, QVariantList v) : texto(std::move(t)), valores(std::move(v)) {}

    bool vacio() const { return texto.isEmpty(); }
    bool enBlanco() const { return texto.trimmed().isEmpty(); }
    Sql& operator+=(const Sql& otro)
    {
        texto += otro.texto;
        valores += otro.valores;
        return *this;
    }
    friend Sql operator+(Sql a, const Sql& b) { return a += b; }
    friend Sql operator+(Sql a, const QString& b) { return a += Sql(b); }
    friend Sql operator+(const QString& a, const Sql& b) { return Sql(a) += b; }
    friend Sql operator+(Sql a, const char* b) { return a += Sql(b); }
    friend Sql operator+(const char* a, const Sql& b) { return Sql(a) += b; }
    bool operator==(const Sql& o) const { return texto == o.texto && valores == o.valores; }

    // The text with every value written as an SQL literal in its mark (texts
    // quoted with their quotes doubled, numbers bare, dates 'dd/mm/yyyy'), as a
    // statement reads when it is shown or logged.
    QString conLiterales() const;
};

// Letter case ignored.
bool Contiene(const QString& texto, const QString& buscar);
qsizetype Posicion(const QString& texto, const QString& buscar, qsizetype desde = 0);
QString ReemplazarTodo(QString texto, const QString& buscar, const QString& por);

// The engine's paging forms are the translator's: the connection tells which one it takes.
using Dialecto = sqldialect::Dialect;

// --- Analysis of the query -------------------------------------------------

struct Equivalencia {
    QString expresion;   // "[Codigo]", "[SUMImporte]"
    QString alias;       // "[Cod]"
    bool operator==(const Equivalencia& o) const { return expresion == o.expresion && alias == o.alias; }
};

// The answer of the error dialog for a step that failed: 4 retry, 5 ignore, other abort.
using InformeError = std::function<int(const base::ErrObject&)>;

// One pair per " as " of the query (the expression before it, the alias after
// it, both in brackets), then one empty pair. A pair that cannot be cut (an
// alias followed by neither a blank nor a comma) is reported through informar.
QList<Equivalencia> CargarEquivalencias(const QString& sql, const InformeError& informar);
// With equivalencia true the alias of the expression campo; else the expression
// behind the alias campo (blanks ignored). No match: campo unchanged.
QString EquiCampo(const QList<Equivalencia>& lista, const QString& campo, bool equivalencia);
// Table named after the first " FROM " (up to the first " where", or the next blank).
QString TablaPrincipal(const QString& sql);
// " join " or " group by ": the query is neither paged nor offers columns or sorting.
bool TieneJoinOAgrupacion(const QString& sql);
// Queries shown whole on one page: joins, groupings and "exec ".
bool NoPaginable(const QString& sql);
// The query that tells the columns: with an ORDER BY and no TOP, the text
// before it with every SELECT made SELECT TOP 1; otherwise the query itself.
QString ConsultaSondeo(const QString& sql);
// The query without its ORDER BY (text before its first "Order by").
QString SinOrden(const QString& sql);

// --- Column lists ----------------------------------------------------------

struct ColumnaConsulta {
    QString nombre;
    int tipo = 0;   // ADO data type
};

struct ListasCampos {
    QString campos;          // the select list
    QString listaCampos;     // bracketed names, key column last (bare)
    QString ordinalesFecha;  // "|i|" per date-time column (way A only)
    QStringList filtro;      // entries of the search-column box, "Todos" first
};

// The select list and the lists derived from it, from the columns of the probe.
// Without a column choice (camposSel empty) the date-time columns become text
// with the style formatoFecha and money and numeric columns (not computed under
// an alias) a fixed decimal; with a choice the search box lists the chosen
// columns of listaCamposSel.
ListasCampos CargarCampos(const std::vector<ColumnaConsulta>& columnas, const QString& sondeo, int formatoFecha,
                          const QString& primaryKey, bool conEleccion, const QString& listaCamposSel);

// Each name of the list that the query gives as an alias becomes its
// expression, " as " and the name.
QString AplicarEquivalencias(const QList<Equivalencia>& lista, const QString& columnas);
// The list the page statement selects: the choice, or the full list with its
// comma placeholder restored; items separated by ",".
QString ListaSeleccion(const QString& campos, const QString& camposSel);

// How a column of the select list is shown: as the server gives it, as the
// text a CONVERT to a character type wrote, or with the decimals of a CONVERT to
// a decimal type (SQL Server shows CONVERT(decimal(10,2), 10.5) as 10.50).
struct FormaColumna {
    enum Tipo { ComoViene, Texto, Decimales } tipo = ComoViene;
    int decimales = 0;
};
// The columns of a select list ("," separated) that a CONVERT makes text or a
// fixed decimal, by the name they take (upper case, without brackets).
QHash<QString, FormaColumna> FormasConvertidas(const QString& lista);

// --- WHERE part, page and count statements --------------------------------

struct ConsultaPagina {
    QString sql;             // the grid's query
    QString primaryKey;      // key of the paging; empty: ID
    long pageSize = 0;
    long pagina = 1;         // page to fetch, from 1
    int find = 2;
    Sql filtro;              // search condition; empty for none
    QString orderBy;         // sort text, empty for none
    QString lista;           // select list (after AplicarEquivalencias, "," separated)
    // SQLite, in the key's own order: what is known of the neighbouring pages,
    // so that a page is found by its key instead of by skipping rows.
    long totalRegistros = 0;          // 0: not known
    QVariant claveAnterior;           // key of the last row of the page before
    QVariant claveSiguiente;          // key of the first row of the page after
    QVariant claveBase;               // key of a row before the page, known from the count...
    qint64 saltoBase = 0;             // ...and how many rows lie between it and the page
};

// The statement that reads the keys of the rows the pages show, in the key's
// order (SQLite, the key's own order): the count reads them to learn where pages
// begin. Empty when the query is not of that kind.
Sql SentenciaClaves(const QString& sql, const Sql& filtro, const QString& primaryKey);

// The WHERE part: the query's own (its keyword, up to its ORDER BY) and the
// search condition, each side bracketed where they meet.
Sql CondicionSql(const QString& sql, const Sql& filtro);
// The query's own condition, without its WHERE keyword, trimmed; empty when none.
QString CondicionPropia(const QString& sql);
// The part of the page statement from its FROM on; empty for a query that cannot be paged.
Sql ArmarSqlPaginado(const ConsultaPagina& c, Dialecto dialecto);
// The whole statement of one page (the query itself when it cannot be paged).
Sql SentenciaPagina(const ConsultaPagina& c, Dialecto dialecto);
// The statement whose rows are counted (and exported): the query, or the query
// with the search condition.
Sql SentenciaConteo(const QString& sql, const Sql& filtro, const QString& listaConEquivalencias);
// The query with a condition added to its WHERE (bracketed) or as its WHERE,
// before any GROUP BY / HAVING / ORDER BY.
Sql AgregarCondicion(const QString& sql, const Sql& condicion);

// --- Sorting and search ----------------------------------------------------

// The sort text after a sort request. ordenSent: 0 natural, 1 ascending, 2
// descending (3 keeps the text); clave is the sort key (already through
// EquiCampo); order 1 single, else multiple.
QString ArmarOrderBy(const QString& orderBy, const QString& sql, int ordenSent, const QString& clave, int order);

struct ColumnaBusqueda {
    QString expresion;   // the column's expression (EquiCampo of its quoted name)
    bool fecha = false;
};
// One search term: a LIKE of the text (its wildcards kept) on the column, or an
// equality with the date on a date column. For all columns (todos) the pieces
// are joined with " or " in brackets and a date column is left out when the
// text is no date. Empty when no column takes the text.
Sql TerminoBusqueda(const QList<ColumnaBusqueda>& columnas, const QString& texto, bool todos);

} // namespace grid
