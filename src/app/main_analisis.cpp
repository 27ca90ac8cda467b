// The program "lupario-analisis": the voucher analysis window as a program of its
// own, started with the same parameter text as "lupario" ("@ParametroAdicional=PR"
// starts it on budgets). Its load connects; closing it ends the program.
#include "analysis/FrmLup.h"
#include "app/Arranque.h"
#include "pages/ServiciosEnvio.h"
#include "platform/base/Servicio.h"
#include "sending/ServicioEnvio.h"

#include <QApplication>

int main(int argc, char** argv)
{
    app::PrepararProceso();
    QApplication app(argc, argv);
    int codigo = 0;
    app::PrepararAplicacion(codigo);
    // The send window, for the mail button.
    sending::ServicioEnvio envio;
    Servicio<pages::ServiciosEnvio>::Instalar(&envio);

    FrmLup ventana;
    if (!ventana.Cargar()) { return codigo; }
    ventana.showMaximized();
    return app.exec();
}
