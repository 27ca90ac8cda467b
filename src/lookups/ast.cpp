/*
 * Turns the account-plan widths in the settings into code lengths held in the shared estado(), and
 * classifies account codes by comparing their length with those lengths. A setting goes from text
 * to number to checked 16-bit value. The classifying functions touch neither settings nor
 * estado(): they work on a LargosNivel, which LeerLargosNivel fills after refreshing both groups
 * of variables.
 */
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
    return base::Val(startup::Cfg(QString::fromLatin1(clave), aux));
}

base::RuntimeError desbordamiento() { return base::RuntimeError(base::ErrNumber::Overflow, QStringLiteral("Desbordamiento")); }

std::int16_t entero16(double valor)
{
    // CInt's overflow_error is changed into the RuntimeError that callers are told to expect.
    try {
        return static_cast<std::int16_t>(base::CInt(valor));
    } catch (const std::overflow_error&) {
        throw desbordamiento();
    }
}

} // namespace

void LeerDigitosNiveles()
{
    EstadoConsultas& e = estado();
    e.LargoCapitulo = entero16(ancho("DIGITOS_CAPITULO"));
    // Each sum starts from the length already rounded, so the order of these lines matters: with
    // LargoCapitulo 1 and a width of 1.5, 2.5 is rounded to 2 and the next level builds on 2.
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
    // The sum is kept in an int and tested at each step; on overflow DigitosTotal keeps its old
    // value.
    int suma = 0;
    for (const std::int16_t d : {e.DigitosCapitulo, e.DigitosSubCapitulo, e.DigitosRubro, e.DigitosSubRubro,
                                 e.DigitosCuenta, e.DigitosSubCuenta}) {
        suma += d;
        if (suma < -32768 || suma > 32767) { throw desbordamiento(); }
    }
    e.DigitosTotal = static_cast<std::int16_t>(suma);
}

LargosNivel LeerLargosNivel()
{
    LeerDigitosCuentas();
    LeerDigitosNiveles();
    const EstadoConsultas& e = estado();
    return LargosNivel{e.LargoCapitulo, e.LargoSubCapitulo, e.LargoRubro, e.LargoSubRubro, e.LargoCuenta, e.LargoSubCuenta};
}

QString ColorNivelCuenta(const QString& cuenta, const LargosNivel& l)
{
    const qsizetype n = cuenta.size();
    // The first match wins, so the lengths must ascend: with 1, 2, 4, 6, 8, 10 a code of 5
    // characters exceeds L3 and takes the colour of L4.
    if (n == 0 || n == l.L1) { return QStringLiteral("#f9aba9"); }
    if (n <= l.L2) { return QStringLiteral("#f0aaa8"); }
    if (n <= l.L3) { return QStringLiteral("#f0bab7"); }
    if (n <= l.L4) { return QStringLiteral("#f0cac6"); }
    if (n <= l.L5) { return QStringLiteral("#ffcac4"); }
    if (n <= l.L6) { return QStringLiteral("#ffcac3"); }
    return QStringLiteral("#f0cac0");
}

std::int16_t LargoNivelProximo(const QString& cuenta, const LargosNivel& l)
{
    const qsizetype n = cuenta.size();
    if (n == 0) { return l.L1; }
    if (n == l.L1) { return l.L2; }
    if (n <= l.L2) { return l.L3; }
    if (n <= l.L3) { return l.L4; }
    if (n <= l.L4) { return l.L5; }
    // The last level has no next one, so longer codes stay at L6.
    return l.L6;
}

std::int16_t LargoNivelAnterior(const QString& cuenta, const LargosNivel& l)
{
    const qsizetype n = cuenta.size();
    if (n == 0 || n == l.L1) { return 0; }
    if (n <= l.L2) { return l.L1; }
    if (n <= l.L3) { return l.L2; }
    if (n <= l.L4) { return l.L3; }
    if (n <= l.L5) { return l.L4; }
    if (n <= l.L6) { return l.L5; }
    // Only a code longer than L6 gets here.
    return l.L6;
}

} // namespace lookups
