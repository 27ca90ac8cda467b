/*
 * Tests a date text against a range and reads a voucher's latest status from the database. Nothing
 * is kept between calls: UltEstado works through the connection it is given, in two reads, where
 * the history row gives the code and the catalogue turns it into text and colour.
 */
#include "analysis/EstadosComprobante.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"

namespace analysis {

bool WhereFecha(const QString& Fecha, const QString& FechaHasta, const QString& FechaDesde)
{
    if (Fecha.isEmpty() || (FechaDesde.isEmpty() && FechaHasta.isEmpty())) { return false; }
    auto cmp = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); };
    if (!FechaDesde.isEmpty() && !FechaHasta.isEmpty()) { return cmp(FechaDesde, Fecha) <= 0 && cmp(Fecha, FechaHasta) <= 0; }
    // One bound alone is strict, unlike the pair: with only FechaHasta "2024-03-10" the date
    // "2024-03-10" gives false; with FechaDesde "2024-03-01" added it gives true.
    if (!FechaHasta.isEmpty()) { return cmp(Fecha, FechaHasta) < 0; }
    return cmp(Fecha, FechaDesde) > 0;
}

QString UltEstado(ado::Connection& conexion, const QString& TC, const QString& Nro, QString& ColorEstado)
{
    ado::Recordset historia = conexion.OpenRecordset(
        QStringLiteral("select idestado as estado, FechaHora from v_mv_status (nolock) where tc = ") + ado::QuoteText(TC) +
        QStringLiteral(" and idcomprobante = ") + ado::QuoteText(Nro) + QStringLiteral("  ORDER BY FECHAHORA DESC"));
    if (historia.Eof()) { return {}; }
    const QString codigo = historia.Fields(QStringLiteral("estado")).toString();
    const QVariant fechaHora = historia.Fields(QStringLiteral("FechaHora")).Value();
    // Code and time are copied out first, as the recordset is not read after closing.
    historia.Close();
    ado::Recordset catalogo =
        conexion.OpenRecordset(QStringLiteral("select * from v_ta_status where codigoestado=") + ado::QuoteText(codigo));
    if (catalogo.Eof()) { return {}; }
    // A state without a colour has an empty one.
    ColorEstado = base::CStr(catalogo.Fields(QStringLiteral("Color")).Value());
    return base::Trim(catalogo.Fields(QStringLiteral("Descripcion")).toString()) + QLatin1Char('-') + base::CStr(fechaHora);
}

QString obtenerColor(const QString& TC, const QString& Nro)
{
    Q_UNUSED(TC);
    Q_UNUSED(Nro);
    return {};
}

} // namespace analysis
