#include "lookups/ast.h"

#include "lookups/EstadoConsultas.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "startup/Configuracion.h"

#include <cstdint>
#include <stdexcept>

namespace lookups {

namespace {

double ancho(const char* clave)
{
    QString aux;
    return vb::Val(startup::Cfg(QString::fromLatin1(clave), aux));
}

RuntimeError desbordamiento() { return RuntimeError(ErrNumber::Overflow, QStringLiteral("Desbordamiento")); }

std::int16_t entero16(double valor)
{
    try {
        return static_cast<std::int16_t>(vb::CInt(valor));
    } catch (const std::overflow_error&) {
        throw desbordamiento();
    }
}

} // namespace

void LeerDigitosNiveles()
{
    EstadoConsultas& e = estado();
    e.LargoCapitulo = entero16(ancho("DIGITOS_CAPITULO"));
    e.LargoSubCapitulo = entero16(double(e.LargoCapitulo) + ancho("DIGITOS_SUBCAPITULO"));
    e.LargoRubro = entero16(double(e.LargoSubCapitulo) + ancho("DIGITOS_RUBRO"));
    e.LargoSubRubro = entero16(double(e.LargoRubro) + ancho("DIGITOS_SUBRUBRO"));
    e.LargoCuenta = entero16(double(e.LargoSubRubro) + ancho("DIGITOS_CUENTA"));
    e.LargoSubCuenta = entero16(double(e.LargoCuenta) + ancho("DIGITOS_SUBCUENTA"));
    e.LargoTotal = e.LargoSubCuenta;
}

void LeerDigitosCuentas()
{
    EstadoConsultas& e = estado();
    e.DigitosCapitulo = entero16(ancho("Digitos_Capitulo"));
    e.DigitosSubCapitulo = entero16(ancho("Digitos_SubCapitulo"));
    e.DigitosRubro = entero16(ancho("Digitos_Rubro"));
    e.DigitosSubRubro = entero16(ancho("Digitos_SubRubro"));
    e.DigitosCuenta = entero16(ancho("Digitos_Cuenta"));
    e.DigitosSubCuenta = entero16(ancho("Digitos_SubCuenta"));
    int suma = 0;
    for (const std::int16_t d : {e.DigitosCapitulo, e.DigitosSubCapitulo, e.DigitosRubro, e.DigitosSubRubro,
                                 e.DigitosCuenta, e.DigitosSubCuenta}) {
        suma += d;
        if (suma < -32768 || suma > 32767) { throw desbordamiento(); }
    }
    e.DigitosTotal = static_cast<std::int16_t>(suma);
}

} // namespace lookups
