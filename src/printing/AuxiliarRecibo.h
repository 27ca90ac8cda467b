#pragma once

// The print data of a collection receipt or a payment order: the station's rows of AUX_MV_CPTE
// (kind "1"), each pairing one voucher the receipt applies (left) with one payment medium of
// its accounting entry (right), then the vouchers used as payment, blank rows up to the rows a
// copy must have and the further copies on the page; and the eleven "Prm_" report formulas with
// its totals, amount in words, withholdings and concept.

#include "printing/DatosImpresion.h"

#include <QString>
#include <QStringList>

namespace printing {

struct PedidoRecibo {
    QString tc;                 // "CB", "CBCT", "CBFP"; "PG", "OPG", "PGFP"; also "IBR", "IVA", "GAN"
    QString idComprobante;      // 13 characters: branch 4, number 8, letter 1
    // The supplier's account of a payment: it narrows the vouchers found and marks the
    // counterpart line of the entry. Empty for a collection.
    QString cuenta;
    int copiasPorPagina = 1;    // copies of the rows printed on one page
    int cantidadItems = -1;     // rows a copy must have (blank rows added); -1: as many as it has
    Atencion atencion = Atencion::Desatendida;
};

// formulas: position 0 keeps what the caller put there (an empty text when it was empty);
// positions 1 to 11 receive "Prm_ImporteCpte = '...'" to "Prm_Concepto = '...'", their values
// escaped for the formula language. A receipt without applications and without entry lines
// writes nothing, leaves formulas as they were and fails.
ResultadoDatos GeneraAuxiliarRecibo_PagoCobranza(const PedidoRecibo& pedido, QStringList& formulas);

} // namespace printing
