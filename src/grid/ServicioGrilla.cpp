/*
 * Counts the rows of a grid query and loads or saves the columns a user chose. A count has up to
 * three ways, tried in turn: reading the keys, a COUNT(*) around the query, and opening the query
 * itself. A failure in either of the first two leads to the next, while a cancellation ends the
 * count. The choice is kept in TA_CONFIG_FORM as items joined with '|', which one method writes
 * and the other takes apart.
 */
#include "grid/ServicioGrilla.h"

#include "grid/GridLog.h"
#include "grid/PaginacionGrilla.h"
#include "platform/ado/Ado.h"
#include "platform/ado/StatementInterrupt.h"
#include "platform/ado/Transaction.h"
#include "suite/Instancias.h"

namespace grid {

namespace {

// The statement without the ORDER BY that ends it (one inside brackets stays).
QString sinOrdenFinal(const QString& sql)
{
    // Only the last "order by" is looked at, and it is cut when the text after it has balanced
    // brackets and no quote. In "(SELECT TOP 5 a FROM t ORDER BY a) x" the rest holds one ')' and
    // no '(', so the text stays whole.
    const qsizetype p = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
    if (p < 0) { return sql; }
    const QString resto = sql.mid(p);
    return resto.count(u'(') == resto.count(u')') && !resto.contains(u'\'') ? sql.left(p) : sql;
}

const QString kNombreEleccion = QStringLiteral("@QMDBGRID");
const QString kObjetoEleccion = QStringLiteral("@QmDbGrid");

} // namespace

ServicioGrilla::Conteo ServicioGrilla::Contar(const Sql& sentencia, const Sql& claves, PaginacionGrilla& paginas,
                                              const QString& firma, const std::function<bool()>& cancelar)
{
    ado::Connection& c = m_conexion;
    const QString cuerpo = sinOrdenFinal(sentencia.texto);
    // The old sample goes first, so that a count that fails or is cancelled leaves no keys of an
    // earlier query behind.
    paginas.FijarMuestra({}, 0, QString());
    if (!claves.vacio()) {
        // In the key's order the count reads the keys and keeps one every so many rows, so that
        // any page is later found from a key near it.
        ado::StatementInterrupt interrupcion(c, cancelar);
        try {
            ado::Recordset rs = c.OpenRecordset(claves.texto, claves.valores);
            // At least 1, because n % paso below would otherwise divide by zero.
            qint64 paso = qMax<qint64>(1, paginas.TamanoPagina());
            QList<QVariant> muestra;
            long n = 0;
            while (!rs.Eof()) {
                ++n;
                if (n % paso == 0) {
                    muestra << rs.Fields(0).Value();
                    // Entry i holds the key of row (i + 1) * paso, so keeping the odd entries
                    // leaves the multiples of twice the step. With a step of 50, the 2049 keys of
                    // rows 50, 100, 150... become the 1024 of rows 100, 200..., and the step
                    // becomes 100.
                    if (muestra.size() > 2048) {
                        QList<QVariant> mitad;
                        for (qsizetype i = 1; i < muestra.size(); i += 2) { mitad << muestra[i]; }
                        muestra = mitad;
                        paso *= 2;
                    }
                }
                rs.MoveNext();
            }
            rs.Close();
            paginas.FijarMuestra(muestra, paso, firma);
            return {n, false};
        } catch (const std::exception& e) {
            c.errors().Clear();
            if (interrupcion.interrupted()) { return {0, true}; }
            qCDebug(lcGrid).noquote() << "grilla: cuenta sin claves:" << e.what();
        }
    }
    // A procedure call cannot stand inside a FROM, so it goes straight to the last way.
    if (!Contiene(cuerpo.left(12), QStringLiteral("exec"))) {
        ado::StatementInterrupt interrupcion(c, cancelar);
        try {
            ado::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM (") + cuerpo + QStringLiteral(") lupario_cuenta"),
                                                sentencia.valores);
            const long n = long(rs.Fields(0).toLongLong());
            rs.Close();
            return {n, false};
        } catch (const std::exception& e) {
            if (interrupcion.interrupted()) {
                c.errors().Clear();
                return {0, true};
            }
            qCDebug(lcGrid).noquote() << "grilla: cuenta por filas:" << e.what();
        }
    }
    // The last way has no interruption: cancelar is not asked here, and an error goes to the
    // caller.
    ado::Recordset rs = c.OpenRecordset(sentencia.texto, sentencia.valores, ado::adOpenStatic);
    const long n = rs.RecordCount();
    rs.Close();
    return {n, false};
}

QStringList ServicioGrilla::LeerEleccion(const QString& formulario, const QString& usuario)
{
    const suite::FuncionesComunes& u = suite::Utilidades();
    // The three keys take the same widths as in GrabarEleccion, so that the search meets the row
    // it saved.
    ado::Recordset rs = m_conexion.OpenRecordset(
        QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ? AND NOMBRE = ?"),
        {u.AjustarAncho(formulario, 100), u.AjustarAncho(usuario, 50), u.AjustarAncho(kNombreEleccion, 50)});
    if (rs.Eof()) { return {}; }
    const QString valor = u.Nz(rs.Fields(0)).toString();
    rs.Close();
    QStringList nombres;
    for (const QString& item : valor.split(u'|', Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        // From "[Cod]|[a]]b]|Id" come the names Cod and a]b; the bare Id is skipped.
        if (!t.startsWith(u'[') || !t.endsWith(u']')) { continue; }
        nombres << t.mid(1, t.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    }
    return nombres;
}

void ServicioGrilla::GrabarEleccion(const QString& formulario, const QString& usuario, const QStringList& items)
{
    const suite::FuncionesComunes& u = suite::Utilidades();
    const QString f = u.AjustarAncho(formulario, 100);
    const QString quien = u.AjustarAncho(usuario, 50);
    const QString nombre = u.AjustarAncho(kNombreEleccion, 50);
    const QString objeto = u.AjustarAncho(kObjetoEleccion, 50);
    ado::Transaction transaccion(m_conexion);
    m_conexion.ExecuteBound(QStringLiteral("DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ? AND NOMBRE = ?"),
                            {f, quien, nombre});
    m_conexion.ExecuteBound(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                                           "VALUES (?,?,?,?,?,?,?)"),
                            {f, quien, objeto, nombre, u.AjustarAncho(QStringLiteral("CamposSel"), 50), objeto, items.join(u'|')});
    transaccion.Commit();
}

} // namespace grid
