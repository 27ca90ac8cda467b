/*
 * Builds rows for the print tables and runs the inserts and deletes through a CorridaImpresion. A
 * FilaAuxiliar collects column and value pairs, then yields the statement and its values as two
 * separate results, which match only if no column is added between the two calls. Rows belong to a
 * station through USUARIO, the key the deletes use.
 */
#include "printing/TablasImpresion.h"

#include "printing/CorridaImpresion.h"

#include "platform/base/Vb.h"

#include <QStringList>

namespace printing {

// Returns the row itself so calls can be chained. A repeated name, in any letter case, keeps its
// first position and spelling.
FilaAuxiliar& FilaAuxiliar::agregar(const QString& columna, const QVariant& valor)
{
    for (auto& campo : m_campos) {
        // A name of another length is another column: no call for it.
        if (campo.first.size() == columna.size() && base::EqualsIgnoringCase(campo.first, columna)) {
            campo.second = valor;
            return *this;
        }
    }
    if (m_campos.isEmpty()) { m_campos.reserve(24); }   // the columns of an item row
    m_campos.append({columna, valor});
    return *this;
}

bool FilaAuxiliar::tiene(const QString& columna) const
{
    for (const auto& campo : m_campos) {
        if (base::EqualsIgnoringCase(campo.first, columna)) { return true; }
    }
    return false;
}

QVariant FilaAuxiliar::valor(const QString& columna) const
{
    for (const auto& campo : m_campos) {
        if (base::EqualsIgnoringCase(campo.first, columna)) { return campo.second; }
    }
    return {};
}

QString FilaAuxiliar::sentencia(const QString& tabla) const
{
    // Written once per row of a voucher: one string, no lists in between.
    QString sql;
    // Only a capacity hint: the string grows by itself when the text is longer.
    qsizetype largo = tabla.size() + 32 + 2 * m_campos.size();
    for (const auto& campo : m_campos) { largo += campo.first.size(); }
    sql.reserve(largo);
    sql += QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (");
    for (qsizetype i = 0; i < m_campos.size(); ++i) {
        if (i > 0) { sql += QLatin1Char(','); }
        sql += m_campos[i].first;
    }
    sql += QStringLiteral(") VALUES (");
    // One placeholder per column, in the order of m_campos, which valores() follows too. Names go
    // into the text as they are; only values are bound.
    for (qsizetype i = 0; i < m_campos.size(); ++i) { sql += i > 0 ? QLatin1String(",?") : QLatin1String("?"); }
    sql += QLatin1Char(')');
    return sql;
}

QVariantList FilaAuxiliar::valores() const
{
    QVariantList v;
    v.reserve(m_campos.size());
    for (const auto& campo : m_campos) { v << campo.second; }
    return v;
}

bool InsertarFila(CorridaImpresion& corrida, const FilaAuxiliar& fila, const QString& que)
{
    // A failed insert returns before the count, so contarFilas covers written rows only.
    if (!corrida.ejecutar(fila.sentencia(), fila.valores(), que)) { return false; }
    corrida.contarFilas();
    return true;
}

void BorrarFilasEstacion(CorridaImpresion& corrida, bool qr)
{
    const QVariantList estacion{corrida.estacion()};
    corrida.ejecutar(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ? "), estacion,
                     QStringLiteral("No se pudieron borrar las filas de impresión anteriores de la estación"));
    // The result of the first delete is not consulted here.
    if (qr) {
        corrida.ejecutar(QStringLiteral("DELETE Aux_MV_CpteQR where USUARIO = ? "), estacion,
                         QStringLiteral("No se pudieron borrar las imágenes de impresión anteriores de la estación"));
    }
}

} // namespace printing
