/*
 * Modifies an accounting entry by deleting its old rows and writing the form's new ones in a
 * single transaction. The kind of origin voucher decides how the entry is looked up and which
 * application rows are deleted. Control goes from the lookup to the modal form, then to the batch,
 * and finally to the caller's print and reload actions. The form only produces statement text;
 * nothing is changed in the database until that text runs behind the deletions.
 */
#include "differences/ModificacionAsiento.h"

#include "differences/AsientoNCPE.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QStringList>

namespace differences {

namespace {

const QString TituloFallo = QStringLiteral("QM - Aviso al Usuario");

QString q(const QString& valor) { return suite::Utilidades().TextoParaSQL(valor); }

// Mid counts from 1, so "000100001234A" splits into branch "0001", number "00001234" and letter
// "A". These three helpers depend on CpteOrigen keeping its fixed widths, zeros included.
QString sucursalOrigen(const DiferenciaAModificar& d) { return vb::Mid(d.CpteOrigen, 1, 4); }
QString numeroOrigen(const DiferenciaAModificar& d) { return vb::Mid(d.CpteOrigen, 5, 8); }
QString letraOrigen(const DiferenciaAModificar& d) { return vb::Mid(d.CpteOrigen, 13, 1); }

QString condicionComprobante(const DiferenciaAModificar& d)
{
    // The four values go in through a single arg call, which replaces the markers in one pass, so
    // a value containing "%2" is not taken for a marker.
    return QStringLiteral("TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4")
        .arg(q(d.TC), q(d.Sucursal), q(d.Numero), q(d.Letra));
}

} // namespace

VarianteModificacion VarianteDe(const DiferenciaAModificar& d)
{
    // Trimmed first, so an origin made only of spaces counts as no origin, and "rm " still counts
    // as Remito.
    const QString tipo = vb::Trim(d.TcOrigen);
    if (tipo.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0) { return VarianteModificacion::Remito; }
    return tipo.isEmpty() ? VarianteModificacion::SinOrigen : VarianteModificacion::ConOrigen;
}

QString LoteModificacion(const DiferenciaAModificar& d, const QString& sqlTemp)
{
    QStringList lineas;
    lineas << QStringLiteral("BEGIN TRANSACTION");
    // The deletions must precede the form's statements: the rewritten entry keeps its voucher, so
    // deleting afterwards would remove the new rows too.
    lineas << QStringLiteral("DELETE FROM MV_ASIENTOS WHERE ") + condicionComprobante(d);
    // Without an origin type the application row is matched by whole identifiers, branch, number
    // and letter joined together. The other two variants compare the separate columns, with the
    // origin voucher split into its parts.
    if (VarianteDe(d) == VarianteModificacion::SinOrigen) {
        lineas << QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = %1 AND IDCOMPROBANTE = %2 AND TCO_ORIGEN = %3 "
                                 "AND IDCOMPROBANTE_ORIGEN = %4")
                      .arg(q(d.TC), q(d.Sucursal + d.Numero + d.Letra), q(d.TcOrigen), q(d.CpteOrigen));
    } else {
        // The arg call binds to the second literal only, so the condition built before it is not
        // searched for markers.
        lineas << QStringLiteral("DELETE FROM MV_APLICACION WHERE ") + condicionComprobante(d)
                + QStringLiteral(" AND TCO_ORIGEN = %1 AND SUCURSAL_ORIGEN = %2 AND NUMERO_ORIGEN = %3 AND LETRA_ORIGEN = %4")
                      .arg(q(d.TcOrigen), q(sucursalOrigen(d)), q(numeroOrigen(d)), q(letraOrigen(d)));
    }
    lineas << sqlTemp;
    // No COMMIT is added here; EjecutarLoteAsiento sends it once it has seen that the batch left
    // no errors.
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

ResultadoLote EjecutarLoteAsiento(const QString& lote)
{
    // Stops before the connection is used, so a refused batch has no transaction to close.
    if (TieneMarcadores(lote)) {
        ui::MsgBox(QStringLiteral("El asiento todavía no tiene su número de comprobante o de asiento; no se grabó nada.")
                       + QStringLiteral("\r\nNo se pudo realizar la modificacion"),
                   ui::vbCritical, TituloFallo);
        return ResultadoLote::Rechazado;
    }
    suite::ConexionBaseDatos& c = suite::Conexion();
    c.Ejecutar(lote);
    // The error list is checked twice, after the batch and again after COMMIT, because the commit
    // itself can fail. Either failure falls through to the rollback.
    if (c.ConexionAdo().errors().isEmpty()) {
        c.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
        if (c.ConexionAdo().errors().isEmpty()) { return ResultadoLote::Confirmado; }
    }
    // The transaction is closed before the user is told, so no lock outlives the message.
    const QString descripcion = c.ConexionAdo().errors().Item(0).Description;
    // The description has already been copied, because running another command can replace the
    // connection's error list.
    c.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
    ui::MsgBox(descripcion + QStringLiteral("\r\nNo se pudo realizar la modificacion"), ui::vbCritical, TituloFallo);
    return ResultadoLote::Deshecho;
}

ResultadoLote GrabarNuevoAsiento(const QString& sqlTemp, const QString& numeroComprobante, long numeroAsiento)
{
    // The numbers go in before the batch is handed over; a placeholder still present at that point
    // would have it refused.
    return EjecutarLoteAsiento(QStringLiteral("BEGIN TRANSACTION\r\n")
                               + ReemplazarMarcadores(sqlTemp, numeroComprobante, numeroAsiento) + QStringLiteral("\r\n"));
}

namespace {

void modificar(const DiferenciaAModificar& d, const AccionesModificacion& acciones)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    const VarianteModificacion variante = VarianteDe(d);
    ado::Recordset rs;
    bool encontrado = false;
    switch (variante) {
    case VarianteModificacion::Remito:
        // Remito searches for an entry that names the delivery note as its origin, whereas
        // ConOrigen searches for the entry of the origin voucher itself. SinOrigen uses the
        // entry's own voucher and accepts the account either in the header or on a line.
        encontrado = c.BuscarClave(QStringLiteral("MV_ASIENTOS"), d.TcOrigen, QStringLiteral("TC_ORIGEN"), &rs, 8,
                                   QStringLiteral("TC_ORIGEN = %1 AND CPTE_ORIGEN = %2 AND CABCUENTA = %3")
                                       .arg(q(d.TcOrigen), q(d.CpteOrigen), q(d.CabCuenta)));
        break;
    case VarianteModificacion::ConOrigen:
        encontrado = c.BuscarClave(QStringLiteral("MV_ASIENTOS"), d.TcOrigen, QStringLiteral("TC"), &rs, 8,
                                   QStringLiteral("TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4 AND CABCUENTA = %5")
                                       .arg(q(d.TcOrigen), q(sucursalOrigen(d)), q(numeroOrigen(d)), q(letraOrigen(d)),
                                            q(d.CabCuenta)));
        break;
    case VarianteModificacion::SinOrigen:
        encontrado = c.BuscarClave(QStringLiteral("MV_ASIENTOS"), d.TC, QStringLiteral("TC"), &rs, 8,
                                   condicionComprobante(d)
                                       + QStringLiteral(" AND (CABCUENTA = %1 OR Cuenta = %1)").arg(q(d.CabCuenta)));
        break;
    }
    if (!encontrado) {
        ui::MsgBox(QStringLiteral("Este comprobante fue cargado originariamente desde Registraciones Directas, por lo tanto "
                                  "para su modificación debe dirigirse al menú: \r\nGestión Contable - Registraciones "
                                  "Directas"),
                   ui::vbInformation, QStringLiteral("Aviso al Usuario"));
        return;
    }
    suite::FuncionesComunes& u = suite::Utilidades();
    // Both values are taken while the recordset is still open; it is closed before the form is
    // shown, so it is not held during the user's editing.
    const Currency tope = u.TextoAMoneda(u.Nz(rs.Fields(QStringLiteral("CabImporte"))));
    const QString numeroAsiento = vb::CStr(u.Nz(rs.Fields(QStringLiteral("NUMERO ASIENTO"))));
    c.CerrarRecordset(rs);

    FrmAsientoNDPRoNCPE& f = DefaultInstance<FrmAsientoNDPRoNCPE>::get();
    // The form is loaded before its remaining members are set. The order matters for AstNumero,
    // which the loader also assigns: without an origin, the number from the lookup must be the one
    // that remains.
    f.CargarParaModificar(d.TC, d.Sucursal + d.Numero + d.Letra);
    f.Tope = tope;
    f.Tc_O = d.TcOrigen;
    f.Cpte_O = d.CpteOrigen;
    if (variante == VarianteModificacion::SinOrigen) { f.AstNumero = numeroAsiento; }
    // Integer division: 6340 / 15 gives a height of 422.
    f.resize(f.width(), 6340 / 15);
    f.frmMotivo->setVisible(true);
    f.exec();
    // Everything needed later is copied out before release(), since f must not be used after it.
    const bool imprimir = f.chkImprimir->isChecked();
    const QString tc = f.TC, suc = f.Suc, nro = f.Nro, let = f.letra, mes = f.Mes, asiento = f.Asiento,
                  periodo = f.Periodo, sqlTemp = f.SqlTemp;
    DefaultInstance<FrmAsientoNDPRoNCPE>::release();

    // Blank text means the form was closed without a completed save, so there is neither a batch
    // nor a reload.
    if (vb::Trim(sqlTemp).isEmpty()) { return; }
    const ResultadoLote r = EjecutarLoteAsiento(LoteModificacion(d, sqlTemp));
    // Printing needs a confirmed commit, the ticked box and a supplied action. The reload below
    // does not depend on the result, so the list is also refreshed after a rollback or a refusal.
    if (r == ResultadoLote::Confirmado && imprimir && acciones.Imprimir) {
        acciones.Imprimir(tc, suc, nro, let, mes, asiento, periodo);
    }
    if (acciones.Recargar) { acciones.Recargar(); }
}

} // namespace

void ModificarAsiento(const DiferenciaAModificar& d, const AccionesModificacion& acciones)
{
    try {
        modificar(d, acciones);
    } catch (const std::exception& e) {
        // A failure must neither end the program nor leave the entry's transaction open.
        DefaultInstance<FrmAsientoNDPRoNCPE>::release();
        ado::Connection& ado = suite::Conexion().ConexionAdo();
        // Sends the rollback only when a transaction is open, and before the error is shown. An
        // exception thrown by the print or reload action after a commit finds no open transaction
        // of this batch, so the saved entry stays.
        if (ado.IsOpen() && ado.TransactionLevel() > 0) { suite::Conexion().Ejecutar(QStringLiteral("ROLLBACK TRANSACTION")); }
        suite::Conexion().MostrarErrorDatos(e, QStringLiteral("Modificar"));
    }
}

} // namespace differences
