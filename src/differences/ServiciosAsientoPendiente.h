#pragma once

#include "platform/base/Currency.h"

#include <QString>

#include <optional>

namespace differences {

// What the differences window's link router asks of the pending-difference
// entry form (FrmAsientoNDPRoNCPE) to modify the accounting entry of a
// difference. The program installs the form's implementation at start through
// Servicio<ServiciosAsientoPendiente> (platform/base/Servicio.h); until then the
// router's "modify" links do nothing.

// What the router hands the form.
struct PedidoAsientoPendiente {
    QString TComp;                     // voucher type of the entry
    QString IdCpte;                    // its 13-character id: branch 4, number 8, letter 1
    base::Currency Tope;                     // the origin voucher's amount (CabImporte of the found row)
    QString Tc_O;                      // origin voucher type (blank when the entry has none)
    QString Cpte_O;                    // origin voucher id
    std::optional<QString> AstNumero;  // entry number to keep; set only for an entry without origin type
};

// What the form hands back when it closes.
struct ResultadoAsientoPendiente {
    bool Imprimir = false;   // "Imprimir Testigo" was ticked
    QString TC;
    QString Suc;
    QString Nro;
    QString letra;
    QString Mes;
    QString Asiento;
    QString Periodo;
    // The statements that write the edited entry, each preceded by a carriage
    // return; empty when the form was closed without saving.
    QString SqlTemp;
};

class ServiciosAsientoPendiente {
public:
    virtual ~ServiciosAsientoPendiente() = default;

    // Loads the entry for modification (CargarParaModificar), fills the form
    // with the request, makes it 6340 twips high with its reason frame visible,
    // shows it modally, reads it back and releases the shared form.
    virtual ResultadoAsientoPendiente ModificarAsiento(const PedidoAsientoPendiente& pedido) = 0;
};

} // namespace differences
