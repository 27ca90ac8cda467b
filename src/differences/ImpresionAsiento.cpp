#include "differences/ImpresionAsiento.h"

#include "differences/DifferencesLog.h"
#include "platform/base/Vb.h"
#include "platform/report/SelectorImpresora.h"
#include "startup/Configuracion.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace differences {

QString FormulaSeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                                const QString& letra, const QString& Mes_Operativo, const QString& AsientoActual,
                                const QVariant& Periodo)
{
    const suite::ConexionBaseDatos& cn = suite::Conexion();
    const QString comilla = QStringLiteral("'");
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + cn.FormatoValor(Periodo, comilla) +
           QStringLiteral(" AND {MV_ASIENTOS.TC} = ") + cn.FormatoValor(vb::Trim(TC), comilla) +
           QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + cn.FormatoValor(vb::Trim(Sucursal), comilla) +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + cn.FormatoValor(vb::Trim(Numero), comilla) +
           QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + cn.FormatoValor(vb::Trim(letra), comilla) +
           QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + Mes_Operativo +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + vb::Trim(AsientoActual);
}

void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                     const QString& Mes_Operativo, const QString& AsientoActual, const QVariant& Periodo,
                     QWidget* padre)
{
    try {
        const QString formula =
            FormulaSeleccionAsiento(TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo);
        ImpresorReportes& motor = startup::MotorImpresion();
        motor.setPedirImpresora(false);
        SelectorImpresora selector;
        selector.Mostrar(padre);
        if (!selector.Aceptado()) { return; }
        motor.setDestino(motor.DestinoImpresora());
        const QString empresa = startup::Cfg(QStringLiteral("NOMBRE"));
        qCDebug(lcDifferences).noquote() << "entry print:" << formula;
        motor.Imprimir(QStringLiteral("Asientos"), QStringList{QString()}, formula, startup::sesion().CadenaDSN,
                       QStringLiteral("EMPRESA = '") + empresa + QLatin1Char('\''),
                       QStringLiteral("ENQUEMONEDA = '1'"));
        motor.setOpcionFinal(10);
    } catch (const std::exception& e) {
        suite::Utilidades().MostrarError(e, QStringLiteral("ImprimirAsientos"));
    }
}

} // namespace differences
