#pragma once

#include <cstdint>

namespace lookups {

// What the lookup, numbering and account-rule routines keep between calls, for
// the whole run. One instance (estado()); tests start from a clean one with
// reiniciarEstado(). UI thread only.
struct EstadoConsultas {
    // Row limit of the entity searches: the setting TopConsArt, 1000 when it is
    // missing, not a number or 0. Rewritten at every search.
    long TopeConsulta = 1000;

    // The booklet (TALONARIO) the last proposal chose or the last validation found.
    std::int16_t TalonarioActual = 0;

    // Account-code lengths at which the account levels 1 to 6 end (the running sums
    // of the DIGITOS_* settings) and their total; set by LeerDigitosNiveles.
    std::int16_t LargoCapitulo = 0;
    std::int16_t LargoSubCapitulo = 0;
    std::int16_t LargoRubro = 0;
    std::int16_t LargoSubRubro = 0;
    std::int16_t LargoCuenta = 0;
    std::int16_t LargoSubCuenta = 0;
    std::int16_t LargoTotal = 0;

    // The width of each level part and their sum; set by LeerDigitosCuentas.
    std::int16_t DigitosCapitulo = 0;
    std::int16_t DigitosSubCapitulo = 0;
    std::int16_t DigitosRubro = 0;
    std::int16_t DigitosSubRubro = 0;
    std::int16_t DigitosCuenta = 0;
    std::int16_t DigitosSubCuenta = 0;
    std::int16_t DigitosTotal = 0;
};

EstadoConsultas& estado();
// Back to the state of a program that has just started (tests).
void reiniciarEstado();

} // namespace lookups
