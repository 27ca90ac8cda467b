/*
 * Prints a voucher through the shared report printer, from the choice of company, formulas, copies
 * and form down to the print calls. ImprimirComprobante runs in numbered steps under one error
 * guard and leaves as soon as a step gives up; accounting vouchers branch off early to their
 * entries. ImprimirComprobanteEnPdf first prepares the print data, points the printer at a file
 * and then calls the same function for one copy. Destination, printer and formulas are state of
 * the shared printer object, so they are set before the reports that use them.
 */
#include "printing/ImpresionComprobante.h"

#include "printing/ArchivosReporte.h"
#include "printing/ComunesImpresion.h"
#include "printing/CorridaImpresion.h"
#include "printing/DatosEmpresa.h"
#include "printing/ImpresionAsientos.h"
#include "printing/ImpresoraComprobante.h"
#include "printing/ModImprimeEnComandera.h"
#include "printing/ReglasFamilia.h"

#include "platform/base/Vb.h"
#include "platform/report/ImpresorReportes.h"
#include "startup/Configuracion.h"
#include "startup/MotorImpresion.h"
#include "startup/RutasLocales.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace printing {

namespace {

const QString kRutina = QStringLiteral("ImprimirComprobante");

// Trims the first text only and ignores case, so the literal must be written without outer blanks.
bool igual(const QString& a, const char* b) { return base::Trim(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool en(const QString& valor, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&valor](const char* v) { return igual(valor, v); });
}

// Types whose business unit may lend the company's name.
bool tipoConUnidad(const QString& tc)
{
    return en(tc, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "CB", "CBFP", "CBCT",
                   "OPG", "PG", "REC"});
}

// A company value with its caption; nothing when the value is empty, so that a form prints no
// caption without its value.
QString conRotulo(const QString& rotulo, const QString& valor)
{
    // The value is tested trimmed but returned as given, so a caller that wants no outer blanks
    // trims it first.
    return base::Trim(valor).isEmpty() ? QString() : rotulo + valor;
}

// The parts of an address that have a value, joined by sep: an empty part leaves no separator.
QString unir(const QStringList& partes, const QString& sep)
{
    QStringList presentes;
    for (const QString& p : partes) {
        if (!base::Trim(p).isEmpty()) { presentes << p; }
    }
    return presentes.join(sep);
}

// The company's address line of an electronic invoice: "street number (postcode) town - province
// Tel:phone", each piece with its marks only when it has a value.
QString domicilioEmpresa()
{
    const auto cfg = [](const char* clave) { return base::Trim(startup::Cfg(QString::fromLatin1(clave))); };
    const QString cp = cfg("CPOSTAL");
    // The postcode gets its parentheses only when it has a value; otherwise "()" would count as a
    // part and be printed. With no postcode and no phone the line reads "street number town -
    // province".
    const QString lugar = unir({cfg("CALLE"), cfg("NUMERO"), cp.isEmpty() ? QString() : QLatin1Char('(') + cp + QLatin1Char(')'),
                                cfg("Localidad")},
                               QStringLiteral(" "));
    return unir({unir({lugar, cfg("PROVINCIA")}, QStringLiteral(" - ")), conRotulo(QStringLiteral("Tel:"), cfg("TELEFONO"))},
                QStringLiteral(" "));
}

// The list of formulas grows the way the report printer takes it: each added into the last
// entry, which always stays one empty entry.
class ListaFormulas {
public:
    void agregar(const QString& formula)
    {
        // The list starts with one empty entry and gets a new one after each addition, so last()
        // has an entry to fill. Adding A and then B leaves A, B and an empty text.
        m_lista.last() = formula;
        m_lista << QString();
    }
    const QStringList& lista() const { return m_lista; }

private:
    QStringList m_lista{QString()};
};

// The per-row printers of an order note (NP): the rows "NPS_IMPRESION_" of the settings, each
// with its categories and business units ("cat,cat|unit,unit") and its printer ("name|port"),
// print the copy's form again on their printer, limited to the voucher's articles they cover.
void ImprimirPorRenglones(report::ImpresorReportes& motor, const QString& TC, const QString& IdComprobante, const QString& archivo,
                          const QStringList& Orden, const QString& Seleccion, const QString& leyenda)
{
    struct Renglon {
        QString valor;
        QString valorAux;
    };
    // The settings are read into memory and the recordset is closed before any printing starts.
    ado::Connection& cn = suite::Conexion().ConexionAdo();
    QList<Renglon> renglones;
    {
        ado::Recordset rs = cn.OpenRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
        for (; !rs.Eof(); rs.MoveNext()) {
            renglones.append({suite::Utilidades().Nz(rs.Value(QStringLiteral("Valor"))).toString(),
                              suite::Utilidades().Nz(rs.Value(QStringLiteral("ValorAux"))).toString()});
        }
        rs.Close();
    }
    const suite::FuncionesComunes& u = suite::Utilidades();
    for (const Renglon& r : renglones) {
        const QString aux = base::Trim(r.valorAux);
        const qsizetype barra = aux.indexOf(QLatin1Char('|'));
        // A row without the bar cannot be split into categories and units, so it is skipped.
        if (aux.isEmpty() || barra < 0) { continue; }
        // The settings' codes are bound values, never SQL text.
        QStringList rubros;
        QStringList unidades;
        // The first two values belong to the fixed part of the query below. Category codes follow,
        // then unit codes, in the same order in which their conditions are appended to filtro.
        QVariantList valores{TC, IdComprobante};
        for (const QString& c : aux.left(barra).split(QLatin1Char(','))) {
            if (base::Trim(c).isEmpty()) { continue; }
            rubros << QStringLiteral("c.idrubro = ?");
            valores << u.RellenarCodigo(base::Trim(c), 4);
        }
        for (const QString& c : aux.mid(barra + 1).split(QLatin1Char(','))) {
            if (base::Trim(c).isEmpty()) { continue; }
            unidades << QStringLiteral("a.unegocio = ?");
            valores << u.RellenarCodigo(base::Trim(c), 4, suite::FuncionesComunes::Relleno::Principio);
        }
        // A row that names neither category nor unit is skipped: its filter would be empty and
        // match the whole voucher.
        if (rubros.isEmpty() && unidades.isEmpty()) { continue; }
        // Codes of one kind are alternatives, and the two kinds must both hold: "0001,0002|0003"
        // gives "AND (c.idrubro = ? OR c.idrubro = ?) AND (a.unegocio = ?)", with five bound
        // values in all.
        QString filtro;
        if (!rubros.isEmpty()) { filtro += QStringLiteral(" AND (") + rubros.join(QStringLiteral(" OR ")) + QLatin1Char(')'); }
        if (!unidades.isEmpty()) { filtro += QStringLiteral(" AND (") + unidades.join(QStringLiteral(" OR ")) + QLatin1Char(')'); }
        QStringList articulos;
        {
            ado::Recordset rs = cn.OpenRecordset(
                QStringLiteral("SELECT a.TC, a.IDCOMPROBANTE, a.unegocio, b.IDARTICULO, b.descripcion, c.idrubro FROM V_MV_Cpte a "
                               "LEFT JOIN V_MV_CpteInsumos b ON a.TC = b.TC AND a.IDCOMPROBANTE = b.IDCOMPROBANTE AND "
                               "a.IDCOMPLEMENTO = b.IDCOMPLEMENTO LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO = c.IDARTICULO "
                               "WHERE a.TC = ? AND a.IDCOMPROBANTE = ?") + filtro,
                valores);
            for (; !rs.Eof(); rs.MoveNext()) {
                // The outer joins can return rows without an article, and an article can stand on
                // several lines; blanks and repeats are left out, so each article gives one
                // condition.
                const QString articulo = base::Trim(u.Nz(rs.Value(QStringLiteral("IDARTICULO"))).toString());
                if (!articulo.isEmpty() && !articulos.contains(articulo)) { articulos << articulo; }
            }
            rs.Close();
        }
        // With no article the condition below would be an empty pair of parentheses, which is no
        // valid formula.
        if (articulos.isEmpty()) { continue; }
        // The item rows of the print table carry the article in their first column.
        QStringList condiciones;
        for (const QString& a : articulos) {
            condiciones << QStringLiteral("{AUX_MV_CPTE.IDARTICULO} = ") + LiteralFormula(a) +
                               QStringLiteral(" OR ({AUX_MV_CPTE.TIPO} = 'IN' AND {AUX_MV_CPTE.COLUMNA1} = ") + LiteralFormula(a) +
                               QLatin1Char(')');
        }
        // The parentheses keep the OR conditions together. Without them, AND would bind only to
        // the first article and the others would match outside the voucher's selection.
        const QString restringida = (base::Trim(Seleccion).isEmpty() ? QString() : Seleccion + QStringLiteral(" AND ")) +
                                    QLatin1Char('(') + condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // This leaves the shared printer object on the row's printer; the copy loop in
        // ImprimirComprobante selects the station printer again before its next copy.
        SeleccionarImpresora(motor, r.valor);
        motor.Imprimir(archivo, Orden, restringida, startup::sesion().CadenaDSN, QString(), QString(), QString(),
                       QStringLiteral("Encabezado = '") + leyenda + QLatin1Char('\''), QString(), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral(""));
    }
}

// Whether a form is there to print; a missing one is announced. An empty name passes.
bool formularioPresente(const QString& archivo, QString& real)
{
    real = archivo;
    // Passes with real empty, so that imprimir, not this function, tells the user that no rule
    // gave the voucher a form.
    if (archivo.isEmpty()) { return true; }
    real = startup::BuscarArchivo(archivo);
    if (!real.isEmpty()) { return true; }
    Avisar(QStringLiteral("No se encuentra el Formulario ") + archivo, dialogs::vbInformation, QStringLiteral("Atención"));
    return false;
}

} // namespace

void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento, QString Reporte,
                         QStringList& Orden, QString& Seleccion, const QStringList& FormulasAdicionales,
                         std::int16_t& CodigoDestino, bool SinIdComprobante, const QString& Fecha, const QString& Formulario,
                         bool& EsContable, bool UnaCopia)
{
    dialogs::ErrorSteps pasos(kRutina, Informador(kRutina));
    report::ImpresorReportes& motor = startup::MotorImpresion();
    const suite::FuncionesComunes& u = suite::Utilidades();
    const QString cadena = startup::sesion().CadenaDSN;
    // Kept because the family rules may replace both: the retention test and the test for a
    // destination chosen by the caller need the values as they came in.
    const QString reporteDado = Reporte;
    const std::int16_t destinoDado = CodigoDestino;
    // The sort list has at least one entry from here on, even if empty.
    if (Orden.isEmpty()) { Orden << QString(); }

    // 1, 2. An accounting voucher prints its entries.
    bool esStock = false;
    pasos([&] {
        const auto deSistema = [&](const char* sistema) {
            return suite::Conexion().ExisteClave(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("CODIGO"), ado::adBSTR,
                                                 QStringLiteral("CODIGO = ") + u.TextoParaSQL(TC) +
                                                     QStringLiteral(" AND SISTEMA = '") + QLatin1String(sistema) + QLatin1Char('\''));
        };
        // The flag is raised here but not lowered, so a caller that passes true gets the entries
        // whatever the voucher type.
        if (deSistema("CONTABLE") || en(TC, {"NCPE", "RN"})) { EsContable = true; }
        esStock = deSistema("STOCK");
    });
    if (pasos.left()) { return; }
    if (EsContable) {
        // The entries go to the screen even if CodigoDestino asks for something else, and the
        // function ends here, so ValorFinal is not set to 30 on this path.
        pasos([&] { ImprimirAsientosComprobante(TC, IdComprobante, Fecha, igual(Formulario, "Asientos con Centro de Costo")); });
        return;
    }

    // 3. The company: the voucher's business unit, or the settings.
    QString razonSocial;
    QString cuit;
    pasos([&] {
        // Stays empty for types outside the list and for vouchers not found; the company lookup
        // below is then called with an empty unit.
        QString unidad;
        if (tipoConUnidad(TC)) {
            ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
                QStringLiteral("SELECT UNegocio FROM v_mv_cpte with(nolock) WHERE TC = ? AND IDCOMPROBANTE = ?"), {TC, IdComprobante});
            if (!rs.Eof()) { unidad = u.Nz(rs.Fields(0).Value()).toString(); }
            rs.Close();
        }
        razonSocial.clear();
        cuit.clear();
        ObtenerRazonSocialUNegocio(unidad, razonSocial, cuit);
    });
    if (pasos.left()) { return; }

    // 4, 5. The company's formulas and the caller's.
    ListaFormulas formulas;
    pasos([&] {
        // Stock vouchers and type IR get no company formulas; for stock vouchers the caller's
        // formulas are left out below as well.
        if (igual(TC, "IR") || esStock) { return; }
        const auto cfg = [](const char* clave) { return startup::Cfg(QString::fromLatin1(clave)); };
        formulas.agregar(QStringLiteral("NombreEmpresa = '") + razonSocial + QLatin1Char('\''));
        formulas.agregar(QStringLiteral("Direccion = '") + cfg("CALLE") + QLatin1Char(' ') + cfg("NUMERO") + QStringLiteral("  ") +
                         cfg("PISO") + QLatin1Char(' ') + cfg("Departamento") + QLatin1Char('\''));
        formulas.agregar(QStringLiteral("Localidad= '") + cfg("LOCALIDAD") + QLatin1Char('\''));
        formulas.agregar(QStringLiteral("CodigoPostal= '") + cfg("CPOSTAL") + QLatin1Char('\''));
        formulas.agregar(QStringLiteral("Telefono= '") + conRotulo(QStringLiteral("Telefono:"), base::Trim(cfg("TELEFONO"))) +
                         QLatin1Char('\''));
        // Tested on the report name the caller gave, since the family rules have not run yet.
        // These reports and types go without tax condition and CUIT.
        if (!en(Reporte, {"STK5", "STK7", "RMC", "STK5CLIENTE"}) && !en(TC, {"T3", "IR"})) {
            const QString condicion =
                u.Nz(suite::Conexion().ValorCampo(QStringLiteral("TA_CONDIVA"), cfg("CONDIVA"), QStringLiteral("DESCRIPCION"),
                                                  QStringLiteral("Codigo"), ado::adBSTR, QString(), true, false))
                    .toString();
            formulas.agregar(QStringLiteral("Condicion IVA= '") + conRotulo(QStringLiteral("IVA:"), condicion) + QLatin1Char('\''));
            formulas.agregar(QStringLiteral("CUIT= '") + conRotulo(QStringLiteral("CUIT:"), cuit) + QLatin1Char('\''));
        }
    });
    if (pasos.left()) { return; }
    if (!esStock) {
        for (const QString& f : FormulasAdicionales) { formulas.agregar(f); }
    }

    // 6, 7, 8. The station's printer settings; an electronic invoice's own copies.
    const QString letra = base::Mid(IdComprobante, 13, 1);
    QString impresora;
    std::int16_t copias = 0;
    std::int16_t lineas = 0;
    QString destinoDefault;
    pasos([&] {
        QString usuario;
        // Type PEC has no printer settings looked up under its own name: it uses those of PE.
        ObtieneImpresoraComprobante(igual(TC, "PEC") ? QStringLiteral("PE") : TC, letra, impresora, copias, lineas, destinoDefault,
                                    usuario);
    });
    if (pasos.left()) { return; }
    bool esElectronica = false;
    pasos([&] {
        if (suite::Conexion().ExisteClave(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), TC, QStringLiteral("TC"), ado::adBSTR,
                                          QStringLiteral("TC = ") + u.TextoParaSQL(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                              u.TextoParaSQL(IdComprobante))) {
            // For an electronic voucher this setting replaces the station's number of copies.
            // Halves round to the even neighbour, so 2.5 gives 2; 0 becomes 1; the clamp keeps a
            // huge number from wrapping around in 16 bits.
            const std::int64_t n = base::RoundHalfEven(u.TextoAMoneda(startup::Cfg(QStringLiteral("copias_efactura"))).toDouble());
            copias = std::int16_t(std::clamp<std::int64_t>(n == 0 ? 1 : n, -32768, 32767));
            esElectronica = true;
        }
    });
    if (pasos.left()) { return; }
    // Comes after both sources of the number, so that it overrides the station's copies and those
    // of an electronic voucher.
    if (UnaCopia) { copias = 1; }

    // 9. The voucher family's selection, sort and forms.
    ImpresionFamilia familia;
    // The rules work on this copy, and the results are taken over below only after the step has
    // succeeded. If it fails, the changes made in familia do not reach the caller.
    familia.Reporte = Reporte;
    familia.Seleccion = Seleccion;
    familia.Orden = Orden;
    familia.CodigoDestino = CodigoDestino;
    pasos([&] {
        ComprobanteFamilia cpte{TC,      IdComprobante, IdComplemento, letra, destinoDefault, SinIdComprobante,
                                esStock, startup::sesion().Estacion};
        AplicarReglasFamilia(cpte, familia, motor, &NombreReporte);
    });
    if (pasos.left()) { return; }
    Reporte = familia.Reporte;
    Seleccion = familia.Seleccion;
    Orden = familia.Orden;
    CodigoDestino = familia.CodigoDestino;
    const Formularios& archivos = familia.formularios;

    // 10, 11. The payment footer of an invoice; the formulas go to the report printer.
    pasos([&] {
        // The step adds one more formula to the list, so it has to run before CargarFormulas. A
        // card amount of zero is left out, while the cash amount is printed even when it is zero.
        if (!en(TC, {"FC", "FP"})) { return; }
        base::Currency efectivo;
        base::Currency tarjeta;
        QString enEfectivo;
        QString conTarjeta;
        ObtenerPagoComprobante(TC, IdComprobante, efectivo, tarjeta, enEfectivo, conTarjeta);
        const auto texto = [](const base::Currency& c) { return base::CStr(c.toDouble()); };
        formulas.agregar(QStringLiteral("PieDePagina = 'Su pago: ") + enEfectivo + QLatin1Char(' ') + texto(efectivo) +
                         QLatin1Char(' ') + conTarjeta + QLatin1Char(' ') + (tarjeta.isZero() ? QString() : texto(tarjeta)) +
                         QLatin1Char('\''));
    });
    if (pasos.left()) { return; }
    motor.CargarFormulas(formulas.lista(), 0);

    // 12, 13, 14. The destination and the station printer.
    if (CodigoDestino == -1) {
        if (en(destinoDefault, {"Pantalla", "Ninguno"})) {
            CodigoDestino = std::int16_t(motor.DestinoPantalla());
        } else if (en(destinoDefault, {"Impresora"})) {
            CodigoDestino = std::int16_t(motor.DestinoImpresora());
        } else if (en(destinoDefault, {"E-M@ail"})) {
            CodigoDestino = std::int16_t(motor.DestinoCorreo());
        }
        if (CodigoDestino == -1) { CodigoDestino = 0; }
    }
    motor.setDestino(CodigoDestino);
    if (motor.Destino() == motor.DestinoImpresora()) { SeleccionarImpresora(motor, impresora); }
    // Covers a station without a number of copies; without it the copy loop would not run at all.
    if (copias == 0) { copias = 1; }

    // 15, 16, 17. Destinations that print no report, unless the caller asked for the screen or a file.
    const bool destinoDelLlamador = destinoDado == motor.DestinoPantalla() || destinoDado == motor.DestinoArchivo();
    if (!destinoDelLlamador) {
        if (en(destinoDefault, {"Selectivo", "Controlador Fiscal:"})) {
            motor.setValorFinal(30);
            return;
        }
        // The name only has to contain the word, so the full default is handed on to
        // ImprimeEnComandera. Types that start with PE are sent as "PE", and the two flags keep
        // apart PECO and the pair PEBA and PEBR.
        if (destinoDefault.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
            const bool pedido = base::Left(TC, 2).compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0;
            pasos([&] {
                ImprimeEnComandera(pedido ? QStringLiteral("PE") : TC, IdComprobante, destinoDefault, pedido && igual(TC, "PECO"),
                                   pedido && en(TC, {"PEBA", "PEBR"}));
            });
            // A failure in the step leaves ValorFinal untouched; the report code below is skipped
            // in both cases.
            if (!pasos.left()) { motor.setValorFinal(30); }
            return;
        }
    }

    bool sinFormularioAvisado = false;
    // Shared by both branches below. It fills in sort, selection and connection, takes five
    // formulas and the first and third sub-report, and passes the second as empty.
    const auto imprimir = [&](const QString& archivo, const QString& f1, const QString& f2, const QString& f3, const QString& f4,
                              const QString& f5, const QString& s1, const QString& s3) {
        // A family without forms prints nothing, and says so once.
        if (base::Trim(archivo).isEmpty()) {
            if (!sinFormularioAvisado) {
                sinFormularioAvisado = true;
                Avisar(QStringLiteral("No se encuentra el Formulario del comprobante %1 en %2: ninguna regla de impresión "
                                      "asigna uno al tipo %3; no se imprimió.")
                           .arg(NombreComprobante(TC, IdComprobante), CarpetaPrograma(), base::Trim(TC)),
                       dialogs::vbInformation, QStringLiteral("Atención"));
            }
            return;
        }
        motor.Imprimir(archivo, Orden, Seleccion, cadena, f1, f2, f3, f4, f5, s1, QStringLiteral(""), s3);
    };
    const QString vacio = QStringLiteral("");
    const QString empresa = QStringLiteral("Empresa='") + startup::Cfg(QStringLiteral("Nombre")) + QLatin1Char('\'');
    const bool compras = en(TC, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"});

    if (base::Trim(Formulario).isEmpty() || igual(Formulario, "Todos")) {
        // 18. One report per copy.
        int indice = 0;
        QString ultimo;
        QString leyenda;
        for (int copia = 1; copia <= copias && !pasos.left(); ++copia) {
            pasos([&] {
                // Selected again for each copy because the extra printers of an order note may
                // have changed it during the copy before.
                if (motor.Destino() == motor.DestinoImpresora()) { SeleccionarImpresora(motor, impresora); }
            });
            // There are four form places, and later copies repeat the fourth: six copies use forms
            // 1, 2, 3, 4, 4, 4.
            indice = std::min(indice + 1, 4);
            const QString archivo = archivos[indice - 1];
            QString real;
            pasos([&] {
                // A missing form skips this copy only; the loop goes on with the next one.
                if (!formularioPresente(archivo, real)) { return; }
                if (en(TC, {"T3", "LQ"})) {
                    imprimir(real, empresa, vacio, vacio, vacio, vacio, vacio, vacio);
                    return;
                }
                // On the screen, a copy with the same form as the one before is not shown again.
                // T3 and LQ have already returned above, so this check does not apply to them.
                if (motor.Destino() == motor.DestinoPantalla() && !ultimo.isEmpty() && archivo == ultimo) { return; }
                if (compras) {
                    imprimir(real, QString(), QString(), QString(), QString(), QString(), QStringLiteral("RP_CPTESER"),
                             QStringLiteral("RP_CpteObs"));
                } else if (EsReporteRetencion(reporteDado) || igual(reporteDado, "STK5CLIENTE")) {
                    // Retentions print the report named in Reporte, as the family rules left it,
                    // and not the form file in real. The call bypasses imprimir, so the blank name
                    // is tested here.
                    if (!base::Trim(Reporte).isEmpty()) {
                        motor.Imprimir(Reporte, Orden, Seleccion, cadena, QString(), QString(), QString(), QString(), QString(),
                                       vacio, vacio, vacio);
                    }
                } else if (en(TC, {"OPG", "PG"})) {
                    const bool sub = igual(startup::Cfg(QStringLiteral("ImpresionPagosConSubReporte")), "SI");
                    imprimir(real, QString(), QString(), QString(), QString(), QString(), sub ? QStringLiteral("OPGSR") : vacio, vacio);
                } else if (igual(TC, "OP")) {
                    imprimir(real, QString(), QString(), QString(), QString(), QString(), QStringLiteral("opSub"), vacio);
                } else {
                    // leyenda lives outside the loop, so from the fourth copy on the last legend
                    // set stays in place.
                    if (copia == 1) { leyenda = QStringLiteral("ORIGINAL"); }
                    if (copia == 2) { leyenda = QStringLiteral("DUPLICADO"); }
                    if (copia == 3) { leyenda = QStringLiteral("TRIPLICADO"); }
                    if (esElectronica) {
                        const auto cfg = [](const char* clave) { return base::Trim(startup::Cfg(QString::fromLatin1(clave))); };
                        // These forms receive other texts under the formula names used above:
                        // Localidad carries the gross income number, Direccion the start of
                        // activities, Encabezado the address line and CodigoPostal the copy's
                        // legend.
                        imprimir(real, QStringLiteral("NombreEmpresa='") + razonSocial + QLatin1Char('\''),
                                 QStringLiteral("Localidad='") + conRotulo(QStringLiteral("Ingresos Brutos: "), cfg("NROINGRESOSBRUTOS")) +
                                     QLatin1Char('\''),
                                 QStringLiteral("Direccion='") +
                                     conRotulo(QStringLiteral("Inicio de Actividades: "), cfg("INICIOACTIVIDADES")) + QLatin1Char('\''),
                                 QStringLiteral("Encabezado='") + domicilioEmpresa() + QLatin1Char('\''),
                                 QStringLiteral("CodigoPostal='") + leyenda + QLatin1Char('\''), vacio, vacio);
                    } else {
                        imprimir(real, QString(), QString(), QString(), QStringLiteral("Encabezado = '") + leyenda + QLatin1Char('\''),
                                 QString(), vacio, vacio);
                        // The extra printers of an order note; a file is no printer, and would be overwritten.
                        if (igual(TC, "NP") && motor.Destino() != motor.DestinoArchivo() && !real.isEmpty()) {
                            ImprimirPorRenglones(motor, TC, IdComprobante, real, Orden, Seleccion, leyenda);
                        }
                    }
                }
            });
            // Holds the name before the file search, as the screen check compares it with archivo,
            // not with real.
            ultimo = archivo;
        }
        if (pasos.left()) { return; }
    } else {
        // 19. The one report file the caller named.
        pasos([&] {
            QString real;
            if (!formularioPresente(Formulario, real)) { return; }
            if (en(TC, {"T3", "LQ"})) {
                imprimir(real, empresa, vacio, vacio, vacio, vacio, vacio, vacio);
            } else if (en(TC, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"})) {
                imprimir(real, QString(), QString(), QString(), QString(), QString(), QStringLiteral("RP_CPTESER"),
                         QStringLiteral("RP_CpteObs"));
            } else if (en(Reporte, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"})) {
                // As in the copy loop, these print the report in Reporte; the form the caller
                // named only has to exist.
                motor.Imprimir(Reporte, Orden, Seleccion, cadena, QString(), QString(), QString(), QString(), QString(), vacio, vacio,
                               vacio);
            } else {
                imprimir(real, QString(), QString(), QString(), QString(), QString(), vacio, vacio);
            }
        });
        if (pasos.left()) { return; }
    }

    // 20.
    motor.setValorFinal(30);
}

std::optional<QString> PrimerComplemento(const QString& TC, const QString& IdComprobante)
{
    std::optional<QString> primero;
    base::runIgnoringErrors([&] {
        // MIN without grouping returns one row even when nothing matches, with a null in it, so
        // the null test is what tells that the voucher is absent. An ignored error gives the same
        // empty result.
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT MIN(IDCOMPLEMENTO) FROM V_MV_Cpte WHERE TC = ? AND IDCOMPROBANTE = ?"), {TC, IdComprobante});
        if (!rs.Eof() && !rs.Fields(0).IsNull()) { primero = rs.Fields(0).toString(); }
        rs.Close();
    });
    return primero;
}

ResultadoImpresion ImprimirComprobanteEnPdf(const QString& TC, const QString& IdComprobante, const QString& archivoPdf,
                                            const QString& cuenta)
{
    ResultadoImpresion resultado;
    // Has to live until the end of the print, because the notices raised meanwhile are read from
    // it afterwards.
    ImpresionDesatendida desatendida;
    // The old file goes first: success is judged below by whether the file exists, and a leftover
    // one would pass for a new print.
    if (QFileInfo::exists(archivoPdf) && !QFile::remove(archivoPdf)) {
        resultado.motivos << QStringLiteral("No se puede reemplazar el archivo %1.").arg(archivoPdf);
        return resultado;
    }

    // The print data the voucher's form reads.
    QStringList formulas{QString()};
    QString complemento = QStringLiteral("0");
    const bool recibo = EsTipoRecibo(TC);
    // Stays empty for vouchers not found in the sales table; these print without a preparation
    // step and are not asked for completeness at the end.
    std::optional<ResultadoDatos> datos;
    if (recibo) {
        datos = DatosRecibo(TC, IdComprobante, cuenta, formulas, Atencion::Desatendida);
    } else {
        const std::optional<QString> primero = PrimerComplemento(TC, IdComprobante);
        const bool deVentas = primero.has_value();
        if (deVentas) { complemento = *primero; }
        // Purchase and stock vouchers print from their own tables.
        if (deVentas) { datos = DatosComprobante(TC, IdComprobante, Atencion::Desatendida); }
    }
    if (datos) {
        resultado.motivos << datos->motivos;
        // Only failed data stops the print. Incomplete data still gives a PDF, but
        // resultado.impreso stays false.
        if (datos->estado == EstadoDatos::Fallidos) { return resultado; }
    }

    report::ImpresorReportes& motor = startup::MotorImpresion();
    motor.setDestino(motor.DestinoArchivo());
    motor.OpcionExportacion(QStringLiteral("PrintFileName"), archivoPdf);
    motor.OpcionExportacion(QStringLiteral("PrintFileType"), report::ImpresorReportes::FormatoPdf);
    QStringList orden{QString()};
    QString seleccion;
    // Passing the file destination explicitly also keeps ImprimirComprobante from turning to the
    // fiscal controller or the Comandera path, whatever the station's default is.
    std::int16_t destino = std::int16_t(motor.DestinoArchivo());
    bool contable = false;
    ImprimirComprobante(TC, IdComprobante, complemento, TC, orden, seleccion, formulas, destino, false, QString(),
                        recibo ? QString() : QStringLiteral("Todos"), contable, true);
    resultado.motivos << desatendida.avisos();
    if (contable) { resultado.motivos << QStringLiteral("El comprobante %1 %2 se imprime como sus asientos contables.").arg(TC, IdComprobante); }
    // ImprimirComprobante returns no result, so the outcome is put together here: not an
    // accounting voucher, a file on disk, and complete data where data was prepared. Accounting
    // entries go to the screen and so do not count as printed.
    resultado.impreso = !contable && QFileInfo::exists(archivoPdf) && (!datos || datos->completos());
    return resultado;
}

} // namespace printing
