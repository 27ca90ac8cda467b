// The program "lupario-analisis": the voucher analysis window as a program of its
// own, started with the same parameter text as "lupario" ("@ParametroAdicional=PR"
// starts it on budgets). Its load connects; closing it ends the program.
#include "analysis/FrmLup.h"
#include "app/Arranque.h"
#include "app/OrdenesPrueba.h"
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
        analysis::FrmLup ventana;
        if (ventana.Cargar()) {
            ventana.showMaximized();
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
