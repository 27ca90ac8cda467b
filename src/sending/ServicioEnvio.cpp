#include "sending/ServicioEnvio.h"

#include "platform/base/Servicio.h"
#include "platform/dialogs/DefaultInstance.h"
#include "sending/FrmEnviar.h"
#include "sending/ImpresionComprobantePrograma.h"

#include <QLineEdit>

namespace sending {

ServicioEnvio::~ServicioEnvio() { dialogs::DefaultInstance<FrmEnviar>::release(); }

void ServicioEnvio::EnviarPagina(const QString& Cuenta, const QString& Arch)
{
    dialogs::DefaultInstance<FrmEnviar>::get().EnviarMail_Especial(Cuenta, Arch);
}

void ServicioEnvio::EnviarCorreo(const pages::CorreoPreparado& correo)
{
    FrmEnviar& w = dialogs::DefaultInstance<FrmEnviar>::get();
    // Read once, when the window prepares its controls.
    w.MostrarAntes = true;
    w.ArchivoWeb = correo.paginaVista;
    // Loaded before it is filled: the load starts from empty boxes, and a
    // window filled first would lose the mail when it loads.
    w.Cargar();
    if (correo.remitente) { w.setCaja(QStringLiteral("De"), *correo.remitente); }
    w.txtAttach->setText(correo.adjuntos.join(QLatin1Char(';')));
    w.setCaja(QStringLiteral("Mensaje"), correo.mensaje);
    w.Mostrar();
}

void InstalarServicios()
{
    static ServicioEnvio envio;
    base::Servicio<pages::ServiciosEnvio>::Instalar(&envio);
    static ImpresionComprobantePrograma impresionComprobante;
    base::Servicio<ImpresionComprobanteCorreo>::Instalar(&impresionComprobante);
}

} // namespace sending
