/*
 * Turns the links of the differences page into actions. Each kind of link has a reader that checks
 * its text and yields typed data or a refusal, and the constructor pairs that reader with a
 * handler on the registry; AntesDeNavegar only passes the link on. The longest path is modificar:
 * it finds the entry, lets the entry form collect new statements, then runs the removal and those
 * statements as one batch and reloads the page. Windows of other libraries are reached through
 * installed services, and a handler whose service is absent logs that and returns.
 */
#include "differences/EnrutadorDiferencias.h"

#include "differences/DifferencesLog.h"
#include "differences/LoteAsiento.h"
#include "differences/frmCambioEstado.h"
#include "pages/FamiliasComprobante.h"
#include "pages/ServiciosDetalle.h"
#include "platform/base/Servicio.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QPointer>

namespace differences {

using pages::DatosAsiento;
using pages::DatosDiferencia;
using pages::DatosOrigen;
using pages::Lectura;
namespace Marcador = pages::Marcador;

namespace {

QString lit(const QString& valor) { return ado::QuoteText(valor); }

// Strips blanks at the end only: "FC  " gives "FC", while a leading blank or a tab stays.
QString sinBlancosFinales(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) { --n; }
    return s.left(n);
}

// Branch, number and letter of a 13-character voucher id.
QString sucursalDe(const QString& id) { return base::Mid(id, 1, 4); }
// Positions count from 1: "000100000123A" splits into "0001", "00000123" and "A".
QString numeroDe(const QString& id) { return base::Mid(id, 5, 8); }
QString letraDe(const QString& id) { return base::Mid(id, 13, 1); }

// The state-change and modify links: the difference they act on.
Lectura<DatosDiferencia> leerDiferencia(QStringView enlace)
{
    // Repeats are looked for before any value is read, because a marker that stands twice leaves
    // open which value names the voucher.
    const QString repetido =
        pages::MarcadorRepetido(enlace, {Marcador::CambioEstado, Marcador::Modificar, Marcador::TC, Marcador::Sucursal,
                                         Marcador::Numero, Marcador::Letra, Marcador::TipoOrigen, Marcador::CpteOrigenGuion,
                                         Marcador::CabCuenta, Marcador::CabNombre});
    if (!repetido.isEmpty()) { return Lectura<DatosDiferencia>::Rechazada(repetido); }
    const auto d = pages::LeerEnlaceDiferencia(enlace);
    // A link that lacks parts is reported as incomplete, with no reason; a complete one whose
    // parts do not fit is refused with the reason in p.
    if (!d) { return Lectura<DatosDiferencia>::Incompleta(); }
    if (const QString p = pages::ProblemaDiferencia(*d); !p.isEmpty()) { return Lectura<DatosDiferencia>::Rechazada(p); }
    return {d, {}};
}

Lectura<DatosOrigen> leerOrigen(QStringView enlace)
{
    const QString repetido = pages::MarcadorRepetido(enlace, {Marcador::TCorigen, Marcador::CpteOrigen, Marcador::Cuenta});
    if (!repetido.isEmpty()) { return Lectura<DatosOrigen>::Rechazada(repetido); }
    const auto o = pages::LeerEnlaceOrigen(enlace);
    if (!o) { return Lectura<DatosOrigen>::Incompleta(); }
    // An entry without origin voucher has an empty one.
    if (const QString p = pages::ProblemaIdComprobante(o->CpteOrigen, true); !p.isEmpty()) {
        return Lectura<DatosOrigen>::Rechazada(p);
    }
    return {o, {}};
}

Lectura<DatosAsiento> leerAsiento(QStringView enlace)
{
    // Listed with the other markers so that a second account marker in capitals is refused too.
    static constexpr QLatin1String cabCuentaMayus("_CABCUENTA_");
    const QString repetido = pages::MarcadorRepetido(
        enlace, {Marcador::VerAsientoTC, Marcador::Sucursal, Marcador::Numero, Marcador::Letra, Marcador::Cuenta, cabCuentaMayus});
    if (!repetido.isEmpty()) { return Lectura<DatosAsiento>::Rechazada(repetido); }
    const auto a = pages::LeerEnlaceVerAsiento(enlace);
    if (!a) { return Lectura<DatosAsiento>::Incompleta(); }
    if (const QString p = pages::ProblemaComprobante(a->Sucursal, a->Numero, a->Letra); !p.isEmpty()) {
        return Lectura<DatosAsiento>::Rechazada(p);
    }
    return {a, {}};
}

} // namespace

// The lists are tried in order and the first hit decides. "VJ" has to be tested before the last
// line, which would otherwise open the accounting entry for it.
VentanaOrigen VentanaDeOrigen(const QString& tipo)
{
    const QString t = sinBlancosFinales(tipo);
    if (pages::EsTipoVenta(t)) { return VentanaOrigen::ComprobanteVenta; }
    if (pages::EsTipoCompra(t)) { return VentanaOrigen::ComprobanteCompra; }
    if (pages::EsTipoRecibo(t) || pages::EsTipoPago(t)) { return VentanaOrigen::Recibo; }
    if (pages::EsTipo(t, "VJ")) { return VentanaOrigen::Ninguna; }
    return VentanaOrigen::AsientoContable;
}

// The trimmed origin type picks the variant, but the conditions quote the type as the link gave
// it. A remittance ("RM") is sought by its origin columns. Another origin type is sought as a
// voucher of its own: with "FC" and "000100000123A" the condition asks for TC 'FC', branch '0001',
// number '00000123' and letter 'A'. With no origin type, the link's own voucher is sought.
BusquedaAsiento BusquedaAsientoModificar(const DatosDiferencia& d)
{
    const QString tipo = d.TcOrigen.trimmed();
    if (tipo.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0) {
        return {BusquedaAsiento::Variante::Remito, QStringLiteral("TC_ORIGEN"), d.TcOrigen,
                QStringLiteral("TC_ORIGEN = %1 AND CPTE_ORIGEN = %2 AND CABCUENTA = %3")
                    .arg(lit(d.TcOrigen), lit(d.CpteOrigen), lit(d.CabCuenta))};
    }
    if (!tipo.isEmpty()) {
        return {BusquedaAsiento::Variante::ConOrigen, QStringLiteral("TC"), d.TcOrigen,
                QStringLiteral("TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4 AND CABCUENTA = %5")
                    .arg(lit(d.TcOrigen), lit(sucursalDe(d.CpteOrigen)), lit(numeroDe(d.CpteOrigen)),
                         lit(letraDe(d.CpteOrigen)), lit(d.CabCuenta))};
    }
    // Without an origin the account may stand in the header or on a row, so %5 appears twice and
    // one argument fills both.
    return {BusquedaAsiento::Variante::SinOrigen, QStringLiteral("TC"), d.TC,
            QStringLiteral("TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4 AND (CABCUENTA = %5 OR Cuenta = %5)")
                .arg(lit(d.TC), lit(d.Sucursal), lit(d.Numero), lit(d.Letra), lit(d.CabCuenta))};
}

// The old entry is removed by the voucher of the link, whatever row the search found. The text
// opens a transaction and does not end it, so its end has to come from sqlTemp or from whoever
// runs the batch.
QString LoteModificacion(const DatosDiferencia& d, BusquedaAsiento::Variante variante, const QString& sqlTemp)
{
    const QString crlf = QStringLiteral("\r\n");
    QString lote = QStringLiteral("BEGIN TRANSACTION") + crlf;
    lote += QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4")
                .arg(lit(d.TC), lit(d.Sucursal), lit(d.Numero), lit(d.Letra)) +
            crlf;
    // An entry without origin has its application rows matched by whole ids, such as "0001" +
    // "00000123" + "A". Both other variants match by separate columns, and there the origin id is
    // cut into its 4, 8 and 1 characters.
    if (variante == BusquedaAsiento::Variante::SinOrigen) {
        lote += QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = %1 AND IDCOMPROBANTE = %2 AND TCO_ORIGEN = %3 AND "
                               "IDCOMPROBANTE_ORIGEN = %4")
                    .arg(lit(d.TC), lit(d.Sucursal + d.Numero + d.Letra), lit(d.TcOrigen), lit(d.CpteOrigen));
    } else {
        lote += QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4 "
                               "AND TCO_ORIGEN = %5 AND SUCURSAL_ORIGEN = %6 AND NUMERO_ORIGEN = %7 AND LETRA_ORIGEN = %8")
                    .arg(lit(d.TC), lit(d.Sucursal), lit(d.Numero), lit(d.Letra), lit(d.TcOrigen),
                         lit(sucursalDe(d.CpteOrigen)), lit(numeroDe(d.CpteOrigen)), lit(letraDe(d.CpteOrigen)));
    }
    lote += crlf + sqlTemp + crlf;
    return lote;
}

// The handlers registered here capture this, so the router has to stay alive and at its address
// for as long as the registry can call them.
EnrutadorDiferencias::EnrutadorDiferencias(Acciones acciones, suite::ConexionBaseDatos* conexion)
    : m_acciones(std::move(acciones)),
      m_conexion(conexion),
      m_enlaces([](const std::function<void()>& accion) {
          try {
              accion();
          } catch (const std::exception& e) {
              // An action's failure is shown, never let out into the event loop.
              suite::Utilidades().MostrarError(e, QStringLiteral("wbExplorer_BeforeNavigate2"));
          }
      })
{
    // From here on cambiarEstado is set, so its handler calls it untested; recargar and
    // imprimirAsiento may stay empty and are tested before each use.
    if (!m_acciones.cambiarEstado) { m_acciones.cambiarEstado = &EnrutadorDiferencias::MostrarCambioEstado; }
    // In the order the router tests them: the first marker found decides.
    m_enlaces.Registrar<DatosDiferencia>(Marcador::CambioEstado, leerDiferencia,
                                         [this](const DatosDiferencia& d) { cambiarEstado(d); });
    m_enlaces.Registrar<DatosOrigen>(Marcador::TCorigen, leerOrigen, [this](const DatosOrigen& o) { abrirOrigen(o); });
    m_enlaces.Registrar<DatosAsiento>(Marcador::VerAsientoTC, leerAsiento, [this](const DatosAsiento& a) { verAsiento(a); });
    m_enlaces.Registrar<DatosDiferencia>(Marcador::Modificar, leerDiferencia, [this](const DatosDiferencia& d) { modificar(d); });
}

suite::ConexionBaseDatos& EnrutadorDiferencias::conexion() const
{
    // Resolved at each call, so the program's connection is not needed until an action uses it.
    return m_conexion ? *m_conexion : suite::Conexion();
}

bool EnrutadorDiferencias::AntesDeNavegar(const QString& enlace) { return m_enlaces.Seguir(enlace); }

bool EnrutadorDiferencias::MostrarCambioEstado(const DatosDiferencia& d)
{
    // The dialog is a shared instance, so each field is overwritten from the link before exec(),
    // which blocks until the dialog closes.
    frmCambioEstado& f = dialogs::DefaultInstance<frmCambioEstado>::get();
    f.TC = d.TC;
    f.Suc = d.Sucursal;
    f.Numero = d.Numero;
    f.letra = d.Letra;
    f.Tc_Origen = d.TcOrigen;
    f.Cpte_Origen = d.CpteOrigen;
    f.CabCuenta = d.CabCuenta;
    f.CabNombre = d.CabNombre;
    f.EstadoAnterior = d.Estado;
    // Closing the main window while the dialog waits releases the dialog.
    const QPointer<frmCambioEstado> vivo(&f);
    f.exec();
    // A null pointer means that f no longer refers to a dialog: neither Ok nor release() may be
    // used, and the change counts as not made.
    if (!vivo) { return false; }
    // Copied before release(), which ends the life of the dialog that f refers to.
    const bool ok = f.Ok;
    dialogs::DefaultInstance<frmCambioEstado>::release();
    return ok;
}

void EnrutadorDiferencias::cambiarEstado(const DatosDiferencia& d)
{
    // State 3 is stopped before any dialog opens. The comparison is on text, so just the exact "3"
    // is held back.
    if (d.Estado.compare(QLatin1String("3"), Qt::CaseInsensitive) == 0) {
        dialogs::MsgBox(QStringLiteral("No se puede cambiar el estado 3"), dialogs::vbInformation, QStringLiteral("Atención"));
        return;
    }
    // The page is reloaded only after a change that the action reports as written.
    if (m_acciones.cambiarEstado(d) && m_acciones.recargar) { m_acciones.recargar(); }
}

void EnrutadorDiferencias::abrirOrigen(const DatosOrigen& o)
{
    const VentanaOrigen ventana = VentanaDeOrigen(o.TcOrigen);
    // Leaves before the service is looked up, since this type has no window to show.
    if (ventana == VentanaOrigen::Ninguna) { return; }
    pages::ServiciosDetalle* detalle = base::Servicio<pages::ServiciosDetalle>::Instalado();
    if (!detalle) {
        qCDebug(lcDifferences) << "no drill-down windows installed";
        return;
    }
    const QString suc = sucursalDe(o.CpteOrigen);
    const QString num = numeroDe(o.CpteOrigen);
    // The letter is the id's last character.
    const QString letra = base::Right(o.CpteOrigen, 1);
    switch (ventana) {
    case VentanaOrigen::ComprobanteVenta:
        // The fifth argument tells the two kinds apart: true for a sales voucher, false for a
        // purchase.
        detalle->MostrarComprobante(o.TcOrigen, suc, num, letra, true, o.Cuenta);
        break;
    case VentanaOrigen::ComprobanteCompra:
        detalle->MostrarComprobante(o.TcOrigen, suc, num, letra, false, o.Cuenta);
        break;
    case VentanaOrigen::Recibo:
        detalle->MostrarRecibo(o.TcOrigen, suc, num, letra, true);
        break;
    case VentanaOrigen::AsientoContable:
        detalle->MostrarAsientoContable(o.TcOrigen, suc, num, letra, QString());
        break;
    case VentanaOrigen::Ninguna:
        break;
    }
}

void EnrutadorDiferencias::verAsiento(const DatosAsiento& a)
{
    pages::ServiciosDetalle* detalle = base::Servicio<pages::ServiciosDetalle>::Instalado();
    if (!detalle) {
        qCDebug(lcDifferences) << "no drill-down windows installed";
        return;
    }
    detalle->MostrarAsientoContable(a.TC, a.Sucursal, a.Numero, a.Letra, QString());
}

void EnrutadorDiferencias::modificar(const DatosDiferencia& d)
{
    ServiciosAsientoPendiente* formulario = base::Servicio<ServiciosAsientoPendiente>::Instalado();
    if (!formulario) {
        qCDebug(lcDifferences) << "no entry form installed";
        return;
    }
    const BusquedaAsiento busqueda = BusquedaAsientoModificar(d);
    ado::Recordset rs;
    // Leaves rs on the row found, from which the header amount and the entry number are read
    // below. When no row fits, the user is sent to another menu and nothing changes.
    if (!conexion().BuscarClave(QStringLiteral("MV_ASIENTOS"), busqueda.valorClave, busqueda.campoClave, &rs,
                                ado::adBSTR, busqueda.condicion, true)) {
        dialogs::MsgBox(QStringLiteral("Este comprobante fue cargado originariamente desde Registraciones Directas, por lo "
                                  "tanto para su modificación debe dirigirse al menú: \r\nGestión Contable - "
                                  "Registraciones Directas"),
                   dialogs::vbInformation, QStringLiteral("Aviso al Usuario"));
        return;
    }

    PedidoAsientoPendiente pedido;
    pedido.TComp = d.TC;
    pedido.IdCpte = d.Sucursal + d.Numero + d.Letra;
    const ado::Field cabImporte = rs.Fields(QStringLiteral("CabImporte"));
    // A null header amount becomes zero, which the form's amount check takes as no limit.
    pedido.Tope = cabImporte.IsNull() ? base::Currency() : cabImporte.toCurrency();
    pedido.Tc_O = d.TcOrigen;
    pedido.Cpte_O = d.CpteOrigen;
    // Only the variant without origin searched the entry by its own voucher, so only it passes a
    // number on. Otherwise AstNumero stays unset and the form keeps the one it has.
    if (busqueda.variante == BusquedaAsiento::Variante::SinOrigen) {
        pedido.AstNumero = suite::Utilidades().Nz(rs.Fields(QStringLiteral("NUMERO ASIENTO"))).toString();
    }
    // Closed before the modal form opens, so that no recordset is held while the user works.
    rs.Close();

    const ResultadoAsientoPendiente r = formulario->ModificarAsiento(pedido);
    // Closing the form without saving clears SqlTemp, so blank statements mean that the old entry
    // must not be deleted.
    if (r.SqlTemp.trimmed().isEmpty()) { return; }

    // One transaction, rolled back before any message; a batch still holding a new entry's placeholder never runs.
    const ResultadoLote resultado = EjecutarLoteAsiento(LoteModificacion(d, busqueda.variante, r.SqlTemp), &conexion());
    // The printed entry witnesses a saved modification only.
    if (resultado == ResultadoLote::Confirmado && r.Imprimir && m_acciones.imprimirAsiento) { m_acciones.imprimirAsiento(r); }
    // Runs whatever the batch returned, so the page shows what the database now holds.
    if (m_acciones.recargar) { m_acciones.recargar(); }
}

} // namespace differences
