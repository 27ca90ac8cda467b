#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace differences {

// The selection formula of the printed entry: the fiscal period, voucher
// type, branch, number and letter as text literals (trimmed), the operating
// month as it comes, and the entry number trimmed.
QString FormulaSeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                                const QString& letra, const QString& Mes_Operativo, const QString& AsientoActual,
                                const QVariant& Periodo);

// Prints one accounting entry (report "Asientos") on the printer the user
// picks in the printer dialog; a cancelled dialog prints nothing and says
// nothing. A failure of the report printer is shown in the error dialog.
void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                     const QString& Mes_Operativo, const QString& AsientoActual, const QVariant& Periodo,
                     QWidget* padre = nullptr);

} // namespace differences
