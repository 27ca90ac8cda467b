#pragma once

#include "app/Arranque.h"
#include "app/OrdenesPrueba.h"
#include "platform/base/SalidaMotorWeb.h"
#include "platform/base/VbError.h"

#include <QApplication>

#include <exception>

// A program's life around its start window, the same for both programs: the application
// prepared, the window loaded (its load connects) and shown by mostrar, the event loop until
// it closes, a failure nothing answered told instead of aborting, and the web engine given
// its moment to end. Header-only: each program's test build carries the test orders its own
// way (OrdenesPrueba.h).
namespace app {

template <typename Ventana, typename Mostrar>
int CorrerVentanaInicial(QApplication& aplicacion, Mostrar mostrar)
{
    if (OrdenesPruebaActivas()) { PrepararOrdenesPrueba(); }
    int codigo = 0;
    if (!PrepararAplicacion(codigo)) { return codigo; }

    int resultado = 0;
    try {
        Ventana ventana;
        if (ventana.Cargar()) {
            mostrar(ventana);
            if (OrdenesPruebaActivas()) { AtenderOrdenesPrueba(&ventana); }
            resultado = aplicacion.exec();
        } else {
            resultado = codigo;
        }
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("El programa se detuvo por un error inesperado.\n\n") + base::errFromException(e).Description);
        resultado = CodigoFallaInesperada;
    }
    base::DejarTerminarMotorWeb();
    return resultado;
}

} // namespace app
