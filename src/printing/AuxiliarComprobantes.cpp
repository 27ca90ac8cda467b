/*
 * Writes the auxiliary rows from which a station's vouchers are printed. A run checks the
 * selection, opens the matching vouchers, reads the settings, clears the station's rows and then
 * goes through the vouchers one at a time. For each one the current voucher is filled first,
 * because the steps that follow work from that shared state. A step that throws is noted under the
 * voucher's name and the next step still runs, while a selection that is invalid, unreadable or
 * empty fails the run.
 */
#include "printing/AuxiliarComprobantes.h"

#include "printing/CorridaComprobantes.h"
#include "printing/ImporteEnLetras.h"

#include "platform/base/Vb.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QRegularExpression>
#include <QStringList>

namespace printing {

namespace {

const QString Rutina = QStringLiteral("GeneraAuxiliarComprobantes");

// For n = 3 the result is "?,?,?". The count must equal the number of values bound for the IN
// list; n = 0 gives an empty text, so callers ask only for lists that have elements.
QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) { m << QStringLiteral("?"); }
    return m.join(QLatin1Char(','));
}

bool esSi(const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

} // namespace

bool EsIdComprobante(const QString& idComprobante)
{
    // Twelve digits and one letter, as in "000100000123A". Blanks are not tolerated, so callers
    // trim first; the pattern is compiled once and kept.
    static const QRegularExpression forma(QStringLiteral("^[0-9]{12}[A-Za-z]$"));
    return forma.match(idComprobante).hasMatch();
}

QString Texto(const QVariant& valor) { return base::CStr(valor); }

QString Monto(const QVariant& valor) { return startup::FmtMoneda(base::CStr(valor), -1, false); }

QVariant NumeroLiteral(const QVariant& valor)
{
    // Null and blank text both come back as an invalid variant, so a missing number stays missing
    // and does not turn into zero.
    if (!valor.isValid() || valor.isNull()) { return {}; }
    if (valor.metaType().id() == QMetaType::QString && base::Trim(valor.toString()).isEmpty()) { return {}; }
    return suite::Conexion().FormatoValor(valor, QStringLiteral("@"));
}

QVariant TextoLiteral(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) { return {}; }
    QString literal = suite::Conexion().FormatoValor(valor, QStringLiteral("'"));
    // FormatoValor may return the text quoted for SQL. The outer quotes go and doubled ones become
    // single, so 'a''b' comes back as a'b. The size test keeps a lone quote from being taken for a
    // quoted pair.
    if (literal.size() >= 2 && literal.startsWith(QLatin1Char('\'')) && literal.endsWith(QLatin1Char('\''))) {
        literal = literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return literal;
}

CorridaComprobantes::CorridaComprobantes(CorridaImpresion& corrida, const OpcionesComprobantes& opciones)
    : m_corrida(corrida), m_opciones(opciones)
{
}

void CorridaComprobantes::leerAjustes()
{
    auto cfg = [this](const char* clave) {
        // Every setting read adds one to the run's count of statements.
        m_corrida.contarSentencias();
        return startup::Cfg(QString::fromLatin1(clave));
    };
    AjustesComprobantes& a = m_ajustes;
    // Stored in a ten-character field by the suite; the padding is not part of the value.
    a.noMostrarImportesEnOT = esSi(base::Trim(cfg("NoMostrarImportesEnOT")));
    a.printLogoFacturas = base::Trim(cfg("PrintLogo_FC_NC_ND"));
    a.printLogoProforma = base::Trim(cfg("PrintLogo_Proforma"));
    a.printLogoOtros = base::Trim(cfg("PrintLogo_Otros"));
    a.logoIzquierda = esSi(base::Trim(cfg("FORMULARIOS_LOGO_IZQUIERDA")));
    a.retail = esSi(cfg("RETAIL"));
    a.ignoraImportesCeroEnOC = esSi(cfg("IgnoraImportesCeroEnOC"));
    a.robaIvaProforma = esSi(cfg("RobaIvaProforma"));
    a.cuit = suite::Utilidades().QuitarCaracter(suite::Utilidades().QuitarCaracter(cfg("CUIT"), QStringLiteral("-"),
                                                                                    QStringLiteral(" ")),
                                                 QStringLiteral("/"));
    a.rutaImagenes = base::Trim(cfg("RutaImagenes"));
    a.separadorHora = cfg("SeparadorHora");
    a.esMaderera = startup::sesion().EsMaderera;
}

void CorridaComprobantes::paso(const char* nombre, const std::function<void()>& cuerpo)
{
    // Rows written before the exception are not undone here. Only exceptions derived from
    // std::exception are caught; any other kind leaves the run.
    try {
        cuerpo();
    } catch (const std::exception& e) {
        // The step is left; the run goes on with the next one.
        m_corrida.anotar(m_cpte.nombre + QStringLiteral(": ") + QString::fromUtf8(nombre), e);
    }
}

// The same guard as paso for a smaller unit of work: wrapped around one row, it notes the failure
// and lets the enclosing step go on with its remaining rows.
void CorridaComprobantes::fila(const QString& que, const std::function<void()>& cuerpo)
{
    try {
        cuerpo();
    } catch (const std::exception& e) {
        m_corrida.anotar(m_cpte.nombre + QStringLiteral(": ") + que, e);
    }
}

// Starts a row with the columns that tie it to the station and to the current voucher, so m_cpte
// must already be filled; the caller adds the rest.
FilaAuxiliar CorridaComprobantes::filaBase(const QString& tipo) const
{
    FilaAuxiliar fila;
    fila.agregar(QStringLiteral("Usuario"), m_corrida.estacion())
        .agregar(QStringLiteral("TC"), m_cpte.tc)
        .agregar(QStringLiteral("IdComprobante"), m_cpte.id)
        .agregar(QStringLiteral("IdComplemento"), m_cpte.complemento)
        .agregar(QStringLiteral("Tipo"), tipo);
    return fila;
}

// The order is type, number, complement, and the placeholders of a query that binds this list must
// follow it.
QVariantList CorridaComprobantes::clave() const { return {m_cpte.tc, m_cpte.id, m_cpte.complemento}; }

void CorridaComprobantes::prepararComprobante(const ado::Recordset& rs, const QString& tcPedido)
{
    // Starting from an empty voucher keeps values such as the CAE of the previous one from showing
    // up here when a lookup finds nothing or fails.
    m_cpte = Comprobante();
    m_despachosEscritos.clear();
    const QString id = base::Trim(Texto(rs.Value(QStringLiteral("IdComprobante"))));
    // Every voucher carries its own type, also when the selection named several types.
    const QString tc = tcPedido.compare(QLatin1String("Todo"), Qt::CaseInsensitive) == 0
        ? base::Trim(Texto(rs.Value(QStringLiteral("TC"))))
        : tcPedido;
    // The type is kept padded to four characters, as it is bound in queries; code that compares it
    // with a short code must trim it first.
    m_cpte.tc = suite::Utilidades().RellenarCodigo(base::Trim(tc), 4);
    m_cpte.id = id;
    // "000100000123A" splits into branch "0001", number "00000123" and letter "A". A shorter id
    // gives shorter or empty parts, not an error.
    m_cpte.sucursal = id.left(4);
    m_cpte.numero = id.mid(4, 8);
    m_cpte.letra = id.mid(12, 1);
    m_cpte.complemento = rs.Fields(QStringLiteral("IdComplemento")).toInt();
    m_cpte.nombre = NombreComprobante(m_cpte.tc, id, m_cpte.complemento);
    // An irregular number is noted only: a selection by row number can bring one in, and its rows
    // are still written.
    if (!EsIdComprobante(id)) {
        m_corrida.anotar(m_cpte.nombre + QStringLiteral(": el número no tiene sucursal, número y letra; sus filas se "
                                                       "escriben igual."));
    }
    m_cpte.fecha = rs.Fields(QStringLiteral("Fecha")).toDate();
    m_cpte.importe = rs.Value(QStringLiteral("Importe"));
    m_cpte.documentoTipo = rs.Value(QStringLiteral("documentotipo"));
    m_cpte.documentoNumero = rs.Value(QStringLiteral("DOCUMENTONUMERO"));
    m_cpte.condicionIva = rs.Value(QStringLiteral("condicionIVA"));
    m_cpte.comprobanteOrigen = rs.Value(QStringLiteral("ComprobanteOrigen"));
    m_cpte.tcOrigen = rs.Value(QStringLiteral("TcOrigen"));

    // Val reads leading digits and gives 0 for text without any, and 0 is not in the list, so such
    // a voucher is not a credit invoice.
    const long codigoAfip = static_cast<long>(base::Val(Texto(rs.Value(QStringLiteral("CodCpteAfip")))));
    static const QList<long> credito = {201, 202, 203, 206, 207, 208, 211, 212, 213};
    m_cpte.facturaCredito = credito.contains(codigoAfip);
    m_cpte.moneda = base::Trim(Texto(rs.Value(QStringLiteral("Moneda"))));
    // A voucher without a currency counts as currency 1, which skips the ta_monedas lookup below
    // and is written out in Pesos.
    if (m_cpte.moneda.isEmpty()) { m_cpte.moneda = QStringLiteral("1"); }

    paso("código de autorización (CAE)", [&] {
        if (auto r = m_corrida.abrir(QStringLiteral("SELECT CAE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                     {m_cpte.tc, id}, m_cpte.nombre + QStringLiteral(": no se pudo leer el CAE"))) {
            // The CAE stays empty both when the voucher has no electronic record and when the
            // query could not be opened.
            if (!r->Bof()) { m_cpte.cae = base::Trim(Texto(r->Value(QStringLiteral("CAE")))); }
        }
    });
    paso("importe en letras", [&] {
        QString moneda = QStringLiteral("Pesos");
        // Only codes above 1 are looked up: "2" is padded to four characters and its Descripcion
        // replaces "Pesos". An unknown code leaves the name empty, which is noted, and the amount
        // in words is still made.
        if (suite::Utilidades().TextoAMoneda(m_cpte.moneda) > base::Currency::fromUnits(1)) {
            m_corrida.contarSentencias();
            moneda = base::Trim(Texto(suite::Conexion().ValorCampo(QStringLiteral("ta_monedas"),
                                                                 suite::Utilidades().RellenarCodigo(m_cpte.moneda, 4),
                                                                 QStringLiteral("Descripcion"), QStringLiteral("Codigo"))));
            if (moneda.isEmpty()) {
                m_corrida.anotar(m_cpte.nombre + QStringLiteral(": la moneda ") + m_cpte.moneda
                                 + QStringLiteral(" no está en ta_monedas; el importe en letras va sin moneda."));
            }
        }
        m_cpte.importeEnLetras = ImporteEnLetras(Texto(m_cpte.importe), std::nullopt, moneda, QStringLiteral("Centavos"));
    });
}

// The selection is taken from the first source that is present: voucher numbers, then row numbers,
// then a range. Its checks all come before anything is deleted, so a rejected selection leaves the
// station's earlier rows in place.
void CorridaComprobantes::ejecutar(const SeleccionComprobantes& seleccion)
{
    const QString tcPedido = base::Trim(seleccion.tc);
    if (tcPedido.isEmpty()) {
        m_corrida.fallar(QStringLiteral("No se indicó el tipo de comprobante."));
        return;
    }
    const bool todos = tcPedido.compare(QLatin1String("Todo"), Qt::CaseInsensitive) == 0;
    const QString tc = todos ? tcPedido : suite::Utilidades().RellenarCodigo(tcPedido, 4);

    // The selection: every value bound.
    QString condicion;
    QVariantList valores;
    qsizetype pedidos = 0;
    if (!seleccion.idsComprobante.isEmpty()) {
        for (const QString& id : seleccion.idsComprobante) {
            if (!EsIdComprobante(base::Trim(id))) {
                m_corrida.fallar(QStringLiteral("\"%1\" no es un comprobante: se esperan sucursal (4 dígitos), número "
                                                "(8 dígitos) y letra.").arg(id));
                return;
            }
        }
        condicion = QStringLiteral(" WHERE TC = ? AND IdComprobante IN (") + marcas(seleccion.idsComprobante.size())
            + QLatin1Char(')');
        valores << tc;
        for (const QString& id : seleccion.idsComprobante) { valores << base::Trim(id); }
        // Duplicates count once, because the vouchers found are gathered in a set too: asking for
        // the same number twice must not report one as missing.
        pedidos = QSet<QString>(seleccion.idsComprobante.begin(), seleccion.idsComprobante.end()).size();
    } else if (!seleccion.ids.isEmpty()) {
        condicion = todos ? QStringLiteral(" WHERE ID IN (") : QStringLiteral(" WHERE TC = ? AND ID IN (");
        condicion += marcas(seleccion.ids.size()) + QLatin1Char(')');
        if (!todos) { valores << tc; }
        for (const qint64 id : seleccion.ids) { valores << id; }
        pedidos = QSet<qint64>(seleccion.ids.begin(), seleccion.ids.end()).size();
    } else {
        if (todos) {
            m_corrida.fallar(QStringLiteral("\"Todo\" solo sirve con números de fila: un rango necesita su tipo."));
            return;
        }
        const QString desde = base::Trim(seleccion.desde);
        const QString hasta = base::Trim(seleccion.hasta);
        for (const QString& id : {desde, hasta}) {
            if (!id.isEmpty() && !EsIdComprobante(id)) {
                m_corrida.fallar(QStringLiteral("\"%1\" no es un comprobante: se esperan sucursal (4 dígitos), número "
                                                "(8 dígitos) y letra.").arg(id));
                return;
            }
        }
        condicion = QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE >= ? AND IDCOMPLEMENTO >= ?");
        valores << tc << desde << seleccion.complementoDesde;
        // With only desde given, the upper limit repeats the lower one and a single voucher is
        // selected. With only hasta, the range starts at the empty text. With neither, there is no
        // upper limit and the whole type is taken from complementoDesde on.
        if (!desde.isEmpty() || !hasta.isEmpty()) {
            condicion += QStringLiteral(" AND IDCOMPROBANTE <= ? AND IDCOMPLEMENTO <= ?");
            if (hasta.isEmpty()) {
                valores << desde << seleccion.complementoDesde;
            } else {
                valores << hasta << seleccion.complementoHasta;
            }
        }
    }

    std::optional<ado::Recordset> rs =
        m_corrida.abrir(QStringLiteral("SELECT * FROM V_MV_CPTE ") + condicion
                            + QStringLiteral(" ORDER BY TC, IDCOMPROBANTE, IDCOMPLEMENTO"),
                        valores, QStringLiteral("No se pudieron leer los comprobantes de ") + tcPedido);
    // Leaving here, before the deletion below, keeps the station's earlier rows when the vouchers
    // cannot be read.
    if (!rs) {
        m_corrida.fallar(QStringLiteral("No se escribió nada: no se pudo leer la selección de comprobantes."));
        return;
    }
    leerAjustes();
    // This comes before the test for an empty selection, so a selection without vouchers still
    // clears the station's rows unless conservarFilas is set.
    if (!m_opciones.conservarFilas) { BorrarFilasEstacion(m_corrida, true); }
    if (rs->Bof()) {
        // True when only desde was given, that is, when one voucher was asked for; the message can
        // then name it.
        const bool uno = seleccion.idsComprobante.isEmpty() && seleccion.ids.isEmpty() && base::Trim(seleccion.hasta).isEmpty()
            && !base::Trim(seleccion.desde).isEmpty();
        m_corrida.fallar(uno ? QStringLiteral("El comprobante %1 no existe.")
                                   .arg(NombreComprobante(tc, seleccion.desde, seleccion.complementoDesde))
                             : QStringLiteral("La selección de %1 no tiene comprobantes.").arg(tcPedido));
        return;
    }

    QSet<QString> hallados;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        prepararComprobante(*rs, tcPedido);
        // The set must hold the same kind of value that pedidos counted: the row's ID for a
        // selection by row number, otherwise the voucher number. Several complements of one number
        // therefore count as one.
        hallados.insert(seleccion.ids.isEmpty() ? m_cpte.id : Texto(rs->Value(QStringLiteral("ID"))));
        paso("observaciones", [this] { leerObservaciones(); });
        // In a run by task the heading, supplies, other concepts and foot are left out; the QR,
        // the tasks and the amount in words are handled in both modes.
        if (!porTarea()) { paso("InsertarEncabezado", [this] { InsertarEncabezado(); }); }
        paso("InsertarQR", [this] { InsertarQR(); });
        paso("InsertarTareas", [this] { InsertarTareas(); });
        if (!porTarea()) { paso("InsertarInsumos", [this] { InsertarInsumos(); }); }
        // Padded codes compare without their blanks: an "RM" is one however it is stored.
        if (base::Trim(m_cpte.tc).compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0 && m_ajustes.retail) {
            paso("InsertarInsumosPedido", [this] { InsertarInsumosPedido(); });
        }
        if (!porTarea()) {
            paso("InsertarOtrosConceptos", [this] { InsertarOtrosConceptos(); });
            paso("InsertarPie", [this] { InsertarPie(); });
        }
        paso("ActualizarImporteEnLetras", [this] { ActualizarImporteEnLetras(); });
        // Counted even when some of its steps failed, since those failures are noted separately.
        m_corrida.contarComprobante();
    }
    // A range leaves pedidos at 0, so this applies only to lists: three numbers asked for and two
    // found give "1 de los 3".
    if (pedidos > hallados.size()) {
        m_corrida.anotar(todos ? QStringLiteral("%1 de los %2 comprobantes pedidos no existen.")
                                     .arg(pedidos - hallados.size())
                                     .arg(pedidos)
                               : QStringLiteral("%1 de los %2 comprobantes pedidos no existen o no son de tipo %3.")
                                     .arg(pedidos - hallados.size())
                                     .arg(pedidos)
                                     .arg(base::Trim(tc)));
    }
}

ResultadoDatos GeneraAuxiliarComprobantes(const SeleccionComprobantes& seleccion, const OpcionesComprobantes& opciones)
{
    CorridaImpresion corrida(Rutina, opciones.atencion);
    // When the run cannot start, nothing is selected or written, but terminar is still called, as
    // it builds the result in both cases.
    if (corrida.iniciar()) {
        CorridaComprobantes(corrida, opciones).ejecutar(seleccion);
    }
    return corrida.terminar();
}

} // namespace printing
