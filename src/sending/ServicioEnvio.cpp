#include "sending/ServicioEnvio.h"

#include "platform/dialogs/DefaultInstance.h"
#include "sending/FrmEnviar.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace sending {

ServicioEnvio::~ServicioEnvio() { DefaultInstance<FrmEnviar>::release(); }

void ServicioEnvio::EnviarPagina(const QString& Cuenta, const QString& Arch)
{
    DefaultInstance<FrmEnviar>::get().EnviarMail_Especial(Cuenta, Arch);
}

void ServicioEnvio::EnviarCorreo(const pages::CorreoPreparado& correo)
{
    FrmEnviar& w = DefaultInstance<FrmEnviar>::get();
    // Read once, when the window prepares its controls.
    w.MostrarAntes = true;
    w.ArchivoWeb = correo.paginaVista;
    auto escribir = [](QWidget* caja, const QString& texto) {
        if (auto* l = qobject_cast<QLineEdit*>(caja)) { l->setText(texto); }
        if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) { p->setPlainText(texto); }
    };
    if (correo.remitente && !w.txtfields.isEmpty()) { escribir(w.txtfields[0], *correo.remitente); }
    w.txtAttach->setText(correo.adjuntos.join(QLatin1Char(';')));
    if (w.txtfields.size() > 3) { escribir(w.txtfields[3], correo.mensaje); }
    w.show();
}

} // namespace sending
