// The two sides of a receipt row: the voucher the receipt applies (left) and the payment medium
// of a line of its accounting entry (right), with the cheque, card and bank details.

#include "printing/CorridaComprobantes.h"
#include "printing/CorridaRecibo.h"
#include "printing/CuentasRetencion.h"

#include "lookups/CuentasContables.h"
#include "platform/base/Vb.h"
#include "startup/Configuracion.h"
#include "suite/Instancias.h"

namespace printing {

namespace {

// Two empty texts are equal here, which matters for callers: without a requested account, an entry
// line with no account would match it.
bool iguales(const QString& a, const QString& b) { return base::Trim(a).compare(base::Trim(b), Qt::CaseInsensitive) == 0; }

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Payment amounts on the rows have two fixed decimals and no thousands separators, whatever number
// of decimals is configured for the totals.
QString importeMedio(const base::Currency& c) { return base::Format(c.toDouble(), QStringLiteral("########0.00")); }

} // namespace

// ----------------------------------------------------------------------------------------------
// Applied voucher
// ----------------------------------------------------------------------------------------------

QString CorridaRecibo::sistemaDe(const QString& tc)
{
    // Answers are cached under the trimmed upper-case code, so "fc " and "FC" share one query. A
    // type that is not found is remembered as well, as an empty text.
    const QString clave = base::Trim(tc).toUpper();
    if (const auto it = m_sistemas.constFind(clave); it != m_sistemas.constEnd()) { return *it; }
    m_corrida.contarSentencias();
    const QString sistema = base::Trim(Texto(suite::Conexion().ValorCampo(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("SISTEMA"),
                                                                        QStringLiteral("Codigo"))));
    m_sistemas.insert(clave, sistema);
    return sistema;
}

// Finds the date and amount of the applied voucher, first in a voucher view and then in its
// accounting entry. It returns false, with the row untouched, when neither has it. A refused
// statement is not turned into false: it goes up to the step of the caller.
bool CorridaRecibo::buscarOrigen(FilaAuxiliar& fila, const AplicacionRecibo& a)
{
    const QString tipo = suite::Utilidades().RellenarCodigo(Texto(a.tcoOrigen), 4);
    const QString sucursal = Texto(a.sucursalOrigen);
    const QString numero = Texto(a.numeroOrigen);
    const QString letra = Texto(a.letraOrigen);
    // The views know the voucher by one joined key: "0001", "00001234" and "A" give
    // "000100001234A". The entry table is asked by the separate parts.
    const QString identidad = sucursal + numero + letra;
    QString cuenta;
    QVariantList porCuenta;
    // With an account in the request both searches are narrowed by it, so a voucher of the same
    // type and number on another account is not taken. Its mark comes last in the text, and so
    // must its value.
    if (!m_cuenta.isEmpty()) {
        cuenta = QStringLiteral(" AND CUENTA = ?");
        porCuenta << m_cuenta;
    }
    // The voucher's own view first: purchases for the types of the purchase book when the
    // applications lead the rows, the sales view otherwise.
    const bool compras = m_lideranAplicaciones
        && sistemaDe(Texto(a.tcoOrigen)).compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0;
    // The same type can be looked up in different views: one whose system is "COMPRAS" uses
    // C_MV_CPTE when the applications lead and V_MV_CPTE when the entry lines do. In the second
    // case sistemaDe is not even asked.
    const QString vista = compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
    ado::Recordset rs = m_corrida.abrirOFallar(QStringLiteral("SELECT FECHA, IMPORTE FROM ") + vista
                                                   + QStringLiteral(" WITH(NOLOCK) WHERE TC = ? AND IDCOMPROBANTE = ?") + cuenta,
                                               QVariantList{tipo, identidad} + porCuenta);
    if (!rs.Bof()) {
        fila.agregar(QStringLiteral("COLUMNA1"), Texto(rs.Value(QStringLiteral("FECHA"))));
        fila.agregar(QStringLiteral("COLUMNA9"), Monto(rs.Value(QStringLiteral("IMPORTE"))));
        return true;
    }
    // Else the voucher's accounting entry.
    rs = m_corrida.abrirOFallar(QStringLiteral("SELECT FECHA, IMPORTE, CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WITH(NOLOCK) "
                                               "WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?")
                                    + cuenta,
                                QVariantList{tipo, sucursal, numero, letra} + porCuenta);
    if (rs.Bof()) { return false; }
    // The columns taken from the entry depend on which list leads: FECHA and IMPORTE under the
    // applications, the subledger date and CABIMPORTE under the lines.
    if (m_lideranAplicaciones) {
        fila.agregar(QStringLiteral("COLUMNA1"), Texto(rs.Value(QStringLiteral("FECHA"))));
        fila.agregar(QStringLiteral("COLUMNA9"), Monto(rs.Value(QStringLiteral("IMPORTE"))));
    } else {
        const QVariant subdiario = rs.Value(QStringLiteral("FECHASUBDIARIO"));
        // The subledger date can be null; the entry's own date then takes its place.
        fila.agregar(QStringLiteral("COLUMNA1"), Texto(nulo(subdiario) ? rs.Value(QStringLiteral("FECHA")) : subdiario));
        fila.agregar(QStringLiteral("COLUMNA9"), Monto(rs.Value(QStringLiteral("CABIMPORTE"))));
    }
    return true;
}

// Fills the voucher side of the row at m_aplicacion without moving that cursor, which is left to
// ejecutar. Each lookup is a step of its own, so passing over an error in one still lets the other
// columns be filled.
void CorridaRecibo::columnasAplicacion(FilaAuxiliar& fila)
{
    // When the entry has more lines than there are applications, the extra rows arrive here with
    // the cursor at the end and get no voucher columns.
    if (m_aplicacion < m_aplicaciones.size()) {
        const AplicacionRecibo& a = m_aplicaciones[m_aplicacion];
        const bool incompleto = nulo(a.tcoOrigen) || nulo(a.sucursalOrigen) || nulo(a.numeroOrigen) || nulo(a.letraOrigen);
        // One missing part makes the whole identification null, so no half-built number is
        // printed. A complete one reads like "FC-000100001234A".
        fila.agregar(QStringLiteral("COLUMNA2"), incompleto ? QVariant()
                                                            : QVariant(Texto(a.tcoOrigen) + QLatin1Char('-') + Texto(a.sucursalOrigen)
                                                                       + Texto(a.numeroOrigen) + Texto(a.letraOrigen)));
        const QString origen = NombreComprobante(Texto(a.tcoOrigen), Texto(a.sucursalOrigen) + Texto(a.numeroOrigen)
                                                                         + Texto(a.letraOrigen));
        paso([&] {
            if (!buscarOrigen(fila, a)) {
                // Date and amount stay blank; the rest of the row is printed.
                m_corrida.anotar(m_nombre + QStringLiteral(": no se encontró el comprobante aplicado ") + origen
                                 + QStringLiteral("; su fecha e importe quedan en blanco."));
            }
        });
        paso([&] {
            QString cuenta;
            QVariantList valores{suite::Utilidades().RellenarCodigo(Texto(a.tcoOrigen), 4), Texto(a.sucursalOrigen),
                                 Texto(a.numeroOrigen), Texto(a.letraOrigen)};
            if (!m_cuenta.isEmpty()) {
                cuenta = QStringLiteral(" AND CUENTA = ?");
                valores << m_cuenta;
            }
            const ado::Recordset rs = m_corrida.abrirOFallar(
                QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WITH(NOLOCK) WHERE TCO_ORIGEN = ? AND SUCURSAL_ORIGEN = ? "
                               "AND NUMERO_ORIGEN = ? AND LETRA_ORIGEN = ?")
                    + cuenta,
                valores);
            // A voucher absent from the balance view prints as "0" and not as a blank.
            fila.agregar(QStringLiteral("COLUMNA11"), rs.Bof() ? QStringLiteral("0") : Monto(rs.Value(QStringLiteral("SALDO"))));
        });
        paso([&] { fila.agregar(QStringLiteral("COLUMNA3"), Monto(a.importe)); });
    }
    // The totals add what the rows show, rounded as they show it.
    m_totales.origen += suite::Utilidades().TextoAMoneda(Texto(fila.valor(QStringLiteral("COLUMNA9"))));
    m_totales.aplicado += suite::Utilidades().TextoAMoneda(Texto(fila.valor(QStringLiteral("COLUMNA3"))));
    m_totales.saldo += suite::Utilidades().TextoAMoneda(Texto(fila.valor(QStringLiteral("COLUMNA11"))));
}

// ----------------------------------------------------------------------------------------------
// Payment medium
// ----------------------------------------------------------------------------------------------

ClaseCuenta& CorridaRecibo::clase(const QString& cuenta) { return m_clases[base::Trim(cuenta).toUpper()]; }

// Tells whether the account is a withholding of the kind given. The validating functions answer
// with an account, and a match with the one asked means yes. The result is kept per account and
// kind; an unset optional means not asked yet, so a "no" is remembered too. Any kind other than
// RO, RI or RB is handled as RG, in the choice of cache slot and of function alike.
bool CorridaRecibo::retencion(const QString& cuenta, const char* medio)
{
    ClaseCuenta& c = clase(cuenta);
    std::optional<bool>& respuesta = qstrcmp(medio, "RO") == 0 ? c.ro : qstrcmp(medio, "RI") == 0 ? c.ri
                                   : qstrcmp(medio, "RB") == 0 ? c.rb : c.rg;
    if (!respuesta) {
        // An empty account is not counted as a statement.
        m_corrida.contarSentencias(cuenta.isEmpty() ? 0 : 1);
        QString hallada;
        if (qstrcmp(medio, "RO") == 0) { hallada = ValidaCuentaRO(cuenta); }
        else if (qstrcmp(medio, "RI") == 0) { hallada = ValidaCuentaRI(cuenta); }
        else if (qstrcmp(medio, "RB") == 0) { hallada = ValidaCuentaRB(cuenta); }
        else { hallada = ValidaCuentaRG(cuenta); }
        // An empty account "equals" the empty answer: it counts as another withholding.
        respuesta = iguales(hallada, cuenta);
    }
    return *respuesta;
}

// Tells whether the account belongs to the given payment medium, together with the description
// that will be printed in COLUMNA4. It caches per account and medium as retencion does. Any code
// other than EF, CH, BC or DB is taken as a card, in both selections, so a new medium has to be
// added to the two of them.
std::pair<bool, QString> CorridaRecibo::medio(const QString& cuenta, const char* medio)
{
    ClaseCuenta& c = clase(cuenta);
    const QByteArray m(medio);
    std::optional<std::pair<bool, QString>>& respuesta = m == "EF" ? c.efectivo : m == "CH" ? c.cheque : m == "BC" ? c.banco
                                                       : m == "DB" ? c.debito : c.tarjeta;
    if (!respuesta) {
        m_corrida.contarSentencias();
        QString descripcion;
        QString codigo = cuenta;
        QString salida;
        bool acepta = false;
        if (m == "EF") { acepta = lookups::ValidaCuentaEfectivo(QString(), descripcion, cuenta); }
        else if (m == "CH") { acepta = lookups::ValidaCuentaCheque(QString(), descripcion, cuenta); }
        else if (m == "BC") { acepta = lookups::ValidaCuentaBanco(QString(), codigo, salida, descripcion); }
        else if (m == "DB") { acepta = lookups::ValidaCuentaDebito(QString(), codigo, salida, descripcion); }
        else { acepta = lookups::ValidaCuentaTarjeta(QString(), descripcion, cuenta); }
        respuesta = std::make_pair(acepta, base::Trim(descripcion));
    }
    return *respuesta;
}

QString CorridaRecibo::nombreBanco(const QString& codigo)
{
    // Many cheques of a receipt can share a bank, so each name is read once; a bank that is not
    // found is remembered too.
    const QString clave = base::Trim(codigo).toUpper();
    if (const auto it = m_bancos.constFind(clave); it != m_bancos.constEnd()) { return *it; }
    m_corrida.contarSentencias();
    const QString nombre = Texto(suite::Conexion().ValorCampo(QStringLiteral("V_TA_BANCOS"), codigo, QStringLiteral("DESCRIPCION"),
                                                              QStringLiteral("IDBANCO")));
    m_bancos.insert(clave, nombre);
    return nombre;
}

// Fills the payment side from the line at m_linea, going on past lines that are neither
// withholding, discount nor accepted medium. A line that is used ends the method with the cursor
// still on it, and ejecutar moves on. The order of the tests matters, because the first class that
// accepts the account decides which total receives the amount.
void CorridaRecibo::columnasMedioPago(FilaAuxiliar& fila)
{
    while (m_linea < m_lineas.size()) {
        const LineaRecibo& l = m_lineas[m_linea];
        const QString cuenta = Texto(l.cuenta);
        const base::Currency importe = suite::Utilidades().TextoAMoneda(Texto(l.importe));

        // The counterpart is the line that carries the account of the request, not a payment. It
        // is recognised in two ways: the current application is on that same account, or the
        // account is a cash account. It is barred from counting as cash, debit or card below.
        const bool contrapartida =
            (!m_cuenta.isEmpty() && iguales(cuenta, m_cuenta) && m_aplicacion < m_aplicaciones.size()
             && iguales(Texto(m_aplicaciones[m_aplicacion].cuenta), m_cuenta))
            || (medio(cuenta, "EF").first && iguales(cuenta, m_cuenta));
        if (!contrapartida) {
            for (QString* c : {&m_cuentaRetIva, &m_cuentaRetIb, &m_cuentaRetGanancias, &m_cuentaDescuento}) {
                // A withholding or discount account equal to the requested one is dropped for the
                // rest of the receipt, so that later lines on that account are not taken for a
                // discount.
                if (iguales(*c, m_cuenta)) { c->clear(); }
            }
        }
        // The first line with a detail gives the concept. This comes before all the returns, so
        // withholding lines and lines passed over can supply it too.
        if (base::Trim(m_concepto).isEmpty()) { m_concepto = base::Trim(Texto(l.detalle)); }

        if (retencion(cuenta, "RO")) {
            ClaseCuenta& c = clase(cuenta);
            // The setting that classifies this account is read once and kept beside its other
            // answers. "SU" sends the amount to the SUSS total; any other value, an empty one
            // included, sends it to otras.
            if (!c.retencionOtra) {
                m_corrida.contarSentencias();
                c.retencionOtra = base::Trim(startup::Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta));
            }
            (c.retencionOtra->compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0 ? m_totales.suss : m_totales.otras) += importe;
            // A withholding uses up the payment side of its row: the amount goes only to a total
            // and the columns stay unfilled. Lines passed over differ, since they leave the row to
            // the next one.
            return;
        }
        if (retencion(cuenta, "RI")) {
            m_totales.iva += importe;
            return;
        }
        if (retencion(cuenta, "RB")) {
            m_totales.ingresosBrutos += importe;
            return;
        }
        if (retencion(cuenta, "RG")) {
            m_totales.ganancias += importe;
            return;
        }
        // Checked after the four withholdings, so an account that is both counts as a withholding.
        if (iguales(cuenta, m_cuentaDescuento)) {
            m_totales.descuentos += importe;
            return;
        }
        auto pago = [&](const QString& columna4) {
            fila.agregar(QStringLiteral("COLUMNA4"), columna4);
        };
        // The common ending of cash, cheque and card rows. It adds to the total the same line
        // amount it puts on the row, so a medium that skipped it would be missing from the amount
        // in words.
        auto cerrar = [&] {
            fila.agregar(QStringLiteral("COLUMNA8"), importeMedio(importe));
            fila.agregar(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
            m_totales.mediosPago += importe;
        };
        if (const auto efectivo = medio(cuenta, "EF"); efectivo.first && !contrapartida) {
            pago(efectivo.second);
            cerrar();
            return;
        }
        // Cheque, bank and debit accounts share the same layout and are tried in that order, the
        // next only if the previous did not accept. A counterpart line can still pass as cheque or
        // bank, but not as debit.
        std::pair<bool, QString> cheque = medio(cuenta, "CH");
        if (!cheque.first) { cheque = medio(cuenta, "BC"); }
        if (!cheque.first && !contrapartida) { cheque = medio(cuenta, "DB"); }
        if (cheque.first) {
            // A null mark means the cheque is not an own one.
            const bool propio = !nulo(l.chPropio) && l.chPropio.toBool();
            pago(cheque.second + (propio ? QStringLiteral("(Propio)") : QString()));
            detalleCheque(fila, l);
            cerrar();
            return;
        }
        // Card rows get the "(Propio)" mark without a test, unlike cheques, where it depends on
        // the line.
        if (const auto tarjeta = medio(cuenta, "TJ"); tarjeta.first && !contrapartida) {
            pago(tarjeta.second + QStringLiteral("(Propio)"));
            detalleTarjeta(fila, l);
            cerrar();
            return;
        }
        // Passed over: the next line of the entry fills the same row.
        ++m_linea;
    }
}

void CorridaRecibo::detalleCheque(FilaAuxiliar& fila, const LineaRecibo& l)
{
    QString numero = Texto(l.nroComprobanteBancario).toUpper();
    const QString observaciones = base::Trim(Texto(l.observaciones));
    // The observations are added only if the IncluirCuitLibrador setting is "SI" and there is a
    // text, so no empty brackets appear. They are stripped of separators and follow the number, as
    // in "123 (...)".
    if (m_incluirCuitLibrador && !observaciones.isEmpty()) {
        numero += QStringLiteral(" (") + suite::Utilidades().QuitarCaracter(observaciones, QStringLiteral("-"), QStringLiteral("/"))
            + QLatin1Char(')');
    }
    const QString banco = Texto(l.idBanco);
    fila.agregar(QStringLiteral("COLUMNA5"), numero)
        .agregar(QStringLiteral("COLUMNA6"), banco + QLatin1Char('-') + nombreBanco(banco))
        .agregar(QStringLiteral("COLUMNA7"), Texto(l.vencimiento));
}

void CorridaRecibo::detalleTarjeta(FilaAuxiliar& fila, const LineaRecibo& l)
{
    // Without a member number COLUMNA6 is null, so the label "Socio: " is not printed alone. The
    // instalments label has no such test and is written for every card row.
    fila.agregar(QStringLiteral("COLUMNA5"), Texto(l.nroCupon).toUpper())
        .agregar(QStringLiteral("COLUMNA6"), nulo(l.nroSocio) ? QVariant() : QVariant(QStringLiteral("Socio: ") + Texto(l.nroSocio)))
        .agregar(QStringLiteral("COLUMNA7"), QStringLiteral(" Nº Cuotas ") + Texto(l.cuotas));
}

} // namespace printing
