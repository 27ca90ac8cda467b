/*
 * Stores, lists, reads and deletes report configurations, each spread over settings rows whose
 * keys are a prefix plus the configuration's name. Guardar, Leer and Borrar trim the name first,
 * so they reach the same keys. The columns row doubles as the mark of existence: Guardar puts a
 * fixed word in its value and the list in its auxiliary value, and Leer tests the former. Writes
 * and deletes run inside a transaction that is committed only after the last row, and failures
 * leave as RuntimeError.
 */
#include "analysis/ConfiguracionesAnalisis.h"

#include "platform/ado/Ado.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Vb.h"
#include "startup/Configuracion.h"
#include "suite/Instancias.h"

namespace analysis::configuraciones {

namespace {

QString clave(const char* prefijo, const QString& nombre) { return QLatin1String(prefijo) + nombre; }

// Every key of a configuration, the columns' first.
QStringList claves(const QString& nombre)
{
    QStringList c;
    for (const char* p : {PrefijoColumnas, PrefijoCondicion, PrefijoTotalizar, PrefijoAgrupar, PrefijoAgrupar2, PrefijoOrdenar}) {
        c << clave(p, nombre);
    }
    return c;
}

// A setting read as the report uses it: a missing row (a single blank) reads empty.
QString leer(const char* prefijo, const QString& nombre, QString* aux = nullptr)
{
    QString valorAux;
    // Cfg returns the value and fills valorAux by reference, so the auxiliary text can be read
    // only after this call.
    const QString valor = base::Trim(startup::Cfg(clave(prefijo, nombre), valorAux));
    if (aux) { *aux = base::Trim(valorAux); }
    return valor;
}

} // namespace

QStringList Nombres(ado::Connection& conexion)
{
    ado::Recordset rs = conexion.OpenRecordset(
        QStringLiteral("Select * from ta_configuracion where clave like 'VEVACfg_%' order by clave"));
    QStringList nombres;
    const qsizetype largo = qsizetype(qstrlen(PrefijoColumnas));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString c = rs.Fields(QStringLiteral("Clave")).toString();
        // The LIKE takes "_" for any character: only keys with the prefix itself count.
        if (!c.startsWith(QLatin1String(PrefijoColumnas), Qt::CaseInsensitive)) { continue; }
        // The rest of the key is the name: "VEVACfg_VENTAS" gives "VENTAS".
        nombres << c.mid(largo);
    }
    return nombres;
}

QString ListaColumnas(const QStringList& columnas)
{
    QString lista;
    // The separator also follows the last item: "A" and " B " are stored as "A|B|".
    for (const QString& c : columnas) { lista += base::Trim(c) + QLatin1Char('|'); }
    return lista;
}

QStringList ItemsColumnas(const QString& lista)
{
    QString resto = lista;
    if (resto.startsWith(QLatin1Char('|'))) { resto.remove(0, 1); }
    QStringList items;
    for (const QString& item : resto.split(QLatin1Char('|'))) {
        // The closing separator leaves an empty last piece, dropped here. Items that stay keep
        // their own blanks; only the test trims them.
        if (!base::Trim(item).isEmpty()) { items << item; }
    }
    return items;
}

void Guardar(const QString& nombre, const QStringList& columnas, const Textos& textos)
{
    const QString n = base::Trim(nombre);
    // Without a name the keys would be the bare prefixes, so it is refused before the transaction
    // opens.
    if (n.isEmpty()) { throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("La configuración no tiene nombre.")); }
    ado::Transaction transaccion(suite::Conexion().ConexionAdo());
    auto grabar = [&n](const char* prefijo, const QString& valor, const QString& valorAux) {
        // A failed write is turned into an exception, which leaves Guardar before Commit and so
        // keeps the rows already written from standing alone.
        if (!startup::GrabaDfg(clave(prefijo, n), valor, valorAux, false, QStringLiteral("DATOS"), true)) {
            throw base::RuntimeError(base::ErrNumber::DatabaseError,
                               QStringLiteral("No se pudo grabar la clave %1 de la configuración.").arg(clave(prefijo, n).toUpper()));
        }
    };
    // "AUX" goes in the value because Leer takes a non-empty value as proof that the configuration
    // exists.
    grabar(PrefijoColumnas, QStringLiteral("AUX"), ListaColumnas(columnas));
    grabar(PrefijoCondicion, base::Trim(textos.condicion), {});
    grabar(PrefijoTotalizar, base::Trim(textos.totalizar), {});
    grabar(PrefijoAgrupar, base::Trim(textos.agrupar), {});
    grabar(PrefijoAgrupar2, base::Trim(textos.agrupar2), {});
    grabar(PrefijoOrdenar, base::Trim(textos.ordenar), {});
    transaccion.Commit();
}

Leida Leer(const QString& nombre)
{
    const QString n = base::Trim(nombre);
    Leida l;
    // Existence comes from the value, not from the list, so a configuration without columns still
    // counts as existing.
    l.existe = !leer(PrefijoColumnas, n, &l.columnas).isEmpty();
    l.textos.condicion = leer(PrefijoCondicion, n);
    l.textos.totalizar = leer(PrefijoTotalizar, n);
    l.textos.agrupar = leer(PrefijoAgrupar, n);
    l.textos.agrupar2 = leer(PrefijoAgrupar2, n);
    l.textos.ordenar = leer(PrefijoOrdenar, n);
    return l;
}

std::optional<ConfiguracionReporte> ParaReporte(const QString& nombre)
{
    const Leida l = Leer(nombre);
    if (!l.existe) { return std::nullopt; }
    // The order follows the fields of ConfiguracionReporte, not those of Textos; all are QString,
    // so a swap would compile. The condition has no field there and must be obtained through Leer.
    return ConfiguracionReporte{l.columnas, l.textos.ordenar, l.textos.agrupar, l.textos.agrupar2, l.textos.totalizar};
}

void Borrar(const QString& nombre)
{
    const QString n = base::Trim(nombre);
    suite::ConexionBaseDatos& cn = suite::Conexion();
    ado::Transaction transaccion(cn.ConexionAdo());
    for (const QString& c : claves(n)) {
        cn.Ejecutar(QStringLiteral("DELETE FROM ta_configuracion WHERE CLAVE = ") + suite::Utilidades().TextoParaSQL(c));
        // The connection's errors are read after each DELETE, before the next one runs; throwing
        // here skips the Commit.
        const ado::Errors& errores = cn.ConexionAdo().errors();
        if (errores.Count() > 0) { throw base::RuntimeError(base::ErrNumber::DatabaseError, errores[0].Description); }
    }
    transaccion.Commit();
}

} // namespace analysis::configuraciones
