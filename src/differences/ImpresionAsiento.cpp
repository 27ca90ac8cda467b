/*
 * Prints a saved accounting entry on a printer chosen by the user. The values that identify the
 * entry are packed into one structure and turned into a selection formula, which limits the report
 * to that entry. The formula is ready before the printer dialog opens, and the report runs only
 * once the dialog is accepted.
 */
#include "differences/ImpresionAsiento.h"

#include "differences/DifferencesLog.h"
#include "platform/base/Vb.h"
#include "printing/ImpresionAsientos.h"
#include "platform/report/SelectorImpresora.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace differences {

namespace {

// The initialisation goes by position and six neighbours are all QString, so the compiler would
// not notice two of them swapped: the month comes before the entry number.
printing::AsientoImpreso asiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                                 const QString& Mes_Operativo, const QString& AsientoActual, const QVariant& Periodo)
{
    return printing::AsientoImpreso{TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo};
}

} // namespace

QString FormulaSeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                                const QString& letra, const QString& Mes_Operativo, const QString& AsientoActual,
                                const QVariant& Periodo)
{
    // The entry as the window saved it: always by its period, month and number.
    return printing::FormulaSeleccionAsiento(asiento(TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo), false);
}

void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                     const QString& Mes_Operativo, const QString& AsientoActual, const QVariant& Periodo,
                     QWidget* padre)
{
    try {
        const QString formula =
            FormulaSeleccionAsiento(TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo);
        report::ImpresorReportes& motor = startup::MotorImpresion();
        // Keeps the engine from asking for a printer itself, since the selector below already
        // does.
        motor.setPedirImpresora(false);
        report::SelectorImpresora selector;
        selector.Mostrar(padre);
        if (!selector.Aceptado()) { return; }
        motor.setDestino(motor.DestinoImpresora());
        // Without noquote the QString would be logged in quotes with its special characters
        // escaped.
        qCDebug(lcDifferences).noquote() << "entry print:" << formula;
        printing::ImprimirReporteAsiento(motor, QStringLiteral("Asientos"), formula);
    } catch (const std::exception& e) {
        // Exceptions end here and nothing is returned, so the caller cannot tell a failure from a
        // cancelled dialog.
        suite::Utilidades().MostrarError(e, QStringLiteral("ImprimirAsientos"));
    }
}

} // namespace differences
