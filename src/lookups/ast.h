#pragma once

#include <QString>

#include <cstdint>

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

// Running code lengths of the six account-plan levels (the last is the full code length).
struct LargosNivel {
    std::int16_t L1 = 0, L2 = 0, L3 = 0, L4 = 0, L5 = 0, L6 = 0;
};
// The lengths as the settings now give them (LeerDigitosCuentas and LeerDigitosNiveles run first).
LargosNivel LeerLargosNivel();

// The level of an account code, by its length against the level lengths: an
// HTML colour for the level, and the code length of the next and of the
// previous level (0 before the first). An empty code is of the first level.
QString ColorNivelCuenta(const QString& cuenta, const LargosNivel& l);
std::int16_t LargoNivelProximo(const QString& cuenta, const LargosNivel& l);
std::int16_t LargoNivelAnterior(const QString& cuenta, const LargosNivel& l);

} // namespace lookups
