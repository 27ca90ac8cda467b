/*
 * Prepares a receipt for printing by walking two lists in parallel, the applied vouchers and the
 * lines of the accounting entry, and writing one table row per pair. CorridaRecibo::ejecutar
 * drives the stages, while the cursors m_aplicacion and m_linea are shared with the methods that
 * fill the columns. Totals build up in m_totales as the rows are made, so the formulas must be
 * composed last. Rows used as payment and blank rows have to exist before the copies are taken
 * from them. The stages do their database work in steps run by m_pasos, and once an error makes
 * the user leave, the stages still to come are skipped.
 */
#include "printing/AuxiliarRecibo.h"

#include "printing/AuxiliarComprobantes.h"
#include "printing/CorridaComprobantes.h"
#include "printing/CorridaRecibo.h"
#include "printing/FormatosImpresion.h"
#include "printing/ImporteEnLetras.h"

#include "lookups/CuentasContables.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "suite/Instancias.h"

namespace printing {

namespace {

const QString Rutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

// The error a non-modal window raises while a modal one is open: passed over without a word.
constexpr long ErrorVentanaModal = 401;

// Compares the whole trimmed code without regard to case: "cb " matches "CB", but "CBFP" does not.
bool esTipo(const QString& tc, std::initializer_list<const char*> tipos)
{
    for (const char* tipo : tipos) {
        if (base::Trim(tc).compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// The SQL text carries a point as decimal sign, while the formatting and words functions are given
// text in the regional form. With a decimal comma, "12.5" becomes "12,5".
QString textoMoneda(const base::Currency& c) { return c.toSqlText().replace(QLatin1Char('.'), base::Regional::current().decimalSeparator); }

// A total as the formulas show it: the configured decimals, no thousands separators.
QString formato(const base::Currency& c) { return startup::FmtMoneda(textoMoneda(c), -1, false); }

} // namespace

// The type is held twice: m_tc trimmed for the auxiliary rows, and m_tcRelleno filled to four
// characters for queries on the vouchers, applications and entries. The step handler captures
// this, so a copied or moved object would still answer through the old one.
CorridaRecibo::CorridaRecibo(CorridaImpresion& corrida, const PedidoRecibo& pedido)
    : m_corrida(corrida),
      m_pedido(pedido),
      m_tc(base::Trim(pedido.tc)),
      m_tcRelleno(suite::Utilidades().RellenarCodigo(base::Trim(pedido.tc), 4)),
      m_cuenta(base::Trim(pedido.cuenta)),
      m_nombre(NombreComprobante(pedido.tc, pedido.idComprobante)),
      m_pasos(Rutina, [this](const base::ErrObject& e) { return responder(e); })
{
}

// Decides what happens after a step fails: repeat it, pass over it, or leave the receipt. Passing
// over an error lets the following steps go on with whatever the failed one left.
int CorridaRecibo::responder(const base::ErrObject& err)
{
    const QString motivo = m_nombre + QStringLiteral(": ") + base::Trim(err.Description);
    // A statement the engine refused, and the modal-window error, are passed over unasked;
    // nobody is asked in an unattended run.
    if (err.Number == ErrorVentanaModal || err.Number == base::ErrNumber::DatabaseError || m_corrida.atencion() == Atencion::Desatendida) {
        m_corrida.anotar(motivo);
        return dialogs::vbIgnore;
    }
    // The dialog waits for a person, so it is shown through fueraDeTransaccion instead of keeping
    // the transaction open meanwhile.
    const int respuesta = m_corrida.fueraDeTransaccion([&] { return startup::InformarError(err, std::nullopt, Rutina); });
    // A retry is not noted: if the next attempt works there is nothing to report, and if it fails
    // this method is asked again.
    if (respuesta == dialogs::vbRetry) { return respuesta; }
    m_corrida.anotarInformado(motivo);
    // Any answer other than retry or ignore abandons the receipt and marks the run as failed.
    if (respuesta != dialogs::vbIgnore) {
        m_corrida.fallar(m_nombre + QStringLiteral(": se abandonó la preparación del recibo; sus filas quedan incompletas."));
    }
    return respuesta;
}

bool CorridaRecibo::paso(const std::function<void()>& cuerpo) { return m_pasos(cuerpo); }

// The columns that identify a row. Tipo "1" marks the first copy, and copias selects its source
// rows by that value.
FilaAuxiliar CorridaRecibo::filaBase() const
{
    FilaAuxiliar fila;
    fila.agregar(QStringLiteral("Usuario"), m_corrida.estacion())
        .agregar(QStringLiteral("TC"), m_tc)
        .agregar(QStringLiteral("IdComprobante"), m_pedido.idComprobante)
        .agregar(QStringLiteral("IdComplemento"), 0)
        .agregar(QStringLiteral("Tipo"), QStringLiteral("1"));
    return fila;
}

// The counters move only after the insert went through, so a row that failed and was passed over
// is not counted and filasEnBlanco makes up for it.
bool CorridaRecibo::guardar(const FilaAuxiliar& fila)
{
    bool guardada = false;
    paso([&] {
        m_corrida.ejecutarOFallar(fila.sentencia(), fila.valores());
        m_corrida.contarFilas();
        ++m_filasPrimeraCopia;
        guardada = true;
    });
    return guardada;
}

// Loads both lists in separate steps, so a failure passed over in one still lets the other be
// read. Each step empties its list first; otherwise a repeated step would add the same rows twice.
void CorridaRecibo::leerListas()
{
    paso([&] {
        m_aplicaciones.clear();
        // Partial applications of one voucher are merged: two of 100 and 50 on the same account
        // print as a single row of 150. Different accounts stay apart because CUENTA is part of
        // the grouping.
        const ado::Recordset rs = m_corrida.abrirOFallar(
            QStringLiteral("SELECT CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, "
                           "NUMERO_ORIGEN, LETRA_ORIGEN, SUM(IMPORTE) AS IMPORTE FROM MV_APLICACION WITH(NOLOCK) "
                           "WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ? GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                           "TC_PRINT, IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN "
                           "ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"),
            {m_tcRelleno, m_pedido.idComprobante});
        ado::Recordset r = rs;
        for (; !r.Eof(); r.MoveNext()) {
            m_aplicaciones.push_back({r.Value(QStringLiteral("CUENTA")), r.Value(QStringLiteral("TCO_ORIGEN")),
                                      r.Value(QStringLiteral("SUCURSAL_ORIGEN")), r.Value(QStringLiteral("NUMERO_ORIGEN")),
                                      r.Value(QStringLiteral("LETRA_ORIGEN")), r.Value(QStringLiteral("IMPORTE"))});
        }
    });
    paso([&] {
        m_lineas.clear();
        // MV_ASIENTOS keeps the number in pieces, so "000100001234A" is cut into "0001",
        // "00001234" and "A". ejecutar has already checked the format. The order by SECUENCIA
        // settles which line pairs with which voucher and which detail becomes the concept.
        ado::Recordset r = m_corrida.abrirOFallar(
            QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? "
                           "ORDER BY SECUENCIA"),
            {m_tcRelleno, m_pedido.idComprobante.left(4), m_pedido.idComprobante.mid(4, 8), m_pedido.idComprobante.mid(12, 1)});
        for (; !r.Eof(); r.MoveNext()) {
            LineaRecibo l;
            l.cuenta = r.Value(QStringLiteral("Cuenta"));
            l.importe = r.Value(QStringLiteral("Importe"));
            l.detalle = r.Value(QStringLiteral("Detalle"));
            l.chPropio = r.Value(QStringLiteral("ChPropio"));
            l.nroComprobanteBancario = r.Value(QStringLiteral("NROCOMPROBANTEBANCARIO"));
            l.observaciones = r.Value(QStringLiteral("tj_observaciones"));
            l.idBanco = r.Value(QStringLiteral("IdBanco"));
            l.vencimiento = r.Value(QStringLiteral("Vencimiento"));
            l.nroCupon = r.Value(QStringLiteral("TJ_NroCupon"));
            l.nroSocio = r.Value(QStringLiteral("TJ_NroSocio"));
            l.cuotas = r.Value(QStringLiteral("TJ_cuotas"));
            m_lineas.push_back(std::move(l));
        }
    });
}

// Runs the stages in their fixed order and tests m_pasos.left() between them. The caller's
// formulas are touched only by the last stage, so an earlier exit leaves them as they were.
void CorridaRecibo::ejecutar(QStringList& formulasRecibo)
{
    if (m_tc.isEmpty() || !EsIdComprobante(m_pedido.idComprobante)) {
        m_corrida.fallar(QStringLiteral("\"%1 %2\" no es un recibo: se esperan el tipo y sucursal (4 dígitos), número "
                                        "(8 dígitos) y letra.").arg(m_pedido.tc, m_pedido.idComprobante));
        return;
    }
    const bool cobranza = esTipo(m_tc, {"CB", "CBFP", "CBCT"});
    // These settings are read before the delete, so if this step does not complete, the station's
    // previous rows are still there.
    if (!paso([&] {
            m_corrida.contarSentencias();
            m_incluirCuitLibrador = base::Trim(startup::Cfg(QStringLiteral("IncluirCuitLibrador")))
                                        .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            m_corrida.contarSentencias();
            lookups::CuentaIVADF(m_cuentaRetIva, m_cuentaRetIb, m_cuentaRetGanancias, m_cuentaDescuento, cobranza);
        })) {
        return;
    }
    paso([&] {
        // Clears all rows of the station, whatever voucher they belong to: the table holds one
        // receipt per station at a time.
        m_corrida.ejecutarOFallar(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ?"), {m_corrida.estacion()});
    });
    leerListas();
    if (m_pasos.left()) { return; }
    // A list whose reading failed and was passed over is empty too, so this also stops a receipt
    // for which neither list could be read.
    if (m_aplicaciones.empty() && m_lineas.empty()) {
        m_corrida.fallar(QStringLiteral("El recibo %1 no existe o no tiene aplicaciones ni asiento: no hay nada que imprimir.")
                             .arg(m_nombre));
        return;
    }

    // The longer list leads the rows, the applications on a tie.
    m_lideranAplicaciones = m_aplicaciones.size() >= m_lineas.size();
    const std::size_t totalLider = m_lideranAplicaciones ? m_aplicaciones.size() : m_lineas.size();
    // References to the member cursors, not copies, because columnasMedioPago moves m_linea by
    // itself when it passes over entry lines.
    std::size_t& lider = m_lideranAplicaciones ? m_aplicacion : m_linea;
    std::size_t& seguidor = m_lideranAplicaciones ? m_linea : m_aplicacion;
    const std::size_t totalSeguidor = m_lideranAplicaciones ? m_lineas.size() : m_aplicaciones.size();
    while (lider < totalLider && !m_pasos.left()) {
        FilaAuxiliar fila = filaBase();
        columnasAplicacion(fila);
        if (m_linea < m_lineas.size()) { paso([&] { columnasMedioPago(fila); }); }
        if (m_pasos.left()) { break; }
        guardar(fila);
        // When the lines lead, columnasMedioPago may already have run to the end of the list; the
        // test keeps the cursor from going beyond its size.
        if (lider < totalLider) { ++lider; }
        if (lider < totalLider && seguidor < totalSeguidor) { ++seguidor; }
    }
    // Other types, such as the withholding receipts, get no rows for vouchers used as payment.
    if (!m_pasos.left() && (cobranza || esTipo(m_tc, {"PG", "OPG", "PGFP"}))) { comprobantesComoPago(); }
    if (!m_pasos.left()) { filasEnBlanco(); }
    if (!m_pasos.left()) { copias(); }
    if (!m_pasos.left()) { formulas(formulasRecibo); }
    if (!m_pasos.left()) { m_corrida.contarComprobante(); }
}

// Adds a row for each voucher that served as payment, with only the payment columns filled. The
// types accepted depend on the direction: four for a collection, nine for a payment.
void CorridaRecibo::comprobantesComoPago()
{
    const bool cobranza = esTipo(m_tc, {"CB", "CBFP", "CBCT"});
    const QStringList tipos = cobranza ? QStringList{"NC", "CB", "CBCT", "CBFP"}
                                       : QStringList{"NCC", "NCCP", "ND", "FC", "PG", "OPG", "CJA", "CC", "RC"};
    QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WITH(NOLOCK) WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ? AND TC IN (");
    QVariantList valores{m_tcRelleno, m_pedido.idComprobante};
    // One placeholder per type, so a collection gives "IN (?,?,?,?)". The values must be appended
    // in the order in which their marks appear in the text: receipt, types, account, receipt
    // again.
    for (qsizetype i = 0; i < tipos.size(); ++i) {
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        valores << tipos[i];
    }
    sql += QLatin1Char(')');
    if (!m_cuenta.isEmpty()) {
        sql += QStringLiteral(" AND CUENTA = ?");
        valores << m_cuenta;
    }
    // The type lists contain receipts and payment orders themselves, so without this the printed
    // receipt could show up as its own means of payment.
    sql += QStringLiteral(" AND NOT (TC = ? AND IDCOMPROBANTE = ?) ORDER BY IDCOMPROBANTE_PRINT");
    valores << m_tc << m_pedido.idComprobante;
    ado::Recordset rs;
    if (!paso([&] { rs = m_corrida.abrirOFallar(sql, valores); })) { return; }
    // If the user ignored a failed query, rs was never opened and cannot be walked.
    if (!rs.IsOpen()) { return; }
    for (; !rs.Eof() && !m_pasos.left(); rs.MoveNext()) {
        FilaAuxiliar fila = filaBase();
        paso([&] {
            const QString tc = Texto(rs.Value(QStringLiteral("TC")));
            const QVariant importe = rs.Value(QStringLiteral("Importe"));
            // A missing amount is told but does not drop the row, so the voucher still appears on
            // the receipt.
            if (importe.isNull() || !importe.isValid()) {
                m_corrida.anotar(m_nombre + QStringLiteral(": el comprobante usado como pago %1 %2 no tiene importe; va en cero.")
                                                .arg(tc, Texto(rs.Value(QStringLiteral("IdComprobante")))));
            }
            const base::Currency monto = suite::Utilidades().TextoAMoneda(Texto(importe));
            fila.agregar(QStringLiteral("COLUMNA4"), tc)
                .agregar(QStringLiteral("COLUMNA6"), tc + QLatin1Char(' ') + Texto(rs.Value(QStringLiteral("IdComprobante"))))
                .agregar(QStringLiteral("COLUMNA8"), startup::FmtMoneda(textoMoneda(monto), -1, false))
                .agregar(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
            // These amounts count as payment media, so they also enter the amount in words.
            m_totales.mediosPago += monto;
        });
        guardar(fila);
    }
}

// Fills the first copy up to the rows the form expects: with cantidadItems 12 and 5 rows written,
// 7 are added. Nothing is added for -1, when no row was written, or when there are already enough.
// It must run before copias, which duplicates the blank rows too.
void CorridaRecibo::filasEnBlanco()
{
    if (m_pedido.cantidadItems == -1) { return; }
    if (m_filasPrimeraCopia == 0 || m_filasPrimeraCopia >= m_pedido.cantidadItems) { return; }
    // Worked out before the loop because guardar raises m_filasPrimeraCopia with each row;
    // comparing against it inside the loop would stop about halfway.
    const long faltan = m_pedido.cantidadItems - m_filasPrimeraCopia;
    for (long i = 0; i < faltan && !m_pasos.left(); ++i) {
        FilaAuxiliar fila;
        fila.agregar(QStringLiteral("TC"), m_tc)
            .agregar(QStringLiteral("IDCOMPROBANTE"), m_pedido.idComprobante)
            .agregar(QStringLiteral("IDCOMPLEMENTO"), 0)
            .agregar(QStringLiteral("USUARIO"), m_corrida.estacion())
            .agregar(QStringLiteral("COLUMNA4"), QStringLiteral("  "))
            .agregar(QStringLiteral("TIPO"), QStringLiteral("1"));
        guardar(fila);
    }
}

// Duplicates the first copy inside the database, numbering the new rows 2, 3 and so on in TIPO.
// The source is restricted to TIPO "1", so later copies don't multiply: 12 rows at three copies
// per page end as 36. Ordering by ID keeps the sequence of the first copy.
void CorridaRecibo::copias()
{
    for (int copia = 2; copia <= m_pedido.copiasPorPagina && !m_pasos.left(); ++copia) {
        paso([&] {
            const long filas = m_corrida.ejecutarOFallar(
                QStringLiteral("INSERT INTO AUX_MV_CPTE (TC,USUARIO,TIPO,Seccion,IDCOMPROBANTE,IDCOMPLEMENTO,COLUMNA1,COLUMNA2,"
                               "COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8,Encabezado,PieDePagina,COLUMNA9,COLUMNA10,"
                               "COLUMNA11) SELECT TC,USUARIO,?,Seccion,IDCOMPROBANTE,IDCOMPLEMENTO,COLUMNA1,COLUMNA2,COLUMNA3,"
                               "COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8,Encabezado,PieDePagina,COLUMNA9,COLUMNA10,COLUMNA11 "
                               "FROM AUX_MV_CPTE WHERE USUARIO = ? AND IDCOMPROBANTE = ? AND TC = ? AND TIPO = ? ORDER BY ID"),
                {QString::number(copia), m_corrida.estacion(), m_pedido.idComprobante, m_tc, QStringLiteral("1")});
            m_corrida.contarFilas(filas);
        });
    }
}

void CorridaRecibo::formulas(QStringList& formulas)
{
    TotalesRecibo& t = m_totales;
    // The withholdings of the voucher head stand in when the entry gave none.
    std::optional<ado::Recordset> cabecera;
    // Reads the voucher head when first needed and keeps it, so the two fallbacks below share one
    // query. After a failed read cabecera stays empty, which is why both callers test it before
    // using monto.
    auto leerCabecera = [&] {
        if (cabecera) { return; }
        paso([&] {
            cabecera = m_corrida.abrirOFallar(
                QStringLiteral("SELECT RetGan_Importe, RetIVA_importe, RETIBR_Importe, ImpDescuento1, retsuss_importe "
                               "FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ? AND IDCOMPROBANTE = ?"),
                {m_tcRelleno, m_pedido.idComprobante});
        });
    };
    auto monto = [&](const char* campo) {
        return suite::Utilidades().TextoAMoneda(Texto(cabecera->Value(QString::fromLatin1(campo))));
    };
    // The four withholding and discount amounts are taken from the head only when there are no
    // entry lines at all; an entry that simply has no withholdings is respected.
    if ((t.ganancias + t.iva + t.ingresosBrutos + t.descuentos).isZero() && m_lineas.empty()) {
        leerCabecera();
        if (cabecera && !cabecera->Bof()) {
            paso([&] {
                t.ganancias = monto("RetGan_Importe");
                t.iva = monto("RetIVA_importe");
                t.ingresosBrutos = monto("RETIBR_Importe");
                t.descuentos = monto("ImpDescuento1");
                t.suss = monto("retsuss_importe");
            });
        }
    }
    // SUSS has its own fallback, tried even when the entry has lines.
    if (t.suss.isZero()) {
        leerCabecera();
        if (cabecera && !cabecera->Bof()) { paso([&] { t.suss = monto("retsuss_importe"); }); }
    }
    if (m_pasos.left()) { return; }

    // The words come from the total of the payment media, not from the amount applied to vouchers.
    const QString enLetras =
        NombrePropio(ImporteEnLetras(textoMoneda(t.mediosPago), std::nullopt, QStringLiteral(" Pesos ")));
    // The order of this list fixes the position of each formula in the caller's list. Withholdings
    // gathered in otras have no formula of their own and are printed together with IVA.
    const std::pair<const char*, QString> valores[] = {
        {"Prm_ImporteCpte = '", formato(t.origen)},
        {"Prm_ImporteAplicado = '", suite::Utilidades().Reemplazar(formato(t.aplicado), QStringLiteral(","), QStringLiteral("."))},
        {"Prm_ImporteSaldo = '", formato(t.saldo)},
        {"Prm_ImporteEnLetras = '", enLetras},
        {"Prm_ImporteMP = '", formato(t.mediosPago)},
        {"Prm_RetGanancias = '", formato(t.ganancias)},
        {"Prm_RetIVA = '", formato(t.iva + t.otras)},
        {"Prm_RetIBrtos = '", formato(t.ingresosBrutos)},
        {"Prm_RetSUSS = '", formato(t.suss)},
        {"Prm_DescuentosOtorgados = '", formato(t.descuentos)},
        {"Prm_Concepto = '", m_concepto},
    };
    // Position 0 belongs to the caller. The rest is rebuilt from scratch, so calling again with
    // the same list does not make it grow.
    const QString primera = formulas.isEmpty() ? QString("") : formulas.first();
    formulas = QStringList{primera};
    for (const auto& [prefijo, valor] : valores) {
        // The prefix brings the opening quote and this adds the closing one, as in Prm_ImporteMP =
        // '150,00'. The value must pass through TextoFormula, or a quote inside the concept would
        // end the text early.
        formulas << QString::fromLatin1(prefijo) + TextoFormula(valor) + QLatin1Char('\'');
    }
}

// terminar is called even when the run could not start, so the caller gets a result either way.
ResultadoDatos GeneraAuxiliarRecibo_PagoCobranza(const PedidoRecibo& pedido, QStringList& formulas)
{
    CorridaImpresion corrida(Rutina, pedido.atencion);
    if (corrida.iniciar()) { CorridaRecibo(corrida, pedido).ejecutar(formulas); }
    return corrida.terminar();
}

} // namespace printing
