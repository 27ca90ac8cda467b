// The program "lupario": started by the suite with its parameter text, it
// connects, records the access, loads the settings and opens its main window.
#include "app/VentanaInicial.h"
#include "differences/frmControlDiferencias.h"

#include <QApplication>

int main(int argc, char** argv)
{
    app::PrepararProceso();
    QApplication app(argc, argv);
    // The differences window is the start window: its load connects, and its
    // unload ends the program.
    return app::CorrerVentanaInicial<differences::frmControlDiferencias>(app, [](auto& v) { v.show(); });
}
