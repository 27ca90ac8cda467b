// The program "lupario": started by the suite with its parameter text, it
// connects, records the access, loads the settings and opens its main window.
#include "app/Arranque.h"
#include "differences/FormularioAsientoPendiente.h"
#include "differences/frmControlDiferencias.h"
#include "platform/base/Servicio.h"
#include "sending/ServicioEnvio.h"

#include <QApplication>

int main(int argc, char** argv)
{
    app::PrepararProceso();
    QApplication app(argc, argv);
    int codigo = 0;
    app::PrepararAplicacion(codigo);

    // The send window, for the pages' mail buttons.
    sending::ServicioEnvio envio;
    Servicio<pages::ServiciosEnvio>::Instalar(&envio);

    // The entry form behind the list's "modify" links.
    differences::FormularioAsientoPendiente formularioAsiento;
    Servicio<ServiciosAsientoPendiente>::Instalar(&formularioAsiento);

    // The differences window is the start window: its load connects, and its
    // unload ends the program.
    frmControlDiferencias ventana;
    if (!ventana.Cargar()) { return codigo; }
    ventana.show();
    return app.exec();
}
