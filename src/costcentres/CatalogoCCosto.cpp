/*
 * Looks up accounts, distribution tables, stored distributions and cost centres through bound
 * queries and hands them back as plain values. The public lookups go through leer, which runs the
 * query afresh or, when the object keeps answers, stores each one under a normalised code. The
 * three kinds of distribution rows share filas, which takes the flags from the first row and then
 * collects the rows. A code that finds no row gives a default value, not an error, and a keeping
 * object remembers that answer too, so rows stored later stay unseen by it.
 */
#include "costcentres/CatalogoCCosto.h"

#include "platform/ado/Ado.h"
#include "suite/Instancias.h"

namespace costcentres {

namespace {

ado::Recordset abrir(const QString& sql, const QVariantList& valores)
{
    return suite::Conexion().ConexionAdo().OpenRecordset(sql, valores);
}

QString nz(const ado::Field& f) { return suite::Utilidades().Nz(f).toString(); }

// A stored flag read as the suite's programs read it: true when set.
bool marcado(const ado::Field& f)
{
    // Booleans are taken as they are; otherwise a number other than 0 counts as set, so -1 and 1
    // are both true, while text that is no number is false.
    const QVariant v = f.Value();
    if (f.Type() == ado::adBoolean || v.metaType().id() == QMetaType::Bool) { return v.toBool(); }
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok && n != 0;
}

// Codes compare as the database compares them: letter case and trailing blanks ignored.
QString clave(const QString& codigo)
{
    // Leading blanks stay significant: "ab  " becomes "AB", but "  ab" becomes "  AB", another
    // key.
    QString c = codigo;
    while (c.endsWith(QLatin1Char(' '))) { c.chop(1); }
    return c.toUpper();
}

CatalogoCCosto::Filas filas(const QString& sql, const QVariantList& valores)
{
    CatalogoCCosto::Filas r;
    ado::Recordset rs = abrir(sql, valores);
    // The flags are read before the loop because MoveNext leaves the first row behind. The loop
    // still starts on that row, so it is listed as well.
    if (!rs.Eof()) {
        r.codigo = nz(rs.Fields(QStringLiteral("CODIGO")));
        if (rs.HasField(QStringLiteral("VARIABLEPORUD"))) {
            const ado::Field f = rs.Fields(QStringLiteral("VARIABLEPORUD"));
            r.porUnidad = !f.IsNull() && marcado(f);
        }
        if (rs.HasField(QStringLiteral("PIDECONFIRMACION"))) {
            const ado::Field f = rs.Fields(QStringLiteral("PIDECONFIRMACION"));
            // A null or empty value leaves noPreguntar without a value, so a caller can tell "not
            // stored" from a stored no.
            if (!f.IsNull() && !nz(f).isEmpty()) { r.noPreguntar = marcado(f); }
        }
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        r.filas.append({nz(rs.Fields(QStringLiteral("CCOSTO"))).trimmed(), rs.Fields(QStringLiteral("PORCENTAJE")).toCurrency()});
    }
    return r;
}

} // namespace

template <class T, class F>
T CatalogoCCosto::leer(QHash<QString, T>& guardados, const QString& k, F&& consulta)
{
    if (!m_guardar) { return consulta(); }
    auto i = guardados.constFind(k);
    // The query runs before the insertion, so one that throws leaves nothing kept and the next
    // call tries again.
    if (i == guardados.constEnd()) { i = guardados.insert(k, consulta()); }
    return i.value();
}

CatalogoCCosto::Cuenta CatalogoCCosto::cuenta(const QString& codigo)
{
    return leer(m_cuentas, clave(codigo), [&] {
        Cuenta c;
        ado::Recordset rs =
            abrir(QStringLiteral("SELECT DESCRIPCION, CC_DIST, USACCOSTOS FROM MA_CUENTAS WHERE CODIGO = ?"), {codigo.trimmed()});
        if (!rs.Eof()) {
            c.existe = true;
            c.descripcion = nz(rs.Fields(0));
            c.ccDist = nz(rs.Fields(1));
            c.usaCCostos = !rs.Fields(2).IsNull() && rs.Fields(2).toLongLong() == 1;
        }
        return c;
    });
}

CatalogoCCosto::Filas CatalogoCCosto::tabla(const QString& codigo)
{
    return leer(m_tablas, clave(codigo), [&] {
        return filas(QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST  with(nolock)  WHERE CODIGO = ?"), {codigo});
    });
}

CatalogoCCosto::Filas CatalogoCCosto::propias(const QString& cuenta)
{
    return leer(m_propias, clave(cuenta), [&] {
        return filas(QStringLiteral("SELECT * FROM MA_CUENTASCCOSTO  with(nolock)  WHERE CODIGO = ?"), {cuenta.trimmed()});
    });
}

CatalogoCCosto::Filas CatalogoCCosto::deUnidad(const QString& cuenta, const QString& unidad)
{
    // Both codes form the key, so the same account read for two units gives two separate answers.
    return leer(m_unidades, clave(cuenta) + QLatin1Char('|') + clave(unidad), [&] {
        return filas(QStringLiteral("SELECT * FROM MA_CUENTASCCOSTO_UNEG  with(nolock)  WHERE CODIGO = ? AND UNEGOCIO = ?"),
                     {cuenta.trimmed(), unidad});
    });
}

CatalogoCCosto::Centro CatalogoCCosto::centro(const QString& codigo)
{
    return leer(m_centros, clave(codigo), [&] {
        Centro c;
        ado::Recordset rs = abrir(QStringLiteral("SELECT DESCRIPCION, TITULO FROM TA_CCOSTO WHERE CODIGO = ?"), {codigo});
        if (!rs.Eof()) {
            c.existe = true;
            c.descripcion = nz(rs.Fields(0));
            c.titulo = !rs.Fields(1).IsNull() && marcado(rs.Fields(1));
        }
        return c;
    });
}

} // namespace costcentres
