/*
 * Builds the SQL of a lookup window and runs that window. ArmarConsulta turns a full query, a
 * SELECT or a view name into a base query and a separate ORDER BY; SqlBusqueda wraps that base as
 * a derived table, limits its rows and adds the search. The order travels apart because SQL Server
 * rejects ORDER BY inside a derived table without TOP. Mostrar passes the result to the dialog and
 * stores what was chosen.
 */
#include "suite/Buscador.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Cp1252.h"
#include "platform/sqldialect/Identifiers.h"
#include "suite/BuscadorDialogo.h"
#include "suite/ConexionBaseDatos.h"
#include "suite/Instancias.h"
#include "suite/SuiteLog.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringList>

namespace suite {

namespace {

// What a definition record contributes to a view's query: the fields to select and a fixed
// condition. An empty field list leads to "*".
struct DefinicionConsulta {
    QStringList campos;
    QString condicion;
};

// The first record whose view is vista in the lookup definitions in use (the
// user's file, then the installation's): records of 1202 bytes, view at byte 100
// (100 bytes), fields at 200 (500, "|A|B|"), condition at 700 (500),
// blank-filled Windows-1252 text.
std::optional<DefinicionConsulta> leerDefinicion(const QString& archivo, const QString& vista)
{
    constexpr qint64 largo = 1202;
    // Offsets count bytes, so the slice is taken before decoding; the filler characters 0 and 255
    // are dropped before trimming, since they would otherwise shield the blanks next to them.
    const auto campo = [](const QByteArray& registro, int desde, int largoCampo) {
        QString t = base::Cp1252::decode(registro.mid(desde, largoCampo));
        t.remove(QChar(0));
        t.remove(QChar(255));
        return t.trimmed();
    };
    // The search stops at the first match, so a record in the user's file hides the installation's
    // record for the same view.
    for (const QString& a : base::CarpetaPrograma::BuscarEnAmbas(archivo)) {
        const QByteArray datos = base::CarpetaPrograma::Leer(a).value_or(QByteArray());
        // A file that could not be read counts as empty, and an incomplete record at the end is
        // ignored: 2500 bytes give two records and 96 unused bytes.
        for (qsizetype p = 0; p + largo <= datos.size(); p += largo) {
            const QByteArray registro = datos.mid(p, largo);
            if (campo(registro, 100, 100).compare(vista.trimmed(), Qt::CaseInsensitive) != 0) { continue; }
            DefinicionConsulta d;
            for (const QString& c : campo(registro, 200, 500).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                if (!c.trimmed().isEmpty()) { d.campos << c.trimmed(); }
            }
            d.condicion = campo(registro, 700, 500);
            return d;
        }
    }
    return std::nullopt;
}

// Position of the last ORDER BY outside quotes, brackets, comments and parentheses; -1 when none.
qsizetype posicionOrden(const QString& sql)
{
    // A single pass that skips quoted text, brackets and comments and tracks the parenthesis
    // depth, so an ORDER BY in a subquery or in an OVER clause is not taken for the query's own.
    qsizetype ultima = -1;
    int nivel = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (sql.at(i) == c) {
                    // A doubled quote is an escaped one: in 'it''s' the text goes on after the
                    // pair.
                    if (i + 1 < n && sql.at(i + 1) == c) { ++i; continue; }
                    break;
                }
            }
        } else if (c == QLatin1Char('[')) {
            while (i < n && sql.at(i) != QLatin1Char(']')) { ++i; }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n')) { ++i; }
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            // Leaves i on the closing "/", which the loop then steps over; an unclosed comment
            // ends the scan.
            i = fin < 0 ? n : fin + 1;
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')')) {
            --nivel;
        } else if (nivel == 0 && (c == QLatin1Char('o') || c == QLatin1Char('O'))
                   && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_')))) {
            // \G ties the match to position i. Without it the expression would find an ORDER BY
            // further on, perhaps inside parentheses, and i would be recorded as its position.
            static const QRegularExpression re(QStringLiteral(R"(\Gorder\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
            if (re.match(sql, i).hasMatch()) { ultima = i; }
        }
    }
    return ultima;
}

bool tieneTop(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*select\s+(?:distinct\s+)?top\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// "ORDER BY a.x DESC, [t].[y]" -> "ORDER BY x DESC, [y]".
QString ordenSinCalificar(const QString& orden)
{
    // The order is applied outside the derived table, where the aliases of the inner query no
    // longer exist, so the qualifiers in front of the column names have to go.
    static const QRegularExpression calificador(
        QStringLiteral(R"((^|,)(\s*)(?:(?:\[[^\]]+\]|[\w@#$]+)\.)+)"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression cabecera(QStringLiteral(R"(^order\s+by\s+)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = cabecera.match(orden);
    if (!m.hasMatch()) { return orden; }
    QString items = orden.mid(m.capturedLength());
    items.replace(calificador, QStringLiteral("\\1\\2"));
    return QStringLiteral("ORDER BY ") + items;
}

QString entreCorchetes(const QString& nombre) { return sqldialect::quoteIdentifier(nombre); }

bool esSelect(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*\(?\s*select\s)"), QRegularExpression::CaseInsensitiveOption);
    return re.match(texto).hasMatch();
}

// A caller's condition split into its condition and its ORDER BY.
std::pair<QString, QString> partesCondicion(const QString& condicion)
{
    // "WHERE a=1 ORDER BY b" gives "a=1" and "ORDER BY b"; callers may write the leading WHERE or
    // leave it out.
    QString c = condicion.trimmed();
    static const QRegularExpression where(QStringLiteral(R"(^where\s+)"), QRegularExpression::CaseInsensitiveOption);
    c.remove(where);
    const qsizetype p = posicionOrden(c);
    if (p < 0) { return {c, QString()}; }
    return {c.left(p).trimmed(), c.mid(p).trimmed()};
}

QString conWhere(const QStringList& condiciones)
{
    QStringList partes;
    for (const QString& c : condiciones) {
        // The parentheses keep an OR within its own condition: "a=1 OR b=2" and "c=3" become "
        // WHERE (a=1 OR b=2) AND (c=3)".
        if (!c.trimmed().isEmpty()) { partes << QLatin1Char('(') + c.trimmed() + QLatin1Char(')'); }
    }
    return partes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

} // namespace

std::pair<QString, QString> SepararOrden(const QString& sql)
{
    const QString texto = sql.trimmed();
    const qsizetype p = posicionOrden(texto);
    if (p < 0) { return {texto, QString()}; }
    const QString orden = ordenSinCalificar(texto.mid(p).trimmed());
    // With TOP the ORDER BY decides which rows are kept, so it stays in the text. It is returned
    // as well, because the order of a derived table does not carry over to the outer query.
    if (tieneTop(texto)) { return {texto, orden}; }
    return {texto.left(p).trimmed(), orden};
}

QString PatronBusqueda(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        // In LIKE these three characters are wildcards, and brackets make them literal: "50%"
        // becomes "%50[%]%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            r += QLatin1Char('[') + QString(c) + QLatin1Char(']');
        } else {
            r += c;
        }
    }
    return QLatin1Char('%') + r + QLatin1Char('%');
}

QString SqlBusqueda(const ConsultaBuscador& consulta, const QStringList& campos, bool conBusqueda)
{
    // Asks for one row more than the maximum, 501 for 500, so that a result beyond the limit can
    // be told from one that just fills it.
    QString sql = QStringLiteral("SELECT TOP %1 * FROM (").arg(consulta.maximoFilas + 1) + consulta.base
        + QStringLiteral(") AS B");
    if (conBusqueda && !campos.isEmpty()) {
        QStringList partes;
        // Each field adds its own "?", so the pattern has to be bound once per field: three fields
        // need three values.
        for (const QString& c : campos) { partes << QStringLiteral("B.") + entreCorchetes(c) + QStringLiteral(" LIKE ?"); }
        sql += QStringLiteral(" WHERE (") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!consulta.orden.isEmpty()) { sql += QLatin1Char(' ') + consulta.orden; }
    return sql;
}

Buscador::Buscador(ConexionBaseDatos* conexion)
    : m_conexion(conexion)
{
}

// Without a connection of its own, the object asks for the shared one at each call instead of
// remembering it.
ConexionBaseDatos& Buscador::conexion() const { return m_conexion ? *m_conexion : Conexion(); }

ConsultaBuscador Buscador::ArmarConsulta(const QString& origen, const QStringList* columnas, const QString& titulo,
                                         const QString& encabezados, const QString& condicion,
                                         const QString& consulta, int maximoFilas,
                                         const QString& textoInicial) const
{
    ConsultaBuscador c;
    c.campoClave = m_campoClave.trimmed();
    if (columnas) { c.columnasExtra = *columnas; }
    c.titulo = titulo.trimmed().isEmpty() ? QStringLiteral("Búsqueda") : titulo.trimmed();
    if (!encabezados.trimmed().isEmpty()) { c.encabezados = encabezados.split(QLatin1Char('|')); }
    // A maximum below 2, including 0 and negative values, selects the default.
    c.maximoFilas = maximoFilas < 2 ? FilasPredeterminadas : maximoFilas;
    c.seleccionMultiple = m_seleccionMultiple;
    c.busquedaActiva = m_opcionActiva;
    c.textoInicial = textoInicial;

    const QString o = origen.trimmed();
    const auto [condicionPropia, ordenPropio] = partesCondicion(condicion);
    QString fuente;
    QString ordenExtra;
    // A full query takes precedence over origen, and the caller's condition is not applied to it.
    if (!consulta.trimmed().isEmpty()) {
        fuente = consulta.trimmed();
    } else if (esSelect(o)) {
        fuente = o;
        if (!condicionPropia.isEmpty() || !ordenPropio.isEmpty()) {
            const auto [base, orden] = SepararOrden(o);
            // The SELECT becomes derived table F, so the caller's condition must name its output
            // columns, not its inner aliases. If the SELECT has TOP, the condition filters the
            // rows left after it.
            fuente = QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") AS F") + conWhere({condicionPropia});
            // The order is kept aside here because in the wrapped text any remaining ORDER BY lies
            // inside the parentheses, where the SepararOrden call below does not see it. The
            // caller's order replaces the SELECT's own.
            ordenExtra = ordenPropio.isEmpty() ? orden : ordenSinCalificar(ordenPropio);
        }
    } else {
        // The name goes into the SQL as plain text and cannot be bound as a parameter, so it is
        // checked before use, as are the field names below.
        ValidarIdentificador(o);
        const auto definicion = leerDefinicion(m_archivoConsultas, o);
        QStringList campos = definicion ? definicion->campos : QStringList();
        if (!campos.isEmpty()) {
            // A definition may leave out the key or the extra columns, so the missing ones are
            // appended: fields A and B with key Cod and extra column B give A,B,Cod. With "*"
            // nothing needs adding.
            QStringList necesarios = c.columnasExtra;
            if (!c.campoClave.isEmpty()) { necesarios.prepend(c.campoClave); }
            for (const QString& n : necesarios) {
                if (!n.trimmed().isEmpty() && !campos.contains(n.trimmed(), Qt::CaseInsensitive)) { campos << n.trimmed(); }
            }
            for (const QString& n : campos) { ValidarIdentificador(n); }
        }
        // nolock reads without waiting for writers, so the list may show rows that are not yet
        // committed.
        fuente = QStringLiteral("SELECT ") + (campos.isEmpty() ? QStringLiteral("*") : campos.join(QLatin1Char(',')))
            + QStringLiteral(" FROM ") + o + QStringLiteral(" with(nolock)")
            + conWhere({definicion ? definicion->condicion : QString(), condicionPropia});
        // Appended here and split off again just below, which also removes its qualifiers.
        if (!ordenPropio.isEmpty()) { fuente += QLatin1Char(' ') + ordenPropio; }
    }
    const auto [base, orden] = SepararOrden(fuente);
    c.base = base;
    c.orden = ordenExtra.isEmpty() ? orden : ordenExtra;
    return c;
}

void Buscador::Mostrar(const QString& origen, const QStringList* columnas, const QString& titulo,
                       const QString& encabezados, const QString& condicion, const QString& consulta, int maximoFilas,
                       const QString& textoInicial, QWidget* padre)
{
    // Cleared before the dialog opens, so that cancelling leaves no choice from an earlier search.
    m_valorElegido.clear();
    m_valoresElegidos.reset();
    const ConsultaBuscador c =
        ArmarConsulta(origen, columnas, titulo, encabezados, condicion, consulta, maximoFilas, textoInicial);
    BuscadorDialogo dlg(conexion().ConexionAdo(), c, padre ? padre : QApplication::activeWindow());
    dlg.cargar();
    if (dlg.exec() != QDialog::Accepted) { return; }
    // The choice is copied out while the dialog still exists; it is destroyed on return.
    m_valorElegido = dlg.valorElegido();
    m_valoresElegidos = dlg.valoresElegidos();
}

} // namespace suite
