#pragma once

#include "platform/ado/Ado.h"

#include <QString>

#include <optional>

namespace startup {

// Is there a row of Tabla by Condicion (text of the program, with or without its
// WHERE) or, without one, by Campo compared with Valor as the kind Tipo says:
// 8 text (the column trimmed, the value quoted), 3/4/5 numbers (the number at
// the start of Valor), 7 and any other kind a ready literal given by the program.
// With rs the recordset is (re)opened on the query and left on its first row for
// the caller; SoloLectura opens it forward-only and read-only, else with its own
// cursor and lock types. Errors show a box with Abort, Retry and Ignore.
bool ExisteRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, ado::Recordset* rs = nullptr,
                    std::optional<int> Tipo = std::nullopt, const QString& Condicion = {}, bool SoloLectura = true);

// Is there an account in MA_CUENTAS with the code Cuenta, by its main code or by
// its optional code? On a match by optional code Cuenta becomes the main code
// and PorCodigoOpcional True. rs receives the last recordset opened. Errors
// reach the caller.
bool ExisteCuenta(QString& Cuenta, ado::Recordset& rs, bool SoloLectura, bool& PorCodigoOpcional);

} // namespace startup
