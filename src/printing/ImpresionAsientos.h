#pragma once

#include <QString>
#include <QVariant>

namespace report {
class ImpresorReportes;
}

namespace printing {

// The printing of accounting entries through the report printer: the one way an entry prints,
// for the vouchers printed as their entries and for the differences window alike.

// One entry: the voucher that generated it, its operating month, entry number and fiscal period
// (a number or text, as read from the row).
struct AsientoImpreso {
    QString TC;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString MesOperativo;
    QString NumeroAsiento;
    QVariant Periodo;
};

// The selection formula of the entry: the period (formatted as it comes), the voucher's type,
// branch, number and letter as trimmed text literals, the operating month as given and the
// entry number trimmed. With periodoCeroPorComprobante and a period of 0, only the voucher's
// type, branch, number and letter. The month and the entry number are written bare when they are
// numbers and quoted otherwise.
QString FormulaSeleccionAsiento(const AsientoImpreso& asiento, bool periodoCeroPorComprobante);

// Prints the entry with the report given ("Asientos", "Asientos_80mm", "AsientoCCosto") and its
// sub-report on the report printer's current destination, with the formulas of the company name
// (setting NOMBRE) and the currency, then writes 10 to its ValorFinal. Failures are thrown.
void ImprimirReporteAsiento(report::ImpresorReportes& motor, const QString& reporte, const QString& formula,
                            const QString& subreporte = {});

// Prints one entry on the screen (pantalla) or the printer, asking for the printer first: the
// report "AsientoCCosto" with its sub-report "AsientoSueldosCC" when centroCosto is set, else
// "Asientos_80mm" when mm80 is, else "Asientos". Failures are thrown.
void ImprimirAsientoContable(const AsientoImpreso& asiento, bool centroCosto, bool pantalla, bool mm80);

// Prints every entry that the voucher (type, 13-character id) generated on the date (regional
// text; empty: any date) on the screen, one print each; a voucher without entries prints nothing.
// Failures are thrown: the entries after a failing one do not print.
void ImprimirAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha, bool centroCosto);

} // namespace printing
