#pragma once

namespace lookups {

// The account-plan level widths, read from the settings table at every call into
// estado() (nothing is cached between calls).
//
// LeerDigitosNiveles: the running code lengths LargoCapitulo .. LargoSubCuenta
// (each the previous one plus the width of "DIGITOS_<level>", rounded half to
// even) and LargoTotal. LeerDigitosCuentas: the widths of "Digitos_<level>",
// each rounded, in DigitosCapitulo .. DigitosSubCuenta and their sum in
// DigitosTotal. A width is the leading number of the setting's text (0 when
// missing or not a number). A value outside the 16-bit range raises
// RuntimeError (overflow); the variables set before it keep their new values.
void LeerDigitosNiveles();
void LeerDigitosCuentas();

} // namespace lookups
