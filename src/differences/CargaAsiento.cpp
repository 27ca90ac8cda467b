/*
 * Loads a stored entry into an AsientoCargado for the form. The rows are first read into local
 * variables, the recordset is closed, and UbicarFilas decides whether the form can hold them; only
 * then are most of the fields converted and the rows added. Database work and conversions run as
 * steps of the caller's ErrorSteps, whose left() ends the load as Abandonado.
 */
#include "differences/CargaAsiento.h"

#include "differences/AsientoNCPE.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

namespace differences {

namespace {

// Nz comes first so that a Null column is replaced before the conversion to text.
QString texto(const QVariant& valor) { return base::CStr(suite::Utilidades().Nz(valor)); }

} // namespace

int AsientoCargado::PosicionEstado() const
{
    suite::FuncionesComunes& u = suite::Utilidades();
    return base::CInt(u.TextoAMoneda(u.Nz(Estado)).toDouble());
}

ResultadoCarga CargarAsiento(const QString& TComp, const QString& IdCpte, dialogs::ErrorSteps& pasos, AsientoCargado& a,
                             QString* motivo)
{
    struct Fila {
        QString nroCai;
        QString cuenta;
        QString importe;
        QString lado;
    };
    QList<Fila> filas;
    // Header values wait here until the placement is accepted; a rejected entry has set only
    // encontrado and Estado in the result.
    QVariant fecha, unegocio, numeroAsiento, lado, cabCuenta, detalle, idMotivo, tasa;

    ado::Recordset rs;
    pasos([&] {
        // The id is split as 4 + 8 + 1 characters. The order by SECUENCIA matters, because
        // UbicarFilas derives each ordinary row's line from its position.
        rs = suite::Conexion().ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT * FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                           "AND LETRA = ? ORDER BY SECUENCIA"),
            QVariantList{TComp, base::Mid(IdCpte, 1, 4), base::Mid(IdCpte, 5, 8), base::Mid(IdCpte, 13, 1)});
    });
    if (pasos.left()) { return ResultadoCarga::Abandonado; }
    // A freshly opened recordset stands at Bof only when it has no rows. IsOpen covers an opening
    // that did not succeed.
    a.encontrado = rs.IsOpen() && !rs.Bof();
    if (a.encontrado) {
        pasos([&] {
            rs.MoveFirst();
            fecha = rs.Value(QStringLiteral("Fecha"));
            unegocio = rs.Value(QStringLiteral("UNegocio"));
            numeroAsiento = rs.Value(QStringLiteral("numero asiento"));
            lado = rs.Value(QStringLiteral("DEBE-HABER"));
            cabCuenta = rs.Value(QStringLiteral("CabCuenta"));
            detalle = rs.Value(QStringLiteral("Detalle"));
            idMotivo = rs.Value(QStringLiteral("idmotivo"));
            a.Estado = rs.Value(QStringLiteral("Estado"));
            // The rate column is read only if the result has it, and the first row with a value
            // that is not Null supplies the rate.
            const bool conTasa = rs.HasField(QStringLiteral("LIVA_ALICIVA"));
            while (!rs.Eof()) {
                filas << Fila{base::CStr(rs.Value(QStringLiteral("NroCai"))), base::CStr(rs.Value(QStringLiteral("Cuenta"))),
                              base::CStr(rs.Value(QStringLiteral("Importe"))), base::CStr(rs.Value(QStringLiteral("DEBE-Haber")))};
                if (conTasa && tasa.isNull()) { tasa = rs.Value(QStringLiteral("LIVA_ALICIVA")); }
                rs.MoveNext();
            }
        });
    }
    pasos([&] { suite::Conexion().CerrarRecordset(rs); });
    if (pasos.left()) { return ResultadoCarga::Abandonado; }
    // An entry that does not exist also returns Cargado, so the caller has to look at encontrado.
    if (!a.encontrado) { return ResultadoCarga::Cargado; }

    QList<FilaAsiento> ubicables;
    for (const Fila& f : std::as_const(filas)) { ubicables << FilaAsiento{f.nroCai, f.lado}; }
    const std::optional<QList<int>> lineas = UbicarFilas(ubicables, motivo);
    if (!lineas) { return ResultadoCarga::Rechazado; }

    pasos([&] {
        a.FechaFac = texto(fecha);
        a.UnegFac = texto(unegocio);
    });
    pasos([&] {
        // Unlike the date or the detail, a missing entry number is not replaced by a default: the
        // throw hands it to the step as an error. The header account below is treated the same
        // way.
        if (numeroAsiento.isNull()) {
            throw base::RuntimeError(base::ErrNumber::InvalidUseOfNull, QStringLiteral("Uso no válido de Null: el asiento no tiene número."));
        }
        a.AstNumero = base::CStr(numeroAsiento);
    });
    pasos([&] { a.LadoFijo = texto(lado); });
    pasos([&] {
        if (cabCuenta.isNull()) {
            throw base::RuntimeError(base::ErrNumber::InvalidUseOfNull,
                               QStringLiteral("Uso no válido de Null: el asiento no tiene cuenta de cabecera."));
        }
        a.CabCuenta = base::CStr(cabCuenta);
    });
    pasos([&] { a.TasaIVA = texto(tasa); });
    pasos([&] {
        a.Sucursal = base::Mid(IdCpte, 1, 4);
        a.Numero = base::Mid(IdCpte, 5, 8);
        a.Letra = base::Mid(IdCpte, 13, 1);
        a.Concepto = texto(detalle);
        a.Motivo = base::Trim(texto(idMotivo));
    });
    // UbicarFilas returned one line per row in the same order, so the index pairs them. Rows are
    // appended, so the caller should pass an object with no rows yet. The side is passed on as
    // stored, not trimmed or capitalised.
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& f = filas.at(i);
        a.renglones << RenglonCargado{lineas->at(i), f.cuenta, f.importe, f.lado};
    }
    // One test covers all the conversion steps above; after Abandonado the object may be partly
    // filled.
    return pasos.left() ? ResultadoCarga::Abandonado : ResultadoCarga::Cargado;
}

} // namespace differences
