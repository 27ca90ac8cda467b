#pragma once

#include "detail/PaginaDetalle.h"
#include "platform/base/Currency.h"

#include <QString>
#include <QVariant>

#include <optional>

// The sections that the voucher pages of the detail window and of the
// consultation window share: the head block, the item, task and remark lists
// and the totals block. Each writes its lines on the page; database text is
// escaped and values are bound (see PaginaDetalle).
namespace detail {

// The head row of a sales voucher: its type (filled to 4) and id bound.
const QString& SqlCabezaVenta();

// What the head block shows beyond the common lines.
struct OpcionesCabeza {
    bool lineaAnulada = false;        // "Comprobante ANULADO" under the first line of an annulled voucher
    bool celdaObservaciones = false;  // the field OBSERVACIONES beside COMENTARIOS
};

// The head block of a sales (esVenta) or purchase voucher from its head row:
// customer or supplier, address, remarks, contact, and on the sales side the
// vehicle, the start and due dates, the seller and the sale condition.
void EscribirCabezaComprobante(PaginaDetalle& p, const ado::Recordset& cabeza, const IdentidadComprobante& c, bool esVenta,
                               const OpcionesCabeza& opciones);

// Lines of the head block for other heads; every text is page text already (escaped).
// "Sr/s.:" with a name, an account and the voucher.
QString LineaTitular(const QString& nombre, const QString& cuenta, const IdentidadComprobante& c);
// Address, town, postcode and date.
QString LineaDomicilio(const QString& domicilio, const QString& localidad, const QString& codigoPostal, const QString& fecha);
// "Observaciones:" with one or two remark cells, then a caption ("Contacto:") with its
// value and the telephone; the row stays open.
QString LineaObservaciones(const QString& comentarios, const std::optional<QString>& observaciones, const QString& rotulo,
                           const QString& valor, const QString& telefono);

// The rows of a voucher's lists: its type and id, then condicion (bound to valores).
struct FiltroLineas {
    QString condicion;       // " and idcomplemento=?", empty for none
    QVariantList valores;
};
// The sales complement of a head row: its value bound, or "IS NULL" when it has none.
FiltroLineas FiltroComplemento(const QVariant& complemento);

// "INSUMOS", "TAREAS" and "OBSERVACIONES": each nothing when it has no rows.
// conNeto adds the rate and the net amount (unit net times quantity) of a sales item.
void EscribirLineasComprobante(PaginaDetalle& p, const IdentidadComprobante& c, bool esVenta, const FiltroLineas& filtro,
                               bool conNeto);

// The totals block from the head row: subtotal, four discounts, taxes, the VAT
// lines (four on the sales side) and the total. rotuloTotal follows "TOTAL" in
// its header cell; impuestos is the taxes figure as the page shows it.
void EscribirTotalesComprobante(PaginaDetalle& p, const ado::Recordset& cabeza, bool esVenta, const QString& rotuloTotal,
                                const QString& impuestos);

// "HISTORIAL DE ACCIONES" of the voucher, narrowed by filtro (the sales complement); nothing without actions.
void EscribirHistorialComprobante(PaginaDetalle& p, const IdentidadComprobante& c, const FiltroLineas& filtro);

// Task time is kept in minutes and shown in hours with two decimals; Null shows nothing.
QString HorasDeMinutos(const QVariant& minutos);
// An amount in its default text form (regional decimal separator, no trailing zeros).
QString TextoImporte(base::Currency importe);

} // namespace detail
