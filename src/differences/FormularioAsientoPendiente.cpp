/*
 * Runs one modification on the shared entry form: loads it, adds the request's values, waits for
 * it to close and copies the outcome out before the form is released. InstalarServicios publishes
 * the object through which the router reaches it.
 */
#include "differences/FormularioAsientoPendiente.h"

#include "differences/FrmAsientoNDPRoNCPE.h"
#include "platform/base/Servicio.h"
#include "platform/dialogs/DefaultInstance.h"

#include <QCheckBox>
#include <QGroupBox>

namespace differences {

ResultadoAsientoPendiente FormularioAsientoPendiente::ModificarAsiento(const PedidoAsientoPendiente& pedido)
{
    // Every modification works on a fresh form.
    dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::release();
    FrmAsientoNDPRoNCPE& f = dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::get();
    ResultadoAsientoPendiente r;
    try {
        f.CargarParaModificar(pedido.TComp, pedido.IdCpte);
        // Set after loading, so the request's values replace whatever loading left in these
        // members.
        f.Tope = pedido.Tope;
        f.Tc_O = pedido.Tc_O;
        f.Cpte_O = pedido.Cpte_O;
        if (pedido.AstNumero) { f.AstNumero = *pedido.AstNumero; }
        // Integer division: the height is 422.
        f.resize(f.width(), 6340 / 15);
        f.frmMotivo->setVisible(true);
        f.exec();
        // Copied by value while the form still exists, because release() follows.
        r.Imprimir = f.chkImprimir->isChecked();
        r.TC = f.TC;
        r.Suc = f.Suc;
        r.Nro = f.Nro;
        r.letra = f.letra;
        r.Mes = f.Mes;
        r.Asiento = f.Asiento;
        r.Periodo = f.Periodo;
        r.SqlTemp = f.SqlTemp;
    } catch (...) {
        dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::release();
        throw;
    }
    dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::release();
    return r;
}

void InstalarServicios()
{
    // Static because the registry is given its address.
    static FormularioAsientoPendiente formulario;
    base::Servicio<ServiciosAsientoPendiente>::Instalar(&formulario);
}

} // namespace differences
