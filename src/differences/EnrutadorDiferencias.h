#pragma once

#include "differences/ServiciosAsientoPendiente.h"
#include "pages/EnlacesPagina.h"
#include "pages/RegistroEnlaces.h"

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
BusquedaAsiento BusquedaAsientoModificar(const pages::DatosDiferencia& d);
// "BEGIN TRANSACTION", the removal of the old entry and of its application
// rows, then the form's statements; lines separated by CR LF.
QString LoteModificacion(const pages::DatosDiferencia& d, BusquedaAsiento::Variante variante, const QString& sqlTemp);

// The link router of the differences window: the four kinds of link of the
// differences page and what each does, on the registry the window makes its
// browser's link dispatcher. A link whose marker stands twice or whose voucher
// identity does not fit its columns is refused with a message. UI thread only.
class EnrutadorDiferencias {
public:
    struct Acciones {
        // Shows the state dialog for the difference; true when the change was
        // accepted and written. Default: the shared frmCambioEstado.
        std::function<bool(const pages::DatosDiferencia&)> cambiarEstado;
        // The [F9] load of the window.
        std::function<void()> recargar;
        // frmControlDiferencias.ImprimirAsientos with the values the entry form handed back.
        std::function<void(const ResultadoAsientoPendiente&)> imprimirAsiento;
    };

    // conexion: where modified entries are looked up and saved (the program's Conexion() when null).
    explicit EnrutadorDiferencias(Acciones acciones, suite::ConexionBaseDatos* conexion = nullptr);
    EnrutadorDiferencias(const EnrutadorDiferencias&) = delete;
    EnrutadorDiferencias& operator=(const EnrutadorDiferencias&) = delete;

    // The link kinds, for the window's browser.
    pages::RegistroEnlaces& Enlaces() { return m_enlaces; }
    // The marker of the link's kind; empty when it is none of the four.
    QString TipoDeEnlace(QStringView enlace) const { return m_enlaces.Tipo(enlace); }

    // Acts on a link now, as the page wrote it (the page's folder in front of it
    // does not matter). True when it is of one of the four kinds.
    bool AntesDeNavegar(const QString& enlace);

    // The default state-change action: the shared dialog, filled from the link,
    // shown modally and released.
    static bool MostrarCambioEstado(const pages::DatosDiferencia& d);

private:
    void cambiarEstado(const pages::DatosDiferencia& d);
    void abrirOrigen(const pages::DatosOrigen& o);
    void verAsiento(const pages::DatosAsiento& a);
    void modificar(const pages::DatosDiferencia& d);
    suite::ConexionBaseDatos& conexion() const;

    Acciones m_acciones;
    suite::ConexionBaseDatos* m_conexion;
    pages::RegistroEnlaces m_enlaces;
};

} // namespace differences
