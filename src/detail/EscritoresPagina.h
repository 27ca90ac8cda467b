#pragma once

#include "detail/PaginaDetalle.h"

#include <QString>

// The page writers of the detail windows. Each writes its whole page into the
// file at ruta (created or emptied) from the database rows of one voucher, and
// reports its own failures (see EscribirPagina); none throws.
namespace detail {

// The accounting entry of a voucher: every entry of it when cuenta is empty, or
// the entry of the first line on that account (the whole voucher when no line is).
void GenerarPaginaAsiento(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c,
                          const QString& cuenta);

// A sales voucher (esVenta) or a purchase voucher of the supplier account cuenta,
// with its totals and applications. A purchase voucher asked for without an
// account is shown with the account of its supplier when only one supplier has
// that voucher id; otherwise it is not found.
void GenerarPaginaComprobante(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c,
                              bool esVenta, const QString& cuenta);

// A receipt or payment; esVenta reads its head from the sales side.
void GenerarPaginaRecibo(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c, bool esVenta);

// A stock voucher.
void GenerarPaginaStock(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c, bool esVenta);

// The voucher consultation's page of a sales (esVenta) or purchase voucher: the
// head, items with their net amounts, tasks, remarks, a receipt's payment
// media, the totals, applied and applying vouchers with their receipts, a
// budget's work order, the reception reports of an order or delivery note, the
// history and the business unit.
void GenerarPaginaConsulta(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c, bool esVenta);
// Whether the consultation has a voucher to show: the head row that its page
// reads, of the sales (esVenta) or purchase vouchers. Errors reach the caller.
bool ExisteComprobanteConsulta(ado::Connection& conexion, const IdentidadComprobante& c, bool esVenta);

// The page of a request document (SOLICITUDPNL) whose number is the voucher id:
// its head and its item lines.
void GenerarPaginaSolicitud(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c);

} // namespace detail
