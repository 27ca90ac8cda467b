// The row steps of the voucher print data: header and footer, section bands, tasks, items with
// their lots and dispatch data, items of the origin order note and other concepts.

#include "printing/CorridaComprobantes.h"
#include "printing/FormatosImpresion.h"
#include "printing/SeriesLotes.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "suite/Instancias.h"

#include <QHash>

namespace printing {

namespace {

// Only tc is trimmed; the candidate codes must be given without blanks. Case is ignored, so a
// stored "ot  " matches "OT".
bool esTipo(const QString& tc, std::initializer_list<const char*> tipos)
{
    const QString t = base::Trim(tc);
    for (const char* tipo : tipos) {
        if (t.compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// The text of a currency amount with the regional decimal separator, as FmtMoneda reads it.
QString textoMoneda(const base::Currency& c)
{
    return c.toSqlText().replace(QLatin1Char('.'), base::Regional::current().decimalSeparator);
}

// Compares as currency rather than as text, so "0" and "0,00" count alike.
bool esCero(const QVariant& v) { return suite::Utilidades().TextoAMoneda(Texto(v)).isZero(); }

// The blanks are trimmed before the apostrophes go, so blanks that stood inside a pair of
// apostrophes stay in the result.
QString sinApostrofes(const QVariant& v) { return suite::Utilidades().QuitarCaracter(base::Trim(Texto(v)), QStringLiteral("'")); }

// An amount field read as a plain number again ("2,5"): no thousands separators, no trailing zeros.
QString numeroPlano(const QVariant& v) { return textoMoneda(suite::Utilidades().TextoAMoneda(Texto(v))); }

} // namespace

// Sorts the voucher's observation rows by type into m_cpte, from which InsertarEncabezado,
// InsertarPie and InsertarOtrosConceptos later write, so it has to run before them. A failed read
// leaves m_cpte as it was: the header then falls back to "." and no footer is added.
void CorridaComprobantes::leerObservaciones()
{
    auto rs = m_corrida.abrir(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ WHERE TC = ? AND IDCOMPROBANTE = ? AND "
                                             "IDCOMPLEMENTO = ? ORDER BY ID"),
                              clave(), m_cpte.nombre + QStringLiteral(": no se pudieron leer las observaciones"));
    if (!rs) { return; }
    for (; !rs->Eof(); rs->MoveNext()) {
        // Only trailing blanks are removed and case is levelled, so "en " is taken as "EN"; rows
        // of types other than the three below are ignored.
        const QString tipo = base::RTrim(Texto(rs->Value(QStringLiteral("Tipo_Obs")))).toUpper();
        // The first "EN" row by ID wins. An empty text counts too, because the optional is then
        // set, and later "EN" rows match none of the branches.
        if (tipo == QLatin1String("EN") && !m_cpte.encabezado) {
            m_cpte.encabezado = Texto(rs->Value(QStringLiteral("Observacion")));
        } else if (tipo == QLatin1String("PP") && !m_cpte.pie) {
            // The footer follows the same rule as the header: the first "PP" row by ID is kept.
            m_cpte.pie = Texto(rs->Value(QStringLiteral("Observacion")));
        } else if (tipo == QLatin1String("OC")) {
            Observacion o;
            o.tipo = tipo;
            // The fields stay variants, so the choice between the two amounts and their formatting
            // wait until InsertarOtrosConceptos writes the row.
            o.observacion = rs->Value(QStringLiteral("Observacion"));
            o.idComprobante = rs->Value(QStringLiteral("IdComprobante"));
            o.importe = rs->Value(QStringLiteral("Importe"));
            o.importeSinIva = rs->Value(QStringLiteral("Importe_S_IVA"));
            o.fechaViaje = rs->Value(QStringLiteral("fechavj"));
            o.nroViaje = rs->Value(QStringLiteral("NroViaje"));
            m_cpte.otrosConceptos.push_back(std::move(o));
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Header, footer, amount in words
// ----------------------------------------------------------------------------------------------

void CorridaComprobantes::InsertarEncabezado()
{
    FilaAuxiliar fila = filaBase(QString(""));
    // The row is written even when the voucher has no "EN" observation, with a single "." as its
    // header text.
    fila.agregar(QStringLiteral("Encabezado"), m_cpte.encabezado.value_or(QStringLiteral(".")));
    InsertarFila(m_corrida, fila, m_cpte.nombre + QStringLiteral(": no se pudo escribir la fila de encabezado"));
}

void CorridaComprobantes::InsertarPie()
{
    // Unlike the header, a missing footer gives no row at all; there is no substitute text.
    if (!m_cpte.pie) { return; }
    FilaAuxiliar fila = filaBase(QString(""));
    fila.agregar(QStringLiteral("PieDePagina"), *m_cpte.pie);
    InsertarFila(m_corrida, fila, m_cpte.nombre + QStringLiteral(": no se pudo escribir la fila de pie de página"));
}

// Updates the rows already in AUX_MV_CPTE, so it must come after the steps that insert them: a row
// added later would lack the amount in words. The station is part of the condition, which keeps
// the same voucher printed from another station untouched.
void CorridaComprobantes::ActualizarImporteEnLetras()
{
    // The order of these values must follow the placeholders of the WHERE text below; the values
    // of the SET part are put in front of them in both statements.
    const QVariantList dondeVoucher{m_corrida.estacion(), m_cpte.tc, m_cpte.id, m_cpte.complemento};
    const QString donde = QStringLiteral(" WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
    const QString letras = QLatin1Char(' ') + m_cpte.importeEnLetras;
    // When a single task is printed only the amount in words is set, and the Encabezado column of
    // the rows keeps what it has.
    if (porTarea()) {
        m_corrida.ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ?") + donde,
                           QVariantList{letras} + dondeVoucher,
                           m_cpte.nombre + QStringLiteral(": no se pudo escribir el importe en letras"));
        return;
    }
    // The amount in words and the header text go on every row of the voucher in one statement.
    m_corrida.ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ?, Encabezado = ?") + donde,
                       QVariantList{letras, m_cpte.encabezado.value_or(QStringLiteral("."))} + dondeVoucher,
                       m_cpte.nombre + QStringLiteral(": no se pudieron escribir el importe en letras y el encabezado"));
}

// ----------------------------------------------------------------------------------------------
// Section bands
// ----------------------------------------------------------------------------------------------

void CorridaComprobantes::InsertarSeccion(const QString& titulo)
{
    // Integer division puts the title in the middle, or just after it for an even count. With 3
    // rows the position is 1: blank, title, blank. With 4 it is 2: blank, blank, title, blank.
    // With 1 it is 0, and the title stands alone.
    const int posicion = m_opciones.filasSeccion / 2;
    int contador = 0;
    // The body runs before the count is tested, so a filasSeccion of 0 still writes the title row.
    do {
        if (contador == posicion) {
            FilaAuxiliar fila = filaBase(QStringLiteral("M"));
            fila.agregar(QStringLiteral("Seccion"), titulo);
            InsertarFila(m_corrida, fila, m_cpte.nombre + QStringLiteral(": no se pudo escribir el título \"") + titulo
                                              + QLatin1Char('"'));
        } else {
            InsertarLineaBlanco();
        }
        ++contador;
    } while (contador < m_opciones.filasSeccion);
}

void CorridaComprobantes::InsertarLineaBlanco()
{
    // A blank line is a row of type "3" that carries nothing beyond what filaBase puts in it.
    InsertarFila(m_corrida, filaBase(QStringLiteral("3")), m_cpte.nombre + QStringLiteral(": no se pudo escribir una línea en blanco"));
}

// ----------------------------------------------------------------------------------------------
// Tasks
// ----------------------------------------------------------------------------------------------

void CorridaComprobantes::InsertarTareas()
{
    // clave() supplies type, voucher and complement in the order of the placeholders; a task id is
    // appended last because its condition is added at the end of the SQL.
    QVariantList valores = clave();
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTETAREAS WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
    if (porTarea()) {
        sql += QStringLiteral(" AND idtarea = ?");
        valores << m_opciones.idTarea;
    }
    auto rs = m_corrida.abrir(sql + QStringLiteral(" ORDER BY ID"), valores,
                              m_cpte.nombre + QStringLiteral(": no se pudieron leer las tareas"));
    if (!rs) { return; }
    bool diarios = false;
    // Bof right after opening means that no task was found. Without a task filter the section is
    // left out, band included; with one, the task is looked up in the diary instead.
    if (rs->Bof()) {
        if (!porTarea()) { return; }
        rs = m_corrida.abrir(QStringLiteral("SELECT * FROM V_MV_DIARIOS WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ? "
                                            "AND idtarea = ? ORDER BY ID"),
                             clave() << m_opciones.idTarea, m_cpte.nombre + QStringLiteral(": no se pudo leer el diario de la tarea"));
        if (!rs) { return; }
        // From here on the rows come from V_MV_DIARIOS, which is read through other field names
        // and gives no amounts to the columns below.
        diarios = true;
    }
    // The title speaks of work still to be done for types PR and OT, and of work done for the
    // other types.
    InsertarSeccion(esTipo(m_cpte.tc, {"PR", "OT"}) ? QStringLiteral("Detalles de Tareas a Realizar")
                                                    : QStringLiteral("Detalles de Tareas Realizadas"));
    // Padded codes compare without their blanks: an "OT" is one however it is stored.
    const bool sinHoras = esTipo(m_cpte.tc, {"OT"}) && m_ajustes.noMostrarImportesEnOT;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString idTarea = base::Trim(Texto(rs->Value(QStringLiteral("IdTarea"))));
        fila(QStringLiteral("no se pudo escribir la tarea ") + idTarea, [&] {
            const QString descripcion = base::Trim(Texto(rs->Value(QStringLiteral("Descripcion"))));
            const QString adicional =
                Texto(rs->Value(diarios ? QStringLiteral("Observaciones") : QStringLiteral("descripcionadicional")));
            // The plain description is the default. It becomes rich text only when there is an
            // additional text to join to it.
            QString texto = descripcion;
            // Emptiness is judged on the cleaned text, so an additional text that cleans down to
            // nothing adds no empty second line. What gets joined is the text as read, not the
            // cleaned one.
            if (!suite::Utilidades().LimpiarTexto(base::Trim(adicional)).isEmpty()) {
                // Rich text: each text shows as typed, or as the rich text it is; the group closed.
                texto = QStringLiteral("{\\rtf1\\ansi\\deff0 ") + TextoRTF(descripcion) + QStringLiteral("\r\n ")
                    + TextoRTF(adicional) + QLatin1Char('}');
            }
            // The time comes from Minutos in the diary and from Horas in the task view; both pass
            // through FormatoHoras in the same way.
            const QVariant minutos = rs->Value(diarios ? QStringLiteral("Minutos") : QStringLiteral("Horas"));
            FilaAuxiliar f = filaBase(QStringLiteral("TA"));
            // With sinHoras the time column gets six blanks instead of a time. Rows from the diary
            // put "0" in columns 5 to 7, where task rows put their hourly value, total and hourly
            // value without VAT.
            f.agregar(QStringLiteral("Columna1"), idTarea)
                .agregar(QStringLiteral("Columna2"), texto)
                .agregar(QStringLiteral("Columna3"), QStringLiteral(" "))
                .agregar(QStringLiteral("Columna4"), sinHoras ? QString(6, QLatin1Char(' '))
                                                              : FormatoHoras(minutos, m_ajustes.separadorHora))
                .agregar(QStringLiteral("Columna5"), diarios ? QStringLiteral("0") : Monto(rs->Value(QStringLiteral("ValorHora"))))
                .agregar(QStringLiteral("Columna6"), diarios ? QStringLiteral("0") : Monto(rs->Value(QStringLiteral("Total"))))
                .agregar(QStringLiteral("Columna7"),
                         diarios ? QStringLiteral("0") : Monto(rs->Value(QStringLiteral("valorHora_S_Iva"))));
            InsertarFila(m_corrida, f, m_cpte.nombre + QStringLiteral(": no se pudo escribir la tarea ") + idTarea);
        });
    }
}

// ----------------------------------------------------------------------------------------------
// Items
// ----------------------------------------------------------------------------------------------

void CorridaComprobantes::agregarColumnasArticulo(FilaAuxiliar& f, const ado::Recordset& rs) const
{
    // These three columns are shared by InsertarInsumos and InsertarInsumosPedido, so a change
    // here shows in both sections of the report.
    f.agregar(QStringLiteral("Columna1"), base::Trim(Texto(rs.Value(QStringLiteral("IdArticulo")))))
        .agregar(QStringLiteral("Columna2"), sinApostrofes(rs.Value(QStringLiteral("Descripcion"))))
        .agregar(QStringLiteral("Columna3"), Texto(rs.Value(QStringLiteral("IdUnidad"))));
}

// The serials (without their separators), discount, taxes, controller and units of an item
// row, the same for the voucher's items and for those of its order note.
void CorridaComprobantes::agregarColumnasSerieYUnidades(FilaAuxiliar& f, const ado::Recordset& rs) const
{
    // The "|" characters separate the serials in the stored field and are taken out before the
    // text is cleaned. Among these columns only ControladoPor is read as an amount and written
    // back as a plain number; the others keep their text.
    f.agregar(QStringLiteral("Columna9"), suite::Utilidades().LimpiarTexto(suite::Utilidades().QuitarCaracter(
                                              Texto(rs.Value(QStringLiteral("Nro_Serie"))), QStringLiteral("|"))))
        .agregar(QStringLiteral("Columna10"), Texto(rs.Value(QStringLiteral("PorcDto"))))
        .agregar(QStringLiteral("Columna11"), Texto(rs.Value(QStringLiteral("Impuestos"))))
        .agregar(QStringLiteral("Columna12"), numeroPlano(rs.Value(QStringLiteral("ControladoPor"))))
        .agregar(QStringLiteral("Columna13"), Texto(rs.Value(QStringLiteral("CantidadUd"))))
        .agregar(QStringLiteral("Columna14"), Texto(rs.Value(QStringLiteral("IdUnidadBase"))))
        .agregar(QStringLiteral("Columna15"), Texto(rs.Value(QStringLiteral("Equiv_UDBase"))));
}

// Writes one "IN" row per item, after it an "XX" row with dispatch data where InsertarDespacho
// finds some, and at the end one "ZZ" row that gathers the lot entries of the items.
void CorridaComprobantes::InsertarInsumos()
{
    QString lista;
    auto rs = m_corrida.abrir(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = ? AND IDCOMPROBANTE = ? AND "
                                             "IDCOMPLEMENTO = ? ORDER BY ID"),
                              clave(), m_cpte.nombre + QStringLiteral(": no se pudieron leer los insumos"));
    // Returning before InsertarSeccion keeps a voucher without items, or one whose items could not
    // be read, from printing an empty titled section.
    if (!rs || rs->Bof()) { return; }
    InsertarSeccion(esTipo(m_cpte.tc, {"PR", "OT"}) ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                                    : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
    // This belongs to the voucher and not to the item, so it is worked out once before the loop.
    const bool condicionUno = base::Trim(Texto(m_cpte.condicionIva)) == QLatin1String("1");
    // Item lines repeat their prices: each amount text is formatted once per run.
    QHash<QString, QString> montos;
    // The cache is local to this call and so serves one voucher. Its key is the text of the value,
    // so two fields holding the same text share one formatted result.
    const auto monto = [&montos](const QVariant& v) {
        const QString texto = Texto(v);
        auto it = montos.constFind(texto);
        if (it == montos.constEnd()) { it = montos.insert(texto, Monto(v)); }
        return *it;
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString articulo = base::Trim(Texto(rs->Value(QStringLiteral("IdArticulo"))));
        const QString que = QStringLiteral("no se pudo escribir el insumo ") + articulo;
        fila(que, [&] {
            FilaAuxiliar f = filaBase(QStringLiteral("IN"));
            agregarColumnasArticulo(f, *rs);
            f.agregar(QStringLiteral("Columna4"), Texto(rs->Value(QStringLiteral("Cantidad"))));

            // Proforma lines priced without VAT get it added when the installation asks for it.
            const QVariant importe = rs->Value(QStringLiteral("Importe"));
            const QVariant sinIva = rs->Value(QStringLiteral("Importe_S_IVA"));
            const QVariant alicuota = rs->Value(QStringLiteral("AlicIVA"));
            const QVariant total = rs->Value(QStringLiteral("Total"));
            // Every one of these conditions must hold. The equality of the two prices is what
            // shows that VAT is not yet included: 100 and 100 qualify, while 121 against 100 is
            // left alone and so does not get VAT twice. The type tested is that of the item row,
            // not m_cpte.tc.
            const bool conIva = m_ajustes.robaIvaProforma && esTipo(Texto(rs->Value(QStringLiteral("TC"))), {"FP", "NCFP"})
                && condicionUno && !importe.isNull() && !sinIva.isNull() && !alicuota.isNull()
                && suite::Utilidades().TextoAMoneda(importe) == suite::Utilidades().TextoAMoneda(sinIva)
                && suite::Utilidades().TextoAMoneda(alicuota) > base::Currency();
            if (conIva) {
                // The rate is a percentage. At 21, a price of 100 becomes 100 + 100 * 21 / 100 =
                // 121, and a line total of 300 becomes 363.
                const double alic = suite::Utilidades().TextoAMoneda(alicuota).toDouble();
                const double imp = suite::Utilidades().TextoAMoneda(importe).toDouble();
                const double tot = suite::Utilidades().TextoAMoneda(total).toDouble();
                f.agregar(QStringLiteral("Columna5"), startup::FmtMoneda(textoMoneda(base::Currency::fromDouble(imp + imp * alic / 100))));
                f.agregar(QStringLiteral("Columna6"), startup::FmtMoneda(textoMoneda(base::Currency::fromDouble(tot + tot * alic / 100))));
            } else {
                f.agregar(QStringLiteral("Columna5"), monto(importe));
                f.agregar(QStringLiteral("Columna6"), monto(total));
            }
            // This column keeps the price without VAT in both cases, also when VAT was just added
            // to columns 5 and 6.
            f.agregar(QStringLiteral("Columna7"), monto(sinIva));

            QString textoLote;
            QString entrada;
            const QString nroSerie = Texto(rs->Value(QStringLiteral("Nro_Serie")));
            // Gives two texts for the same lot: textoLote for this row's column and the dispatch
            // lookup, entrada for the list of the "ZZ" row.
            columnaLote(Texto(rs->Value(QStringLiteral("Nro_Lote"))), nroSerie, textoLote, entrada);
            // Only the column gets the text fitted to 50; textoLote itself stays whole because
            // InsertarDespacho searches with it further down.
            f.agregar(QStringLiteral("Columna8"), suite::Utilidades().AjustarAncho(base::Trim(textoLote), 50));
            // The entry joins the list before the row is inserted, so an item whose insert fails
            // still appears in the "ZZ" row.
            lista += QLatin1Char(' ') + base::Trim(entrada);
            agregarColumnasSerieYUnidades(f, *rs);
            f.agregar(QStringLiteral("CANTIDAD_ORIGEN"), NumeroLiteral(rs->Value(QStringLiteral("CANTIDAD_ORIGEN"))));
            // Columns 16 and 17 change meaning with this setting: Ud_Pr and Importe_Ud when it is
            // on, the shortened description and the VAT rate when it is off. A report form has to
            // know which of the two it is printing.
            if (m_ajustes.esMaderera) {
                f.agregar(QStringLiteral("COLUMNA16"), TextoLiteral(rs->Value(QStringLiteral("Ud_Pr"))))
                    .agregar(QStringLiteral("COLUMNA17"), NumeroLiteral(rs->Value(QStringLiteral("Importe_Ud"))));
            } else {
                // On item rows the footer column carries the supplier's article code. The
                // voucher's real footer text sits in the separate row that InsertarPie writes.
                f.agregar(QStringLiteral("COLUMNA17"), NumeroLiteral(alicuota))
                    .agregar(QStringLiteral("Columna16"),
                             suite::Utilidades().AjustarAncho(sinApostrofes(rs->Value(QStringLiteral("Descripcion"))), 50))
                    .agregar(QStringLiteral("PiedePagina"), codigoProveedor(Texto(rs->Value(QStringLiteral("IdArticulo")))));
            }

            // The statement is run here rather than through InsertarFila so that a failure can
            // also be shown to the user. The exception ends in this catch, so the dispatch step
            // below still runs for an item that could not be written.
            try {
                m_corrida.ejecutarOFallar(f.sentencia(), f.valores());
                // Reached only when the insert succeeded, so failed rows are not counted.
                m_corrida.contarFilas();
            } catch (const std::exception& e) {
                m_corrida.anotar(m_cpte.nombre + QStringLiteral(": ") + que, e);
                if (m_corrida.atencion() == Atencion::Interactiva) {
                    const QString mensaje = base::Trim(base::errFromException(e).Description);
                    // The box waits for a person to answer, so it is handed to fueraDeTransaccion
                    // instead of being opened directly here.
                    m_corrida.fueraDeTransaccion([&] { return dialogs::MsgBox(mensaje, dialogs::vbOKOnly); });
                }
            }

            // A lone "|" is a separator with no lot around it and must not be looked up as a lot
            // number.
            if (base::Trim(textoLote) == QLatin1String("|")) { textoLote.clear(); }
            if (!base::Trim(textoLote).isEmpty()) { InsertarDespacho(textoLote); }
        });
    }
    lista = base::Trim(lista);
    // The leading blank that each entry brings is trimmed above, so a voucher whose items have no
    // lots gives an empty list and no "ZZ" row.
    if (!lista.isEmpty()) {
        FilaAuxiliar f = filaBase(QStringLiteral("ZZ"));
        f.agregar(QStringLiteral("SECCION"), lista);
        InsertarFila(m_corrida, f, m_cpte.nombre + QStringLiteral(": no se pudo escribir la lista de lotes"));
    }
}

// Fills both output texts from the item's lot and serial fields. Both start as the list from
// Cuenta_Series_Lotes; credit notes then replace the list entry, and the column text gets dispatch
// data or falls back to the lot itself.
void CorridaComprobantes::columnaLote(const QString& nroLote, const QString& nroSerie, QString& textoLote,
                                      QString& entradaLista)
{
    // The call below works on this copy, and the later branches read the copy after that call, not
    // nroLote.
    QString lote = nroLote;
    const QString lista = Cuenta_Series_Lotes(lote, nroSerie);
    entradaLista = lista;
    textoLote = lista;
    // For type NC the list entry is built from the lot text instead of the counted list; textoLote
    // is not affected.
    if (esTipo(m_cpte.tc, {"NC"})) {
        entradaLista = suite::Utilidades().QuitarCaracter(lote, QString(QChar(0xFF)), QStringLiteral("|"));
    }
    // The length is tested first so that entries of up to 50 characters pass unchanged; only one
    // of 51 or more is adjusted.
    if (base::Trim(entradaLista).size() > 50) { entradaLista = suite::Utilidades().AjustarAncho(base::Trim(entradaLista), 50); }
    // Dispatch data is added only to a text that Cuenta_Series_Lotes produced. When that is blank
    // the lot goes out as it is.
    if (!base::Trim(textoLote).isEmpty()) {
        CompletarLoteDespacho(textoLote);
    } else {
        textoLote = lote;
    }
}

// Looks up a lot's dispatch once and remembers the answer, including "none". A failed read is
// remembered as "none" too, so the same lot is not queried again for each item.
std::optional<Despacho> CorridaComprobantes::buscarDespacho(const QString& lote)
{
    // The key ignores case while the query receives the lot as written, so spellings that differ
    // only in case share the answer of the first one searched.
    const QString clave = base::Trim(lote).toUpper();
    // A remembered empty optional is still a hit; only a lot that is not in the map goes on to the
    // query.
    if (const auto it = m_despachos.constFind(clave); it != m_despachos.constEnd()) { return *it; }
    std::optional<Despacho> despacho;
    auto rs = m_corrida.abrir(QStringLiteral("SELECT * FROM stk_despachos WHERE LTRIM(RTRIM(NroLote)) = ?"), {base::Trim(lote)},
                              m_cpte.nombre + QStringLiteral(": no se pudo buscar el despacho del lote ") + base::Trim(lote));
    // Only the first row is used, and the query sets no order among several rows for one lot.
    if (rs && !rs->Bof()) {
        despacho = Despacho{rs->Value(QStringLiteral("ControladoPor")), rs->Value(QStringLiteral("Descripcion"))};
    }
    m_despachos.insert(clave, despacho);
    return despacho;
}

// Appends the dispatch data to the lot text in place. Lot "L12" with controller "7" and
// description "Brasil" becomes "L12 /7/Orig.Brasil" before cleaning; with an empty controller it
// becomes "L12/Orig.Brasil".
void CorridaComprobantes::CompletarLoteDespacho(QString& textoLote)
{
    const std::optional<Despacho> despacho = buscarDespacho(textoLote);
    // Without a dispatch the text is left exactly as it came, not even trimmed.
    if (!despacho) { return; }
    textoLote = base::Trim(textoLote);
    const QString controlado = base::Trim(Texto(despacho->controladoPor));
    if (!controlado.isEmpty()) { textoLote += QStringLiteral(" /") + controlado; }
    const QString origen = base::Trim(Texto(despacho->descripcion));
    if (!origen.isEmpty()) { textoLote += QStringLiteral("/Orig.") + origen; }
    textoLote = suite::Utilidades().LimpiarTexto(textoLote);
}

void CorridaComprobantes::InsertarDespacho(QString textoLote)
{
    const std::optional<Despacho> despacho = buscarDespacho(textoLote);
    if (!despacho) { return; }
    QString texto = textoLote;
    // Lot "L12" with controller "7" and description "Brasil" gives "L12 - 7 Orig.Brasil". A null
    // controller leaves the origin out as well, whereas CompletarLoteDespacho treats the two
    // separately.
    if (!despacho->controladoPor.isNull() && despacho->controladoPor.isValid()) {
        texto += QStringLiteral(" - ") + base::Trim(Texto(despacho->controladoPor)) + QStringLiteral(" Orig.")
            + base::Trim(Texto(despacho->descripcion));
    }
    texto = suite::Utilidades().LimpiarTexto(texto);
    // Texts that differ only in case or trailing blanks count as the same dispatch, so several
    // items of one lot cost a single insert.
    const QString escrito = base::RTrim(texto).toUpper();
    if (m_despachosEscritos.contains(escrito)) { return; }
    // One "XX" row per station, voucher and dispatch text, also across runs that keep their rows.
    try {
        // The twelve values follow the placeholders: six for the new row, then the same six for
        // the NOT EXISTS test. Both halves must change together if a column is added to what
        // identifies a row.
        const long filas = m_corrida.ejecutarOFallar(
            QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) SELECT ?,?,?,?,?,? "
                           "WHERE NOT EXISTS (SELECT 1 FROM Aux_MV_Cpte WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ? "
                           "AND IDCOMPLEMENTO = ? AND TIPO = ? AND SECCION = ?)"),
            {m_corrida.estacion(), m_cpte.tc, m_cpte.id, m_cpte.complemento, QStringLiteral("XX"), texto,
             m_corrida.estacion(), m_cpte.tc, m_cpte.id, m_cpte.complemento, QStringLiteral("XX"), texto});
        // The count is 0 when the row was already there, so only rows really added are counted.
        m_corrida.contarFilas(filas);
        // Noted only after the statement succeeded, so that a later item with the same text tries
        // again after a failure.
        m_despachosEscritos.insert(escrito);
    } catch (const std::exception& e) {
        m_corrida.anotar(m_cpte.nombre + QStringLiteral(": no se pudo escribir el despacho ") + texto, e);
    }
}

// Returns the supplier's code for an article, asking the database once per article id. On failure
// the problem is noted and an empty code is remembered, so the same article does not repeat the
// error on each of its rows.
QString CorridaComprobantes::codigoProveedor(const QString& idArticulo)
{
    if (const auto it = m_codigosProveedor.constFind(idArticulo); it != m_codigosProveedor.constEnd()) { return *it; }
    QString codigo;
    try {
        // ValorCampo goes through the suite's connection and not through m_corrida, so the
        // statement is counted by hand.
        m_corrida.contarSentencias();
        codigo = base::Trim(Texto(suite::Conexion().ValorCampo(QStringLiteral("V_MA_ARTICULOS"), idArticulo,
                                                             QStringLiteral("CodigoArtProveedor"), QStringLiteral("idarticulo"))));
    } catch (const std::exception& e) {
        m_corrida.anotar(m_cpte.nombre + QStringLiteral(": no se pudo leer el código de proveedor del artículo ") + idArticulo, e);
    }
    m_codigosProveedor.insert(idArticulo, codigo);
    return codigo;
}

// ----------------------------------------------------------------------------------------------
// Items of the origin order note
// ----------------------------------------------------------------------------------------------

bool CorridaComprobantes::pendienteEnPedido(const QString& idPedido, const QString& idArticulo)
{
    // The "|" keeps the two parts apart: without it, order "A" with article "BC" and order "AB"
    // with article "C" would share one key.
    const QString clave = base::Trim(idPedido).toUpper() + QLatin1Char('|') + base::RTrim(idArticulo).toUpper();
    if (const auto it = m_pendientes.constFind(clave); it != m_pendientes.constEnd()) { return *it; }
    // Uses the call that throws, so a failed read leaves before anything is stored and is not
    // remembered as "not pending".
    const ado::Recordset rs = m_corrida.abrirOFallar(
        QStringLiteral("SELECT TC FROM VT_V_MV_Insumos_NPPendiente WHERE TC = ? AND IDCOMPROBANTE = ? AND IDARTICULO = ?"),
        {QStringLiteral("NP"), idPedido, idArticulo});
    const bool pendiente = !rs.Bof();
    m_pendientes.insert(clave, pendiente);
    return pendiente;
}

// Adds the items of the origin order note that are still pending there. It reads the same view as
// InsertarInsumos, but under the order note's id, and asks pendienteEnPedido about each item.
void CorridaComprobantes::InsertarInsumosPedido()
{
    if (m_cpte.comprobanteOrigen.isNull() || !m_cpte.comprobanteOrigen.isValid()) { return; }
    // Only an order note, type NP, counts as an origin here; a voucher that comes from any other
    // type gets no such section.
    if (base::Trim(Texto(m_cpte.tcOrigen)).compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0) { return; }
    // No complement is given, so the items of all complements of that order note are read.
    auto rs = m_corrida.abrir(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = ? AND IDCOMPROBANTE = ? ORDER BY ID"),
                              {QStringLiteral("NP"), Texto(m_cpte.comprobanteOrigen)},
                              m_cpte.nombre + QStringLiteral(": no se pudo leer la nota de pedido de origen"));
    if (!rs || rs->Bof()) { return; }
    InsertarSeccion(QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString articulo = Texto(rs->Value(QStringLiteral("IdArticulo")));
        fila(QStringLiteral("no se pudo escribir el insumo pendiente ") + base::Trim(articulo), [&] {
            // This return leaves only the lambda: the item is skipped and the loop goes on with
            // the next one.
            if (!pendienteEnPedido(Texto(rs->Value(QStringLiteral("IdComprobante"))), articulo)) { return; }
            FilaAuxiliar f = filaBase(QStringLiteral("IN"));
            agregarColumnasArticulo(f, *rs);
            // The quantity column is a fixed "0" because these items belong to the order and not
            // to this voucher; the quantity ordered goes in CANTIDAD_ORIGEN below.
            f.agregar(QStringLiteral("Columna4"), QStringLiteral("0"))
                .agregar(QStringLiteral("Columna5"), Monto(rs->Value(QStringLiteral("Importe"))))
                .agregar(QStringLiteral("Columna6"), Monto(rs->Value(QStringLiteral("Total"))))
                .agregar(QStringLiteral("Columna7"), Monto(rs->Value(QStringLiteral("Importe_S_IVA"))))
                .agregar(QStringLiteral("Columna8"),
                         base::Trim(suite::Utilidades().LimpiarTexto(suite::Utilidades().QuitarCaracter(
                             Texto(rs->Value(QStringLiteral("Nro_Lote"))), QStringLiteral("|")))));
            agregarColumnasSerieYUnidades(f, *rs);
            f.agregar(QStringLiteral("CANTIDAD_ORIGEN"), NumeroLiteral(rs->Value(QStringLiteral("Cantidad"))));
            InsertarFila(m_corrida, f, m_cpte.nombre + QStringLiteral(": no se pudo escribir el insumo pendiente ")
                                           + base::Trim(articulo));
        });
    }
}

// ----------------------------------------------------------------------------------------------
// Other concepts
// ----------------------------------------------------------------------------------------------

void CorridaComprobantes::InsertarOtrosConceptos()
{
    // Without "OC" observations neither the band nor any row is written.
    if (m_cpte.otrosConceptos.empty()) { return; }
    InsertarSeccion(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
    // The columns an other concept has no data for hold one constant.
    const QString constante = suite::Conexion().FormatoValor(QString(""), QStringLiteral("@"));
    const bool ignorarCeros = m_ajustes.ignoraImportesCeroEnOC;
    int n = 0;
    for (const Observacion& o : m_cpte.otrosConceptos) {
        // Counted before use, so the messages number the concepts from 1.
        ++n;
        fila(QStringLiteral("no se pudo escribir el concepto %1").arg(n), [&] {
            // The last character of the voucher id is its letter. For "A" the amount printed in
            // column 6 is the one without VAT, for other letters the full amount.
            const bool letraA = base::Right(Texto(o.idComprobante), 1).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
            const QVariant& importe = letraA ? o.importeSinIva : o.importe;
            FilaAuxiliar f = filaBase(QStringLiteral("OC"));
            // Column 7 holds the amount without VAT whatever the letter, so on an "A" voucher
            // columns 6 and 7 agree. With ignorarCeros a zero amount prints as nothing, each
            // column being tested on its own amount.
            f.agregar(QStringLiteral("Columna1"), QString(""))
                .agregar(QStringLiteral("Columna2"), sinApostrofes(o.observacion))
                .agregar(QStringLiteral("Columna3"), constante)
                .agregar(QStringLiteral("Columna4"), constante)
                .agregar(QStringLiteral("Columna5"), constante)
                .agregar(QStringLiteral("Columna6"), ignorarCeros && esCero(importe) ? QString("") : Monto(importe))
                .agregar(QStringLiteral("Columna7"),
                         ignorarCeros && esCero(o.importeSinIva) ? QString("") : Monto(o.importeSinIva))
                .agregar(QStringLiteral("Columna8"), constante)
                .agregar(QStringLiteral("Columna12"), TextoLiteral(o.fechaViaje))
                .agregar(QStringLiteral("Columna13"), TextoLiteral(o.nroViaje));
            InsertarFila(m_corrida, f, m_cpte.nombre + QStringLiteral(": no se pudo escribir el concepto %1").arg(n));
        });
    }
}

} // namespace printing
