#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// Loads the settings the program keeps in memory into sesion(), each converted
// by its fixed rule, and the connected user's business unit and proforma flag
// from ta_usuarios. A failing step leaves its value as it was and the next one
// runs. carpetaPrograma ends in '/'.
void CargarConfiguracion(const QString& carpetaPrograma);

// The suite's sales programs that take their decimals from
// "CantidadDecimalesVentas" (executable names, letter case ignored).
const QStringList& ProgramasDeVenta();

} // namespace startup
