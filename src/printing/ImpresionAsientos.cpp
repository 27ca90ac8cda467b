/*
 * Prints accounting entries by building a selection formula for each and sending it with a report
 * to the shared report printer. ImprimirAsientosComprobante looks up the entries of a voucher and
 * passes them one by one to ImprimirAsientoContable, which sets the destination, picks the report
 * and calls ImprimirReporteAsiento. The destination lives in the shared printer object, so it has
 * to be set before the print call.
 */
#include "printing/ImpresionAsientos.h"

#include "printing/ComunesImpresion.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/report/ImpresorReportes.h"
#include "startup/Configuracion.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QList>

namespace printing {

namespace {

bool esCero(const QVariant& periodo)
{
    const QString texto = base::Trim(periodo.toString());
    // IsNumeric comes before Val because Val reads a text without digits as 0, and such a period
    // would then pass for period 0. A blank period is not zero either.
    return !texto.isEmpty() && base::IsNumeric(texto) && base::Val(texto) == 0;
}

} // namespace

QString FormulaSeleccionAsiento(const AsientoImpreso& a, bool periodoCeroPorComprobante)
{
    const suite::ConexionBaseDatos& cn = suite::Conexion();
    const QString comilla = QStringLiteral("'");
    // This part stands in both forms of the formula. Its four values are trimmed, while the period
    // below goes to FormatoValor as the variant it came in.
    const QString comprobante = QStringLiteral("{MV_ASIENTOS.TC} = ") + cn.FormatoValor(base::Trim(a.TC), comilla) +
                                QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + cn.FormatoValor(base::Trim(a.Sucursal), comilla) +
                                QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + cn.FormatoValor(base::Trim(a.Numero), comilla) +
                                QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + cn.FormatoValor(base::Trim(a.Letra), comilla);
    if (periodoCeroPorComprobante && esCero(a.Periodo)) { return comprobante; }
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + cn.FormatoValor(a.Periodo, comilla) + QStringLiteral(" AND ") + comprobante +
           QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + NumeroFormula(a.MesOperativo) +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + NumeroFormula(base::Trim(a.NumeroAsiento));
}

void ImprimirReporteAsiento(report::ImpresorReportes& motor, const QString& reporte, const QString& formula, const QString& subreporte)
{
    const QString empresa = startup::Cfg(QStringLiteral("NOMBRE"));
    // The arguments are positional: report, sort, selection, connection, five formulas, three
    // sub-reports. The sort list holds one empty entry when there is no sort.
    motor.Imprimir(reporte, QStringList{QString()}, formula, startup::sesion().CadenaDSN,
                   QStringLiteral("EMPRESA = '") + empresa + QLatin1Char('\''), QStringLiteral("ENQUEMONEDA = '1'"), QString(),
                   QString(), QString(), subreporte, QStringLiteral(""), QStringLiteral(""));
    // Reached only when Imprimir has not thrown, so a failed print leaves ValorFinal as it was.
    motor.setValorFinal(10);
}

void ImprimirAsientoContable(const AsientoImpreso& asiento, bool centroCosto, bool pantalla, bool mm80)
{
    const QString formula = FormulaSeleccionAsiento(asiento, true);
    report::ImpresorReportes& motor = startup::MotorImpresion();
    motor.setDestino(pantalla ? motor.DestinoPantalla() : motor.DestinoImpresora());
    motor.setPedirImpresora(true);
    // The cost-centre report wins over the 80 mm one: with centroCosto set, mm80 has no effect.
    if (centroCosto) {
        ImprimirReporteAsiento(motor, QStringLiteral("AsientoCCosto"), formula, QStringLiteral("AsientoSueldosCC"));
    } else {
        ImprimirReporteAsiento(motor, mm80 ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos"), formula,
                               QStringLiteral(""));
    }
}

void ImprimirAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha, bool centroCosto)
{
    QString sql = QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], MES_OPERATIVO, PERIODO FROM "
                                 "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");
    // Positions count from 1: "000100001234A" splits into branch "0001", number "00001234" and
    // letter "A". The values follow the order of the question marks, so the date has to be
    // appended last.
    QVariantList valores{TC, base::Mid(IdComprobante, 1, 4), base::Mid(IdComprobante, 5, 8), base::Mid(IdComprobante, 13, 1)};
    // The date limits the entries only when there is one.
    if (!base::Trim(Fecha).isEmpty()) {
        sql += QStringLiteral(" AND FECHA = ?");
        const std::optional<QDate> dia = base::Regional::parseDate(base::Trim(Fecha));
        // A text that does not parse as a date is bound as it came, and the database decides what
        // it matches.
        valores << (dia ? QVariant(*dia) : QVariant(Fecha));
    }
    // The grouping gives one row for each distinct entry number, month and period; without it, an
    // entry stored in several rows would print once per row.
    sql += QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], MES_OPERATIVO, PERIODO");

    // Read first, so that no recordset stays open while the entries show.
    QList<AsientoImpreso> asientos;
    {
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(sql, valores);
        const suite::FuncionesComunes& u = suite::Utilidades();
        for (; !rs.Eof(); rs.MoveNext()) {
            AsientoImpreso a;
            a.TC = TC;
            a.Sucursal = base::Mid(IdComprobante, 1, 4);
            a.Numero = base::Mid(IdComprobante, 5, 8);
            a.Letra = base::Mid(IdComprobante, 13, 1);
            a.MesOperativo = u.Nz(rs.Value(QStringLiteral("MES_OPERATIVO"))).toString();
            a.NumeroAsiento = u.Nz(rs.Value(QStringLiteral("NUMERO ASIENTO"))).toString();
            a.Periodo = u.Nz(rs.Value(QStringLiteral("PERIODO")));
            asientos << a;
        }
        rs.Close();
    }
    // The entries go to the screen, whatever destination the report printer had before.
    for (const AsientoImpreso& a : asientos) { ImprimirAsientoContable(a, centroCosto, true, false); }
}

} // namespace printing
