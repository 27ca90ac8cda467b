// The program "lupario-analisis": the voucher analysis window as a program of its
// own, started with the same parameter text as "lupario" ("@ParametroAdicional=PR"
// starts it on budgets). Its load connects; closing it ends the program.
#include "analysis/FrmLup.h"
#include "app/VentanaInicial.h"

#include <QApplication>

int main(int argc, char** argv)
{
    app::PrepararProceso();
    QApplication app(argc, argv);
    return app::CorrerVentanaInicial<analysis::FrmLup>(app, [](auto& v) { v.showMaximized(); });
}
