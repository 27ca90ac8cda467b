#include "differences/EnrutadorDiferencias.h"

#include "differences/DifferencesLog.h"
#include "differences/LoteAsiento.h"
#include "differences/ServiciosDetalle.h"
#include "differences/frmCambioEstado.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

namespace differences {

namespace {

QString lit(const QString& valor) { return ado::QuoteText(valor); }

QString sinBlancosFinales(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) { --n; }
    return s.left(n);
}

bool esUno(const QString& tipo, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos) {
        if (tipo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// Branch, number and letter of a 13-character voucher id.
QString sucursalDe(const QString& id) { return vb::Mid(id, 1, 4); }
QString numeroDe(const QString& id) { return vb::Mid(id, 5, 8); }
QString letraDe(const QString& id) { return vb::Mid(id, 13, 1); }

} // namespace

VentanaOrigen VentanaDeOrigen(const QString& tipo)
{
    const QString t = sinBlancosFinales(tipo);
    if (esUno(t, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"})) {
        return VentanaOrigen::ComprobanteVenta;
    }
    if (esUno(t, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"})) { return VentanaOrigen::ComprobanteCompra; }
    if (esUno(t, {"CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"})) { return VentanaOrigen::Recibo; }
    if (esUno(t, {"VJ"})) { return VentanaOrigen::Ninguna; }
    return VentanaOrigen::AsientoContable;
}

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
    return {BusquedaAsiento::Variante::SinOrigen, QStringLiteral("TC"), d.TC,
            QStringLiteral("TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4 AND (CABCUENTA = %5 OR Cuenta = %5)")
                .arg(lit(d.TC), lit(d.Sucursal), lit(d.Numero), lit(d.Letra), lit(d.CabCuenta))};
}

QString LoteModificacion(const DatosDiferencia& d, BusquedaAsiento::Variante variante, const QString& sqlTemp)
{
    const QString crlf = QStringLiteral("\r\n");
    QString lote = QStringLiteral("BEGIN TRANSACTION") + crlf;
    lote += QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4")
                .arg(lit(d.TC), lit(d.Sucursal), lit(d.Numero), lit(d.Letra)) +
            crlf;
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

EnrutadorDiferencias::EnrutadorDiferencias(Acciones acciones, suite::ConexionBaseDatos* conexion)
    : m_acciones(std::move(acciones)), m_conexion(conexion)
{
    if (!m_acciones.cambiarEstado) { m_acciones.cambiarEstado = &EnrutadorDiferencias::MostrarCambioEstado; }
}

suite::ConexionBaseDatos& EnrutadorDiferencias::conexion() const
{
    return m_conexion ? *m_conexion : suite::Conexion();
}

bool EnrutadorDiferencias::AntesDeNavegar(const QString& enlace)
{
    const TipoEnlace tipo = TipoDeEnlace(enlace);
    if (tipo == TipoEnlace::Ninguno) { return false; }
    qCDebug(lcDifferences).noquote() << "link" << enlace;
    try {
        switch (tipo) {
        case TipoEnlace::CambioEstado:
        case TipoEnlace::Modificar: {
            const auto d = LeerEnlaceDiferencia(enlace);
            if (!d) { break; }
            if (tipo == TipoEnlace::CambioEstado) {
                cambiarEstado(*d);
            } else {
                modificar(*d);
            }
            return true;
        }
        case TipoEnlace::Origen:
            if (const auto o = LeerEnlaceOrigen(enlace)) {
                abrirOrigen(*o);
                return true;
            }
            break;
        case TipoEnlace::VerAsiento:
            if (const auto a = LeerEnlaceVerAsiento(enlace)) {
                verAsiento(*a);
                return true;
            }
            break;
        case TipoEnlace::Ninguno:
            break;
        }
        // A link of a known kind with a marker missing: nothing to act on.
        qCWarning(lcDifferences).noquote() << "incomplete link ignored:" << enlace;
    } catch (const std::exception& e) {
        // An action's failure is shown, never let out into the browser's event.
        suite::Utilidades().MostrarError(e, QStringLiteral("wbExplorer_BeforeNavigate2"));
    }
    return true;
}

bool EnrutadorDiferencias::MostrarCambioEstado(const DatosDiferencia& d)
{
    frmCambioEstado& f = DefaultInstance<frmCambioEstado>::get();
    f.TC = d.TC;
    f.Suc = d.Sucursal;
    f.Numero = d.Numero;
    f.letra = d.Letra;
    f.Tc_Origen = d.TcOrigen;
    f.Cpte_Origen = d.CpteOrigen;
    f.CabCuenta = d.CabCuenta;
    f.CabNombre = d.CabNombre;
    f.EstadoAnterior = d.Estado;
    f.exec();
    const bool ok = f.Ok;
    DefaultInstance<frmCambioEstado>::release();
    return ok;
}

void EnrutadorDiferencias::cambiarEstado(const DatosDiferencia& d)
{
    if (d.Estado.compare(QLatin1String("3"), Qt::CaseInsensitive) == 0) {
        ui::MsgBox(QStringLiteral("No se puede cambiar el estado 3"), ui::vbInformation, QStringLiteral("Atención"));
        return;
    }
    if (m_acciones.cambiarEstado(d) && m_acciones.recargar) { m_acciones.recargar(); }
}

void EnrutadorDiferencias::abrirOrigen(const DatosOrigen& o)
{
    const VentanaOrigen ventana = VentanaDeOrigen(o.TcOrigen);
    if (ventana == VentanaOrigen::Ninguna) { return; }
    ServiciosDetalle* detalle = ServiciosDetalleInstalados();
    if (!detalle) {
        qCDebug(lcDifferences) << "no drill-down windows installed";
        return;
    }
    const QString suc = sucursalDe(o.CpteOrigen);
    const QString num = numeroDe(o.CpteOrigen);
    // The letter is the id's last character.
    const QString letra = vb::Right(o.CpteOrigen, 1);
    switch (ventana) {
    case VentanaOrigen::ComprobanteVenta:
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
    ServiciosDetalle* detalle = ServiciosDetalleInstalados();
    if (!detalle) {
        qCDebug(lcDifferences) << "no drill-down windows installed";
        return;
    }
    detalle->MostrarAsientoContable(a.TC, a.Sucursal, a.Numero, a.Letra, QString());
}

void EnrutadorDiferencias::modificar(const DatosDiferencia& d)
{
    ServiciosAsientoPendiente* formulario = ServiciosAsientoPendienteInstalados();
    if (!formulario) {
        qCDebug(lcDifferences) << "no entry form installed";
        return;
    }
    const BusquedaAsiento busqueda = BusquedaAsientoModificar(d);
    ado::Recordset rs;
    if (!conexion().BuscarClave(QStringLiteral("MV_ASIENTOS"), busqueda.valorClave, busqueda.campoClave, &rs,
                                ado::adBSTR, busqueda.condicion, true)) {
        ui::MsgBox(QStringLiteral("Este comprobante fue cargado originariamente desde Registraciones Directas, por lo "
                                  "tanto para su modificación debe dirigirse al menú: \r\nGestión Contable - "
                                  "Registraciones Directas"),
                   ui::vbInformation, QStringLiteral("Aviso al Usuario"));
        return;
    }

    PedidoAsientoPendiente pedido;
    pedido.TComp = d.TC;
    pedido.IdCpte = d.Sucursal + d.Numero + d.Letra;
    const ado::Field cabImporte = rs.Fields(QStringLiteral("CabImporte"));
    pedido.Tope = cabImporte.IsNull() ? Currency() : cabImporte.toCurrency();
    pedido.Tc_O = d.TcOrigen;
    pedido.Cpte_O = d.CpteOrigen;
    if (busqueda.variante == BusquedaAsiento::Variante::SinOrigen) {
        pedido.AstNumero = suite::Utilidades().Nz(rs.Fields(QStringLiteral("NUMERO ASIENTO"))).toString();
    }
    rs.Close();

    const ResultadoAsientoPendiente r = formulario->ModificarAsiento(pedido);
    if (r.SqlTemp.trimmed().isEmpty()) { return; }

    // One transaction, rolled back before any message; a batch still holding a new entry's placeholder never runs.
    const ResultadoLote resultado = EjecutarLoteAsiento(LoteModificacion(d, busqueda.variante, r.SqlTemp), &conexion());
    // The printed entry witnesses a saved modification only.
    if (resultado == ResultadoLote::Confirmado && r.Imprimir && m_acciones.imprimirAsiento) { m_acciones.imprimirAsiento(r); }
    if (m_acciones.recargar) { m_acciones.recargar(); }
}

} // namespace differences
