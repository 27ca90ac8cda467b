#pragma once

// Whether an account of MA_CUENTAS is of a withholding medium (MedioDePago): "RI" IVA, "RG"
// Ganancias, "RB" gross income, "RO" other withholdings. Each gives the code itself when the
// account has that medium, else (and for an empty code) the empty text. A failing query
// reaches the caller as RuntimeError.

#include <QString>

namespace printing {

QString ValidaCuentaRI(const QString& cuenta);
QString ValidaCuentaRG(const QString& cuenta);
QString ValidaCuentaRB(const QString& cuenta);
QString ValidaCuentaRO(const QString& cuenta);

} // namespace printing
