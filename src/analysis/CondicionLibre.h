#pragma once

#include <QString>
#include <QStringList>

// The texts of a saved analysis configuration that go into the report's SQL: a
// free condition and lists of columns. They are stored in the settings table,
// which every user of the database can write, so each is checked against the
// columns of the view it will run on before it is used, and refused with the
// reason otherwise. UI thread or any thread: no state.
namespace analysis {

// Why the condition cannot run on a view with these columns, as the user reads
// it; empty when it can. Accepted: one Boolean expression made of the view's
// columns (plain or [bracketed] names), string and number literals,
// comparisons (= <> != < > <= >=), [NOT] LIKE, [NOT] IN (literals), [NOT]
// BETWEEN ... AND ..., IS [NOT] NULL, AND, OR, NOT and parentheses (nested up
// to kMaxAnidamiento levels). Anything else (functions, sub-queries, comments,
// ';', a second statement) is refused.
QString ProblemaCondicion(const QString& condicion, const QStringList& columnas);

enum class FormaLista {
    Columnas,   // "A, B, C"
    Orden,      // "A, B DESC, C ASC"
};

// Why a comma-separated list cannot be used with these columns; empty when every
// item (blanks around it ignored) is one of them. An empty or blank list is fine.
QString ProblemaListaColumnas(const QString& lista, const QStringList& columnas, FormaLista forma = FormaLista::Columnas);

// Whether nombre (blanks around it ignored) is one of the columns, letter case ignored.
bool EsColumna(const QString& nombre, const QStringList& columnas);

} // namespace analysis
