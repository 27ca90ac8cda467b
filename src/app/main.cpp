// The program "lupario": started by the suite with its parameter text, it
// connects, records the access, loads the settings and opens its main window.
#include "app/Arranque.h"
#include "app/OrdenesPrueba.h"
#include "differences/frmControlDiferencias.h"
#include "platform/base/SalidaMotorWeb.h"
#include "platform/base/VbError.h"

#include <QApplication>

int main(int argc, char** argv)
{
    app::PrepararProceso();
    QApplication app(argc, argv);
    if (app::OrdenesPruebaActivas()) { app::PrepararOrdenesPrueba(); }
    int codigo = 0;
    if (!app::PrepararAplicacion(codigo)) { return codigo; }

    int resultado = 0;
    try {
        // The differences window is the start window: its load connects, and its
        // unload ends the program.
        differences::frmControlDiferencias ventana;
        if (ventana.Cargar()) {
            ventana.show();
            if (app::OrdenesPruebaActivas()) { app::AtenderOrdenesPrueba(&ventana); }
            resultado = app.exec();
        } else {
            resultado = codigo;
        }
    } catch (const std::exception& e) {
        app::Avisar(QStringLiteral("El programa se detuvo por un error inesperado.\n\n") + base::errFromException(e).Description);
        resultado = app::CodigoFallaInesperada;
    }
    base::DejarTerminarMotorWeb();
    return resultado;
}
