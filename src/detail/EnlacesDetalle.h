#pragma once

#include "detail/PaginaDetalle.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// The link routers of the detail windows: which window a clicked link opens,
// and with what.
namespace detail {

enum class VentanaDetalle {
    Asiento,       // FrmControlDiferenciasCBTECTABLE
    Comprobante,   // FrmControlDiferenciasCBTEDetalle
    Recibo,        // FrmControlDiferenciasRECIBODetalle
    Stock,         // FrmControlDiferenciasTCSTOCK
    PopUp,         // FrmControlDiferenciasPopUp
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

    bool operator==(const DecisionEnlace&) const = default;
};

// The voucher type groups of the routers (letter case ignored).
bool EsTipoVenta(const QString& tc);
bool EsTipoCompra(const QString& tc);
bool EsTipoRecibo(const QString& tc);
bool EsTipoPago(const QString& tc);

// The link text of a clicked URL: what follows the folder of the page shown,
// still percent-encoded; nullopt when the URL lies outside that folder (not
// one of the page's links).
std::optional<QString> EnlaceRelativo(const QUrl& url, const QUrl& pagina);

// The router of a detail window for the link text of a click. Marker words are
// found without regard to letter case; values are cut between markers and only
// then decoded. A recognised link whose values cannot be cut is cancelled and
// opens nothing.
DecisionEnlace DecidirEnlace(VentanaDetalle ventana, QStringView enlace);

} // namespace detail
