/*
 * Prints a voucher as a ticket on the station's kitchen printer, over a serial port.
 * ImprimeEnComandera settles the printer, opens the port and gathers the voucher, its items, the
 * waiter and the company data into one DatosComanda. EscriturasComanda turns that structure into
 * an ordered list of byte writes without touching the port or the database, and ImprimeEnComandera
 * then sends them one at a time. The Cocina and Barra flags travel inside the structure and reduce
 * the ticket to the items with a quantity left for the kitchen or the bar, without amounts.
 */
#include "printing/ModImprimeEnComandera.h"

#include "printing/ComunesImpresion.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/serial/PuertoSerie.h"
#include "startup/AjustesPrograma.h"
#include "startup/Configuracion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QRegularExpression>

#include <cstdlib>

namespace printing {

namespace {

const QString kRutina = QStringLiteral("ImprimeEnComandera");

// Joins the ESC/POS commands for print mode (ESC ! n) and alignment (ESC a m). n and m are
// appended as single characters, so a value of 0 stays in the bytes instead of ending a C string.
QByteArray bloque(char n, char m) { return QByteArray{"\x1B\x21", 2} + n + '\r' + QByteArray{"\x1B\x61", 2} + m; }

const QByteArray kGrandeCentrado = bloque(32, 1);
const QByteArray kNormalCentrado = bloque(0, 1);
const QByteArray kNormalDerecha = bloque(0, 2);
const QByteArray kNormalIzquierda = bloque(0, 0);
const QByteArray kGrandeDerecha = bloque(32, 2);
// The length is explicit because the command ends in a zero byte, which would be lost if the
// literal were read as a C string.
const QByteArray kCorte("\x1D\x56\x00", 3);

// "###0.00": two decimals rounded, at least one integer digit, the regional decimal separator.
QString dosDecimales(const base::Currency& valor)
{
    const std::int64_t raw = valor.raw();
    // raw counts ten-thousandths; adding 50 rounds halves away from zero, so 1.2350 (raw 12350)
    // gives 124 and prints as 1.24.
    const std::int64_t centesimos = (std::llabs(raw) + 50) / 100;
    QString texto = QString::number(centesimos / 100) + base::Regional::current().decimalSeparator +
                    QString::number(centesimos % 100).rightJustified(2, QLatin1Char('0'));
    // An amount that rounds to zero gets no minus sign: raw -49 prints 0.00.
    return raw < 0 && centesimos != 0 ? QLatin1Char('-') + texto : texto;
}

// The text of a line as the printer may receive it: every control character (C0, DEL, C1) a
// blank, so no text of the data can become a command of the printer.
QString imprimible(QString texto)
{
    for (QChar& c : texto) {
        if (c.category() == QChar::Other_Control) { c = QLatin1Char(' '); }
    }
    return texto;
}

base::Currency moneda(const QVariant& v) { return suite::Utilidades().TextoAMoneda(suite::Utilidades().Nz(v)); }

QString texto(const QVariant& v) { return suite::Utilidades().Nz(v).toString(); }

} // namespace

QString FormatearLineaImporte(const QString& Texto, const base::Currency& Importe, double Ancho)
{
    const suite::FuncionesComunes& u = suite::Utilidades();
    // The 9 covers the two characters of "$ " and the seven of the amount, so an Ancho of 33
    // leaves 24 for the text.
    const int ancho = int(Ancho) - 9;
    // QString::left returns the whole text for a negative length, hence the floor at 0 when Ancho
    // is below 9.
    return u.AjustarAncho(Texto.left(std::max(ancho, 0)), ancho) + QStringLiteral("$ ") + u.AlinearDerecha(dosDecimales(Importe), 7);
}

// The order of the writes is the layout. A mode or alignment command holds until the next one, so
// a block that sends none prints with whatever the block before it left set; adding, moving or
// dropping a command also changes the lines after it.
QList<QByteArray> EscriturasComanda(const DatosComanda& d)
{
    QList<QByteArray> w;
    // The printer's commands are the program's own writes; a line carries printable text only.
    const auto linea = [&w](const QString& t) { w << base::Cp1252::encode(imprimible(t)) + '\n'; };
    const auto vacias = [&w](int n) {
        for (int i = 0; i < n; ++i) { w << QByteArray("\n"); }
    };
    const RegComandera& r = d.Registro;
    const auto marcado = [](const QString& f) { return RegComandera::Marcado(f); };
    const bool parcial = d.Cocina || d.Barra;

    if (marcado(r.ImprimeEncabezado1)) {
        w << kGrandeCentrado;
        const QString e = base::Trim(RegComandera::Texto(r.Encabezado1));
        // A marked heading with blank text falls back to the company's name, and the second
        // heading likewise to its address.
        linea(e.isEmpty() ? d.Nombre : e);
    }
    if (marcado(r.ImprimeEncabezado2)) {
        w << kNormalCentrado;
        const QString e = base::Trim(RegComandera::Texto(r.Encabezado2));
        linea(e.isEmpty() ? d.Calle + QLatin1Char(' ') + d.Numero + QStringLiteral(" - ") + d.Localidad : e);
    }
    w << kNormalDerecha;
    vacias(1);
    const base::RegionalSettings& reg = base::Regional::current();
    const QDate dia = d.Ahora.date();
    const QTime hora = d.Ahora.time();
    // The remainder also shortens the year: 2025 prints as 25.
    const auto dos = [](int n) { return QString::number(n % 100).rightJustified(2, QLatin1Char('0')); };
    linea(dos(dia.day()) + reg.dateSeparator + dos(dia.month()) + reg.dateSeparator + dos(dia.year()) + QLatin1Char(' ') +
          dos(hora.hour()) + reg.timeSeparator + dos(hora.minute()));
    linea(QStringLiteral("MESA:") + base::Trim(texto(d.Mesa)) + QStringLiteral("  Mozo:") + d.Mozo);
    if (marcado(r.ImprimeComprobante)) {
        w << kNormalDerecha;
        linea(d.TC + QLatin1Char(' ') + d.IdComprobante);
    }
    if (marcado(r.ImprimeCliente)) {
        w << kNormalIzquierda;
        linea(base::Trim(texto(d.Cliente)));
        vacias(2);
    }

    const bool precios = marcado(r.ImprimePrecios);
    for (const ItemComanda& item : d.Items) {
        const QString descripcion = texto(item.Descripcion);
        const base::Currency precio = moneda(item.Importe);
        base::Currency cantidad = moneda(item.Cantidad);
        const QString talle = texto(item.Talle);
        if (d.Cocina) {
            // The kitchen gets what is not yet prepared: 3 ordered with 1 prepared prints 2.00. An
            // item is skipped when nothing is left or its talle has no C.
            cantidad = moneda(item.Cantidad) - moneda(item.CantidadPreparada);
            if (cantidad.isZero() || !talle.contains(QLatin1Char('C'), Qt::CaseInsensitive)) { continue; }
        }
        if (d.Barra) {
            // The bar subtracts CantidadAFacturar instead and looks for a B. With both flags set
            // an item must pass both tests, and the bar's difference is the quantity kept.
            cantidad = moneda(item.Cantidad) - moneda(item.CantidadAFacturar);
            if (cantidad.isZero() || !talle.contains(QLatin1Char('B'), Qt::CaseInsensitive)) { continue; }
        }
        // A weighable article prints, and is charged by, its weight.
        if (item.Pesable && !moneda(item.CantidadPesada).isZero()) { cantidad = moneda(item.CantidadPesada); }
        // The line amount is computed here from price and quantity, not read from the item: 0.35
        // at 1200.00 gives 420.00.
        const base::Currency importe = (precio * cantidad).rounded(2);
        const QString detalle =
            QLatin1Char('[') + dosDecimales(cantidad) + QStringLiteral(" X $ ") + dosDecimales(precio) + QLatin1Char(']');
        if (!parcial) {
            if (precios) {
                w << kNormalIzquierda;
                linea(detalle);
                linea(FormatearLineaImporte(descripcion, importe, 33));
            } else {
                // Quantity, price and description share the 24 characters of text here: "[2.00 X $
                // 150.00]" and its blank take 18, which leaves 6 for the description.
                linea(FormatearLineaImporte(detalle + QLatin1Char(' ') + descripcion, importe, 33));
            }
            continue;
        }
        if (precios) { w << kNormalIzquierda; }
        // A long description continues on up to two indented lines of 27 characters: one of 60
        // prints as 27, 27 and 6, and anything beyond 81 is dropped.
        linea(dosDecimales(cantidad) + QStringLiteral("  ") + descripcion.mid(0, 27));
        if (descripcion.size() > 27) { linea(QStringLiteral("      ") + descripcion.mid(27, 27)); }
        if (descripcion.size() > 54) { linea(QStringLiteral("      ") + descripcion.mid(54, 27)); }
    }

    vacias(2);
    w << kGrandeDerecha;
    // The total is the voucher's stored Importe, not the sum of the lines above. A kitchen or bar
    // ticket prints an empty line in its place.
    linea(parcial ? QString() : QStringLiteral("TOTAL $") + suite::Utilidades().AlinearDerecha(dosDecimales(moneda(d.Total)), 9));
    vacias(1);
    if (d.Cocina) { linea(QStringLiteral("** COCINA **")); }
    if (d.Barra) { linea(QStringLiteral("** BARRA **")); }
    vacias(2);
    if (marcado(r.ImprimePie) && !parcial) {
        w << kNormalCentrado;
        linea(base::Trim(RegComandera::Texto(r.Pie)));
    }
    vacias(3);
    w << kCorte;
    return w;
}

// A device set for the COM name in the program's settings wins; otherwise COM numbers start at 1
// and ttyS numbers at 0, so COM3 becomes /dev/ttyS2.
QString DispositivoPuerto(int numero)
{
    const QString nombre = QStringLiteral("COM") + QString::number(numero);
    const QString mapeado = startup::ajustesPrograma().PuertosSerie.value(nombre);
    return mapeado.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(numero - 1) : mapeado;
}

// The printer, the port number and the open port are settled before any query, so a failure there
// ends the print without reading the voucher. The later stages run as steps of the same ErrorSteps
// and fill d piece by piece; nothing is written until all of them have run.
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& TextoImpresora, bool Cocina, bool Barra)
{
    // 1, 2. The station's kitchen printer.
    const QString impresora = base::Trim(QString(TextoImpresora).remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive));
    bool existe = false;
    ExisteComanderaEstacion(existe, impresora);
    if (!existe) {
        Avisar(QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
               dialogs::vbCritical | dialogs::vbOKOnly, QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }
    const RegComandera registro = ComanderaEstacion();

    dialogs::ErrorSteps pasos(kRutina, Informador(kRutina));
    serial::PuertoSerie puerto;
    // 3. The port number.
    int numero = 0;
    pasos([&] {
        // QChar() is the null character: any nulls in Puerto must go before the conversion, or
        // toInt would reject the text. "COM3" followed by nulls gives 3.
        const QString digitos = base::Trim(QString(registro.Puerto).remove(QStringLiteral("COM"), Qt::CaseInsensitive).remove(QChar()));
        bool ok = false;
        numero = digitos.toInt(&ok);
        if (!ok || numero < 1 || numero > 32767) {
            throw base::RuntimeError(base::ErrNumber::InvalidPropertyValue,
                               QStringLiteral("El puerto de la comandera no es válido: «%1».").arg(registro.Puerto), kRutina);
        }
    });
    if (pasos.left()) { return; }
    // 4. The port alone: its failure is told as such.
    if (!puerto.abrir(DispositivoPuerto(numero))) {
        // Nulls in the port name become blanks so that the message stays readable.
        Avisar(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + QString(registro.Puerto).replace(QChar(), QLatin1Char(' ')) +
                   QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
               dialogs::vbCritical | dialogs::vbOKOnly, QStringLiteral("Aviso al operador!!"));
        return;
    }

    // 5. The voucher and its items.
    DatosComanda d;
    d.Registro = registro;
    d.TC = TC;
    d.IdComprobante = IdComprobante;
    d.Cocina = Cocina;
    d.Barra = Barra;
    ado::Connection* cn = nullptr;
    pasos([&] { cn = &suite::Conexion().ConexionAdo(); });
    QVariant vendedor;
    pasos([&] {
        ado::Recordset rs = cn->OpenRecordset(
            QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ? AND IDCOMPROBANTE = ?"), {TC, IdComprobante});
        if (rs.Eof()) {
            rs.Close();
            // Turning an empty result into an error makes a missing voucher show up through the
            // step's error handling instead of passing unnoticed.
            throw base::RuntimeError(base::ErrNumber::NoCurrentRecord, QStringLiteral("No existe el comprobante %1 %2.").arg(TC, IdComprobante),
                               kRutina);
        }
        d.Mesa = rs.Value(QStringLiteral("transporte"));
        vendedor = rs.Value(QStringLiteral("IdVendedor"));
        d.Cliente = rs.Value(QStringLiteral("Nombre"));
        d.Total = rs.Value(QStringLiteral("Importe"));
        rs.Close();
    });
    pasos([&] {
        // A repeated step starts from an empty list; otherwise the items read before the failure
        // would print twice.
        d.Items.clear();
        // The outer join keeps items whose article is not in V_MA_ARTICULOS. They have no
        // talledefault, so they appear on the full ticket but not on a kitchen or bar one. ORDER
        // BY b.ID fixes the printing order.
        ado::Recordset rs = cn->OpenRecordset(
            QStringLiteral("SELECT b.IDARTICULO, b.DESCRIPCION, b.CANTIDAD, b.Cantidadpreparada, b.CANTIDADAFACTURAR, "
                           "b.IMPORTE_S_IVA, b.IMPORTE, b.CANTIDADUD, c.Pesable, c.talledefault FROM V_MV_CPTEINSUMOS b WITH(NOLOCK) "
                           "LEFT OUTER JOIN dbo.V_MA_ARTICULOS c WITH(NOLOCK) ON b.IDARTICULO = c.IDARTICULO "
                           "WHERE b.TC = ? AND b.IDCOMPROBANTE = ? ORDER BY b.ID"),
            {TC, IdComprobante});
        for (; !rs.Eof(); rs.MoveNext()) {
            ItemComanda item;
            item.Descripcion = rs.Value(QStringLiteral("DESCRIPCION"));
            item.Cantidad = rs.Value(QStringLiteral("CANTIDAD"));
            item.CantidadPreparada = rs.Value(QStringLiteral("Cantidadpreparada"));
            item.CantidadAFacturar = rs.Value(QStringLiteral("CANTIDADAFACTURAR"));
            item.Importe = rs.Value(QStringLiteral("IMPORTE"));
            item.Talle = rs.Value(QStringLiteral("talledefault"));
            item.Pesable = rs.Fields(QStringLiteral("Pesable")).toBool();
            item.CantidadPesada = rs.Value(QStringLiteral("CANTIDADUD"));
            d.Items << item;
        }
        rs.Close();
    });
    pasos([&] {
        const suite::FuncionesComunes& u = suite::Utilidades();
        const QString nombre = base::Trim(
            u.Nz(suite::Conexion().ValorCampo(QStringLiteral("V_TA_VENDEDORES"), u.Nz(vendedor), QStringLiteral("NOMBRE"),
                                              QStringLiteral("IdVendedor"), ado::adBSTR, QString(), true, false))
                .toString());
        // AjustarAncho is given 15 as the width for the name, and the trim then removes the blanks
        // around it.
        d.Mozo = base::Trim(u.AjustarAncho(nombre, 15));
    });
    pasos([&] {
        d.Nombre = startup::Cfg(QStringLiteral("NOMBRE"));
        d.Calle = startup::Cfg(QStringLiteral("CALLE"));
        d.Numero = startup::Cfg(QStringLiteral("NUMERO"));
        d.Localidad = startup::Cfg(QStringLiteral("LOCALIDAD"));
        // The time is taken once, so the date and the hour on the ticket belong to the same
        // moment.
        d.Ahora = startup::Ahora();
    });

    // 6 to 22: each line as soon as it is ready.
    if (!pasos.left()) {
        // The whole list is built before the first byte goes out. Each write is its own step, so
        // repeating a failed one sends only that piece again; when a step ends in failure the
        // rest, including the paper cut, is not sent.
        for (const QByteArray& escritura : EscriturasComanda(d)) {
            if (!pasos([&] {
                    if (!puerto.escribir(escritura)) {
                        throw base::RuntimeError(base::ErrNumber::FileAccess,
                                           QStringLiteral("No se pudo escribir en el puerto de la comandera: %1").arg(puerto.error()),
                                           kRutina);
                    }
                })) {
                break;
            }
        }
    }
    // Reached after a full print, a broken-off one and a failed query alike, so the port opened
    // above is released in each case.
    puerto.cerrar();
}

} // namespace printing
