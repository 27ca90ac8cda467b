#pragma once

#include "detail/PaginaDetalle.h"
#include "pages/FamiliasComprobante.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace pages {
class RegistroEnlaces;
}

// The link routers of the detail windows: which window a clicked link opens,
// and with what.
namespace detail {

enum class VentanaDetalle {
    Asiento,       // FrmControlDiferenciasCBTECTABLE
    Comprobante,   // FrmControlDiferenciasCBTEDetalle
    Recibo,        // FrmControlDiferenciasRECIBODetalle
    Stock,         // FrmControlDiferenciasTCSTOCK
    PopUp,         // FrmControlDiferenciasPopUp
    Consulta,      // FrmConsCpteVtasDetalle, the voucher consultation
};

enum class Instancia {
    Nueva,           // a window made for this link alone
    Predeterminada,  // the class's shared default window
};

// A detail window to open: its class, which instance, and the arguments of its Mostrar.
struct Apertura {
    VentanaDetalle ventana = VentanaDetalle::Asiento;
    Instancia instancia = Instancia::Predeterminada;
    IdentidadComprobante comprobante;
    bool esVenta = true;
    QString cuenta;

    bool operator==(const Apertura&) const = default;
};

// What a router does with a clicked link.
struct DecisionEnlace {
    bool cancelar = false;                 // the link was ours: the page stays
    std::optional<Apertura> apertura;      // a window to open
    std::optional<QString> articulo;       // an article code for the article-card program
    std::optional<QString> cuentaPopUp;    // an account the pop-up looks up
    QString rechazo;                       // why the link is not followed (shown to the user)

    bool operator==(const DecisionEnlace&) const = default;
};

// The voucher type groups of the routers.
using pages::EsTipoCompra;
using pages::EsTipoPago;
using pages::EsTipoRecibo;
using pages::EsTipoVenta;

// Registers the link kinds of a detail window on its registry; the decision for
// each link of those kinds goes to decidir. Marker words are found without
// regard to letter case; values are cut between markers and only then decoded.
// A voucher link whose values cannot be cut is cancelled and opens nothing; one
// whose marker stands twice or whose branch, number or letter does not fit is
// refused.
void RegistrarEnlacesDetalle(pages::RegistroEnlaces& registro, VentanaDetalle ventana,
                             std::function<void(const DecisionEnlace&)> decidir);

// The decision of a detail window's router for the link text of a click (as
// the page wrote it, after the page's folder).
DecisionEnlace DecidirEnlace(VentanaDetalle ventana, QStringView enlace);

} // namespace detail
