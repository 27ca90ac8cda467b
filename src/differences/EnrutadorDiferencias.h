#pragma once

#include "differences/ProtocoloEnlaces.h"
#include "differences/ServiciosAsientoPendiente.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace suite {
class ConexionBaseDatos;
}

namespace differences {

// Which drill-down window an origin voucher type opens.
enum class VentanaOrigen { ComprobanteVenta, ComprobanteCompra, Recibo, Ninguna, AsientoContable };
// By the type, letter case and trailing blanks ignored; any type outside the
// lists (the empty one included) opens the accounting entry.
VentanaOrigen VentanaDeOrigen(const QString& tipo);

// The entry to modify: how it is looked up in MV_ASIENTOS and how its
// application rows are removed, by the origin type of the link.
struct BusquedaAsiento {
    enum class Variante { Remito, ConOrigen, SinOrigen } variante;
    QString campoClave;   // "TC_ORIGEN" or "TC"
    QString valorClave;
    QString condicion;    // program text, values quoted
};
BusquedaAsiento BusquedaAsientoModificar(const DatosDiferencia& d);
// "BEGIN TRANSACTION", the removal of the old entry and of its application
// rows, then the form's statements; lines separated by CR LF.
QString LoteModificacion(const DatosDiferencia& d, BusquedaAsiento::Variante variante, const QString& sqlTemp);

// The link router of the differences window (its browser's before-navigate
// handler): recognises the four kinds of link of the differences page, cancels
// them and acts; any other navigation goes on. UI thread only.
class EnrutadorDiferencias {
public:
    struct Acciones {
        // Shows the state dialog for the difference; true when the change was
        // accepted and written. Default: the shared frmCambioEstado.
        std::function<bool(const DatosDiferencia&)> cambiarEstado;
        // The [F9] load of the window.
        std::function<void()> recargar;
        // frmControlDiferencias.ImprimirAsientos with the values the entry form handed back.
        std::function<void(const ResultadoAsientoPendiente&)> imprimirAsiento;
    };

    // conexion: where modified entries are looked up and saved (the program's Conexion() when null).
    explicit EnrutadorDiferencias(Acciones acciones, suite::ConexionBaseDatos* conexion = nullptr);

    // The link as the browser reports it, still percent-encoded (the page's
    // folder in front of it does not matter). Returns true when the navigation
    // is cancelled.
    bool AntesDeNavegar(const QString& enlace);

    // The default state-change action: the shared dialog, filled from the link,
    // shown modally and released.
    static bool MostrarCambioEstado(const DatosDiferencia& d);

private:
    void cambiarEstado(const DatosDiferencia& d);
    void abrirOrigen(const DatosOrigen& o);
    void verAsiento(const DatosAsiento& a);
    void modificar(const DatosDiferencia& d);
    suite::ConexionBaseDatos& conexion() const;

    Acciones m_acciones;
    suite::ConexionBaseDatos* m_conexion;
};

} // namespace differences
