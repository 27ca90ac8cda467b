// The voucher print data on small fixtures: the rows of each kind, their columns and order,
// the selections, the QR row, and what happens with bad input.

#include "printing/AuxiliarComprobantes.h"
#include "printing/ImagenQR.h"

#include "DecodificarQR.h"
#include "PruebaImpresion.h"

#include "platform/dialogs/MessageService.h"
#include "startup/ParametrosInicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFile>

using namespace printing;

namespace {

// Fixtures and expectations hold accents such as "Instalación" in plain literals, so they are
// decoded as UTF-8 here. A Latin-1 conversion would turn each accented letter into two characters
// and the comparisons would fail.
QString q(const char* s) { return QString::fromUtf8(s); }

// An invoice of letter A that reaches each step of the run: header note (EN), one other concept
// (OC), a footer (PP), one task and two items. ART1 has a lot and a serial, ART2 a lot and no
// serial, so one feeds the ZZ row and the other the XX row. The dispatch lot is stored as ' L1 '
// with blanks around it, so finding it depends on trimming. Doubled quotes are SQL escapes, not
// part of the text.
const char* const kFactura = R"(
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, MONEDA, IMPORTE, CODCPTEAFIP, DOCUMENTOTIPO,
  DOCUMENTONUMERO, CONDICIONIVA) VALUES ('FC', '000100000042A', 1, '2025-03-10 00:00:00', '1120100001', '1', 1234.5, 1,
  'CUIT', '20-12345678-6', '1');
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, IMPORTE_S_IVA)
  VALUES ('FC', '000100000042A', 1, 'EN', 'Entrega en obra de D''Angelo {urgente}', 0, 0);
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, IMPORTE_S_IVA)
  VALUES ('FC', '000100000042A', 1, 'OC', 'Flete', 121, 100);
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, IMPORTE_S_IVA)
  VALUES ('FC', '000100000042A', 1, 'PP', 'Gracias', 0, 0);
INSERT INTO V_MV_CPTETareas (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, HORAS, VALORHORA, TOTAL, VALORHORA_S_IVA)
  VALUES ('FC', '000100000042A', 1, 'T1', 'Instalación', 90, 100, 150, 82.64);
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL,
  IMPORTE_S_IVA, ALICIVA, NRO_LOTE, NRO_SERIE) VALUES ('FC', '000100000042A', 1, 'ART1', 'Cemento', 'UN', 2, 10, 20, 10, 21, 'L1', '5');
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL,
  IMPORTE_S_IVA, ALICIVA, NRO_LOTE, NRO_SERIE) VALUES ('FC', '000100000042A', 1, 'ART2', 'Arena', 'M3', 1.5, 100, 150, 100, 21, 'L2', NULL);
INSERT INTO stk_despachos (NROLOTE, CONTROLADOPOR, DESCRIPCION) VALUES (' L1 ', 'C9', 'CHINA');
INSERT INTO stk_despachos (NROLOTE, CONTROLADOPOR, DESCRIPCION) VALUES ('L2', 'D7', 'URUGUAY');
)";

// A voucher of the type with nothing but its head.
QString cabecera(const char* tc, const char* id, const char* importe = "100", const char* moneda = "'1'")
{
    // The placeholders follow the argument order, not the column order, so %4 (currency) comes
    // before %3 (amount). Both go in without quotes so that a case can pass NULL; a currency value
    // must therefore bring its own quotes, as "'1'" does. The closing ";\n" lets callers append
    // further statements.
    return QStringLiteral("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, MONEDA, IMPORTE) VALUES ('%1', '%2', 1, "
                          "'2025-03-10 00:00:00', %4, %3);\n")
        .arg(q(tc), q(id), q(importe), q(moneda));
}

// COLUMNA8 and COLUMNA16 of the item rows come back padded with blanks to 50 characters.
// leftJustified pads short text and leaves longer text uncut.
QString cincuenta(const QString& s) { return s.leftJustified(50, QLatin1Char(' ')); }

// A QSet has no defined order, so the result is fit for comparison with a list of one element: it
// proves that all the rows share the same value.
QStringList distintos(const QStringList& l) { return QSet<QString>(l.begin(), l.end()).values(); }

// Adds to the printing fixture a way to run a single voucher and a way to read back the sequence
// of row types, which is how these tests check order.
class AuxiliarComprobantesTest : public PruebaImpresion {
protected:
    // Complement 1 matches what cabecera and kFactura insert. The end of the range stays unset,
    // which selects this one voucher. Many callers drop the result and look at the rows instead.
    ResultadoDatos uno(const QString& tc, const QString& id, const OpcionesComprobantes& opciones = {})
    {
        SeleccionComprobantes s;
        s.tc = tc;
        s.desde = id;
        s.complementoDesde = 1;
        return GeneraAuxiliarComprobantes(s, opciones);
    }
    // The default station is the one the tests treat as their own. Row order matters here, because
    // the expected lists spell out the printed sequence from first to last.
    QStringList tipos(const QString& estacion = QStringLiteral("PC-CAJA|ANA")) { return filas(QStringLiteral("TIPO"), estacion); }
};

TEST_F(AuxiliarComprobantesTest, AnInvoiceGetsEveryRowInItsOrder)
{
    // Runs with default options, so the bands have their normal height of three rows.
    ejecutar(q(kFactura));
    const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
    EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.comprobantes, 1);
    // The 17 rows are: the header row (1), the task band and its task (3 + 1), the item band with
    // two items (3 + 2), the XX and ZZ rows (2), the other concepts band with its row (3 + 1) and
    // the footer (1).
    EXPECT_EQ(r.filas, 17);
    EXPECT_EQ(tipos(), (QStringList{q(""), q("3"), q("M"), q("3"), q("TA"), q("3"), q("M"), q("3"), q("IN"), q("IN"), q("XX"),
                                    q("ZZ"), q("3"), q("M"), q("3"), q("OC"), q("")}));
    // Every row carries the voucher's key, the amount in words and the header text.
    EXPECT_EQ(distintos(filas(q("TC,IDCOMPROBANTE,IDCOMPLEMENTO,IMPORTEENLETRAS,ENCABEZADO"))),
              QStringList{q("FC  |000100000042A|1| mil doscientos treinta y cuatro Pesos con 50/100|Entrega en obra de "
                            "D'Angelo {urgente}")});
    // Lot rows are written after all the items, XX before ZZ. L2 has no serial, so its dispatch
    // data goes into an XX row; L1 has one, so its lot goes into ZZ and the dispatch data stays on
    // the item line itself.
    EXPECT_EQ(filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO IN ('M', 'ZZ', 'XX')")),
              (QStringList{q("Detalles de Tareas Realizadas"), q("Insumos - Materiales Utilizados - Productos"),
                           q("L2 - D7 Orig.URUGUAY"), q("L1"), q("Otros Conceptos - Observaciones - Comentarios")}));
    // HORAS is a number of minutes: 90 prints as 01:30. The amounts are stored as text with a
    // decimal comma, and COLUMNA3 holds a single blank.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7"), q("PC-CAJA|ANA"), q("TIPO = 'TA'")),
              QStringList{q("T1|Instalación| |01:30|100,00|150,00|82,64")});
    // ART1 has the serial 5, so COLUMNA8 joins lot and dispatch as "L1 /C9/Orig.CHINA". ART2 has
    // none and shows the bare "L2". CANTIDAD_ORIGEN stays NULL because the items are the voucher's
    // own, not those of an order note.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8,COLUMNA9,COLUMNA17,COLUMNA16,"
                      "PIEDEPAGINA,CANTIDAD_ORIGEN"),
                    q("PC-CAJA|ANA"), q("TIPO = 'IN'")),
              (QStringList{q("ART1|Cemento|UN|2|10,00|20,00|10,00|") + cincuenta(q("L1 /C9/Orig.CHINA")) + q("|5|21|")
                               + cincuenta(q("Cemento")) + q("||<null>"),
                           q("ART2|Arena|M3|1,5|100,00|150,00|100,00|") + cincuenta(q("L2")) + q("||21|") + cincuenta(q("Arena"))
                               + q("||<null>")}));
    // The voucher's letter is A, so COLUMNA6 takes the amount without VAT (100) and not the 121 of
    // IMPORTE. A letter B voucher shows IMPORTE there, as OtherConceptRows checks.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA6,COLUMNA7,COLUMNA8,COLUMNA12"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")),
              QStringList{q("|Flete|0|100,00|100,00|0|<null>")});
    // Header and footer rows share the empty TIPO; a PIEDEPAGINA that is not NULL tells the footer
    // apart.
    EXPECT_EQ(filas(q("PIEDEPAGINA"), q("PC-CAJA|ANA"), q("TIPO = '' AND PIEDEPAGINA IS NOT NULL")), QStringList{q("Gracias")});
    // One row of pictures for the voucher.
    EXPECT_EQ(contar(q("AUX_MV_CPTEQR"), q("USUARIO = 'PC-CAJA|ANA' AND TC = 'FC' AND IDCOMPROBANTE = '000100000042A' AND "
                                           "QR_AFIP IS NOT NULL")),
              1);
}

TEST_F(AuxiliarComprobantesTest, BandsPutTheTitleInTheMiddle)
{
    // A single OC note gives the voucher exactly one band, so the joined types below are the rows
    // of that band and nothing else.
    ejecutar(cabecera("FC", "000100000042A") + q("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, "
                                                  "OBSERVACION) VALUES ('FC', '000100000042A', 1, 'OC', 'x');"));
    // Half of the rows, rounded down, go above the title and the rest below: 5 gives two above and
    // two below, 4 gives two above and one below, 2 gives one above and none below. A height of 0
    // still prints the title, just as 1 does.
    const std::pair<int, const char*> casos[] = {{3, "3,M,3"}, {1, "M"}, {0, "M"}, {2, "3,M"}, {4, "3,3,M,3"}, {5, "3,3,M,3,3"}};
    for (const auto& [filasSeccion, banda] : casos) {
        OpcionesComprobantes o;
        o.filasSeccion = filasSeccion;
        // Nothing is cleaned between cases: a run without conservarFilas replaces the rows this
        // station wrote before.
        uno(q("FC"), q("000100000042A"), o);
        EXPECT_EQ(filas(q("TIPO"), q("PC-CAJA|ANA"), q("TIPO IN ('3', 'M')")).join(QLatin1Char(',')), q(banda)) << filasSeccion;
    }
}

TEST_F(AuxiliarComprobantesTest, HeaderFooterAndAmountInWords)
{
    // The amount and the currency are pasted into the SQL as they stand, which is why the currency
    // carries inner quotes and NULL has none.
    struct Caso {
        const char* importe;
        const char* moneda;
        const char* observaciones;   // extra statements
        const char* encabezado;
        int pies;
        const char* letras;
    };
    // With ta_monedas empty, the currencies '1', NULL and '0' are all worded as Pesos, and a NULL
    // amount as zero. Currency '2' takes its name from ta_monedas. Without an EN note the header
    // is "."; with two, the first one wins, and 'en' in lower case counts as EN. The cents are
    // printed as a fraction: 1500.5 ends in 50/100.
    const Caso casos[] = {
        {"1500", "'1'", "", ".", 0, " mil quinientos Pesos con 00/100"},
        {"1500.5", "NULL", "", ".", 0, " mil quinientos Pesos con 50/100"},
        {"NULL", "'0'", "", ".", 0, " cero Pesos con 00/100"},
        {"21", "'2'", "INSERT INTO ta_monedas (CODIGO, DESCRIPCION) VALUES ('2', 'Dólares');", ".", 0,
         " veintiun Dólares con 00/100"},
        {"1", "'1'",
         "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES ('FC', '000100000042A', 1, 'en', 'Primero');"
         "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES ('FC', '000100000042A', 1, 'EN', 'Segundo');"
         "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES ('FC', '000100000042A', 1, 'PP', 'O''Brien');",
         "Primero", 1, " un Pesos con 00/100"},
    };
    for (const Caso& c : casos) {
        // The currencies are deleted too; otherwise the Dólares row would stay for the last case,
        // which is meant to run without it.
        ejecutar(q("DELETE FROM V_MV_Cpte; DELETE FROM V_MV_CPTE_Observ; DELETE FROM ta_monedas;") +
                 cabecera("FC", "000100000042A", c.importe, c.moneda) + q(c.observaciones));
        const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
        // Completos is not required here: the case in currency 2 loads no rate, and a foreign
        // currency without a rate can bring the run down to Parciales.
        EXPECT_NE(r.estado, EstadoDatos::Fallidos) << c.importe;
        // TIPO '' with a NULL footer picks the header row. The list has one element, so a second
        // header row would fail the test as well.
        EXPECT_EQ(filas(q("ENCABEZADO"), q("PC-CAJA|ANA"), q("TIPO = '' AND PIEDEPAGINA IS NULL")), QStringList{q(c.encabezado)})
            << c.importe;
        EXPECT_EQ(filas(q("PIEDEPAGINA"), q("PC-CAJA|ANA"), q("PIEDEPAGINA IS NOT NULL")).size(), c.pies) << c.importe;
        EXPECT_EQ(distintos(filas(q("IMPORTEENLETRAS"))), QStringList{q(c.letras)}) << c.importe;
    }
    // The rows left are those of the last case. The footer keeps its quote, unlike the concept
    // text, which loses it in OtherConceptRows.
    EXPECT_EQ(filas(q("PIEDEPAGINA"), q("PC-CAJA|ANA"), q("PIEDEPAGINA IS NOT NULL")), QStringList{q("O'Brien")});
}

TEST_F(AuxiliarComprobantesTest, OtherConceptRows)
{
    struct Caso {
        const char* ignorar;
        const char* id;       // the voucher's: its letter picks the amount
        const char* importe;
        const char* sinIva;
        const char* esperado;   // COLUMNA6|COLUMNA7
    };
    // With the setting at SI a zero amount is left blank, otherwise it prints 0,00. The setting is
    // compared without regard to case, but the leading blank of " SI" keeps it from counting as
    // SI. The letter is read without regard to case as well: "042a" takes the amount without VAT,
    // which is 0, so both columns are blank although IMPORTE is 121.
    const Caso casos[] = {
        {"SI", "000100000042B", "121", "0", "121,00|"},      {"NO", "000100000042B", "121", "0", "121,00|0,00"},
        {"si", "000100000042a", "121", "0", "|"},            {" SI", "000100000042B", "0", "0", "0,00|0,00"},
        {"NO", "000100000042B", "NULL", "NULL", "0,00|0,00"}, {"NO", "000100000042A", "121", "100", "100,00|100,00"},
    };
    for (const Caso& c : casos) {
        ajuste(q("IgnoraImportesCeroEnOC"), q(c.ignorar));
        // Notes are tied to the voucher by its id, which changes between cases, so both tables are
        // emptied and the same id goes into the head and the note.
        ejecutar(q("DELETE FROM V_MV_Cpte; DELETE FROM V_MV_CPTE_Observ;") + cabecera("FC", c.id) +
                 QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, "
                                "IMPORTE_S_IVA) VALUES ('FC', '%1', 1, 'OC', '  D''Angelo  ', %2, %3);")
                     .arg(q(c.id), q(c.importe), q(c.sinIva)));
        uno(q("FC"), q(c.id));
        EXPECT_EQ(filas(q("COLUMNA6,COLUMNA7"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")), QStringList{q(c.esperado)})
            << c.ignorar << " " << c.id << " " << c.importe << " " << c.sinIva;
        // The concept text is trimmed and its quote dropped: "  D'Angelo  " becomes "DAngelo".
        EXPECT_EQ(filas(q("COLUMNA2"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")), QStringList{q("DAngelo")});
    }
    // The trip's date and number as the connection's literals give them, NULL when they are.
    EXPECT_EQ(filas(q("COLUMNA12,COLUMNA13"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")), QStringList{q("<null>|<null>")});
    // This works on the voucher of the last case, 000100000042A; a new case added at the end of
    // the table with another id would break the run that follows.
    ejecutar(q("UPDATE V_MV_CPTE_Observ SET FECHAVJ = '2025-03-11 00:00:00', NROVIAJE = '000100000007X'"));
    uno(q("FC"), q("000100000042A"));
    EXPECT_EQ(filas(q("COLUMNA12,COLUMNA13"), q("PC-CAJA|ANA"), q("TIPO = 'OC'")), QStringList{q("11/03/2025 00:00:00|000100000007X")});
}

TEST_F(AuxiliarComprobantesTest, TaskRows)
{
    // The work order has a task with extra text and one whose extra text is just blanks. The
    // invoice has no task but a diary entry, plus an item that the run for one task must leave
    // out.
    ejecutar(cabecera("OT", "000100000042X") + cabecera("FC", "000100000042A") + q(R"(
INSERT INTO V_MV_CPTETareas (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, DESCRIPCIONADICIONAL, HORAS, VALORHORA, TOTAL,
  VALORHORA_S_IVA) VALUES ('OT', '000100000042X', 1, ' T1 ', 'Revisión  ', '  con llave {3/4}\ de D''Angelo', 135, 10, 22.5, 8.26);
INSERT INTO V_MV_CPTETareas (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, DESCRIPCIONADICIONAL, HORAS)
  VALUES ('OT', '000100000042X', 1, 'T2', 'Limpieza', '   ', NULL);
INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, OBSERVACIONES, MINUTOS)
  VALUES ('FC', '000100000042A', 1, 'T9', 'Visita', 'Primera', 45);
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) VALUES ('FC', '000100000042A', 1, 'A', 'a');
)"));
    // The blanks after SI stand for a value read from a fixed-width column; the setting still has
    // to count as SI.
    ajuste(q("NoMostrarImportesEnOT"), q("SI        "));
    EXPECT_EQ(uno(q("OT"), q("000100000042X")).estado, EstadoDatos::Completos);
    // A work order announces tasks to be done ("a Realizar"), while the invoice and the delivery
    // note use "Realizadas".
    EXPECT_EQ(filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO = 'M'")), QStringList{q("Detalles de Tareas a Realizar")});
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7"), q("PC-CAJA|ANA"), q("TIPO = 'TA'")),
              (QStringList{q("T1|{\\rtf1\\ansi\\deff0 Revisi\\u243?n\r\n   con llave \\{3/4\\}\\\\ de D'Angelo}| |      |10,00|22,50|8,26"),
                           q("T2|Limpieza| |      |0,00|0,00|0,00")}));

    ajuste(q("NoMostrarImportesEnOT"), q("NO"));
    uno(q("OT"), q("000100000042X"));
    // Without the setting the minutes show again: 135 is 02:15, and NULL counts as zero.
    EXPECT_EQ(filas(q("COLUMNA4"), q("PC-CAJA|ANA"), q("TIPO = 'TA'")), (QStringList{q("02:15"), q("00:00")}));

    // One task: its diary when the voucher has no such task, and nothing of the other steps.
    OpcionesComprobantes soloTarea;
    soloTarea.idTarea = q("T9");
    // The invoice has no task T9, so the row is built from V_MV_DIARIOS, with MINUTOS in place of
    // HORAS.
    EXPECT_EQ(uno(q("FC"), q("000100000042A"), soloTarea).estado, EstadoDatos::Completos);
    EXPECT_EQ(tipos(), (QStringList{q("3"), q("M"), q("3"), q("TA")}));
    // A diary entry has no prices, and its amounts are written as a bare "0" instead of "0,00".
    // The amount in words is present, but ENCABEZADO stays NULL because the header step did not
    // run.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,IMPORTEENLETRAS,ENCABEZADO"), q("PC-CAJA|ANA"),
                    q("TIPO = 'TA'")),
              QStringList{q("T9|{\\rtf1\\ansi\\deff0 Visita\r\n Primera}|00:45|0|0|0| cien Pesos con 00/100|<null>")});
    // The band is written before the task is looked up, so an unknown task leaves a title with
    // nothing under it.
    soloTarea.idTarea = q("T8");
    uno(q("FC"), q("000100000042A"), soloTarea);
    EXPECT_EQ(tipos(), (QStringList{q("3"), q("M"), q("3")})) << "no task and no diary: the band alone";
}

TEST_F(AuxiliarComprobantesTest, ProformaLinesGetTheirVatWhenAsked)
{
    // The stored total is 200 and the net price 100 in all the cases, with a quantity of 2; what
    // varies is what decides whether VAT is added.
    struct Caso {
        const char* roba;
        const char* tc;
        const char* condicion;
        const char* importe;
        const char* alicuota;
        const char* esperado;   // COLUMNA5|COLUMNA6|COLUMNA7
    };
    // VAT is added when the setting is SI, the type is FP or NCFP, the VAT condition is 1 and the
    // line has a rate: 100 at 21 gives 121,00, and the total is worked out again as 2 x 121 =
    // 242,00. The line at 121 over a net 100 already differs from its net price and is left alone,
    // so VAT is not added twice. COLUMNA7 keeps the net price throughout.
    const Caso casos[] = {
        {"SI", "FP", "1", "100", "21", "121,00|242,00|100,00"},  {"si", "NCFP", " 1 ", "100", "21", "121,00|242,00|100,00"},
        {"SI", "FP", "1", "121", "21", "121,00|200,00|100,00"},  {"SI", "FP", "1", "100", "0", "100,00|200,00|100,00"},
        {"SI", "FP", "2", "100", "21", "100,00|200,00|100,00"},  {"NO", "FP", "1", "100", "21", "100,00|200,00|100,00"},
        {"SI", "FC", "1", "100", "21", "100,00|200,00|100,00"},  {"SI", "FP", "1", "100", "NULL", "100,00|200,00|100,00"},
    };
    for (const Caso& c : casos) {
        ajuste(q("RobaIvaProforma"), q(c.roba));
        // The UPDATE has no WHERE: the table was emptied just before, so it touches the one
        // voucher inserted here. The rate goes in without quotes so that NULL can be passed.
        ejecutar(q("DELETE FROM V_MV_Cpte; DELETE FROM V_MV_CPTEInsumos;") + cabecera(c.tc, "000100000042X") +
                 QStringLiteral("UPDATE V_MV_Cpte SET CONDICIONIVA = '%1';"
                                "INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
                                "IMPORTE, TOTAL, IMPORTE_S_IVA, ALICIVA) VALUES ('%2', '000100000042X', 1, 'A', 'a', 2, %3, 200, "
                                "100, %4);")
                     .arg(q(c.condicion), q(c.tc), q(c.importe), q(c.alicuota)));
        uno(q(c.tc), q("000100000042X"));
        EXPECT_EQ(filas(q("COLUMNA5,COLUMNA6,COLUMNA7"), q("PC-CAJA|ANA"), q("TIPO = 'IN'")), QStringList{q(c.esperado)})
            << c.roba << " " << c.tc << " " << c.condicion << " " << c.importe << " " << c.alicuota;
    }
}

TEST_F(AuxiliarComprobantesTest, LotsSerialsAndDispatchData)
{
    // Two separators are at work: ';' splits the case into item lines, while '|' stays inside one
    // line's text and separates several lots or serials of that line.
    struct Caso {
        const char* lotes;    // Nro_Lote of the lines, ';' between lines
        const char* series;
        const char* columna8;   // of each line, trimmed, ';' between
        const char* zz;         // SECCION of the ZZ row, or "-" when none
        const char* xx;         // SECCION of the XX rows, ';' between, or "-"
    };
    // Within a line, lots and serials pair up by position, and serial 0 means none: "L1|L2" with
    // "3|0" counts as L1 alone. Two lots with serials show without dispatch data. Unserialled lots
    // with dispatch data give one XX row per lot, not per line, so L1 twice gives one. In "A1  B2"
    // the skipped middle line leaves its blank, hence two. The serials S1|S2, text and not digits,
    // give neither a ZZ nor an XX row.
    const Caso casos[] = {
        {"L1", "5", "L1 /C9/Orig.CHINA", "L1", "-"},
        {"L1", "", "L1", "-", "L1 - C9 Orig.CHINA"},
        {"L1;L1", ";", "L1;L1", "-", "L1 - C9 Orig.CHINA"},
        {"L3", "5", "L3", "L3", "L3"},
        {"L4", "5", "L4", "L4", "-"},
        {"L1|L2", "3|0", "L1 /C9/Orig.CHINA", "L1", "-"},
        {"L1|L2", "3|4", "L1 L2", "L1 L2", "-"},
        {"A1;X;B2", "1;0;1", "A1;X;B2", "A1  B2", "-"},
        {"|", "", "|", "-", "-"},
        {"S", "S1|S2", "S", "-", "-"},
    };
    // L3 has a dispatch record with both fields NULL, so it appears in XX by its lot alone, even
    // with a serial. L4 has no record at all and gives no XX row.
    ejecutar(q("INSERT INTO stk_despachos (NROLOTE, CONTROLADOPOR, DESCRIPCION) VALUES (' L1 ', 'C9', 'CHINA');"
               "INSERT INTO stk_despachos (NROLOTE, CONTROLADOPOR, DESCRIPCION) VALUES ('L3', NULL, NULL);"));
    for (const Caso& c : casos) {
        QString sql = q("DELETE FROM V_MV_Cpte; DELETE FROM V_MV_CPTEInsumos;") + cabecera("FC", "000100000042A");
        const QStringList lotes = q(c.lotes).split(QLatin1Char(';'));
        const QStringList series = q(c.series).split(QLatin1Char(';'));
        for (int i = 0; i < lotes.size(); ++i) {
            // The line index is filled first and takes %1; the second call then fills %2 and %3 in
            // a single pass, so a lot that held a percent sign would not be expanded again. A line
            // without an entry in the list of serials gets an empty one.
            sql += QStringLiteral("INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, NRO_LOTE, "
                                  "NRO_SERIE) VALUES ('FC', '000100000042A', 1, 'A%1', 'a', '%2', '%3');")
                       .arg(i)
                       .arg(lotes[i], i < series.size() ? series[i] : QString());
        }
        ejecutar(sql);
        uno(q("FC"), q("000100000042A"));
        QStringList columna8;
        // The padding to 50 characters is removed so that the table of cases can hold the bare
        // text.
        for (const QString& f : filas(q("COLUMNA8"), q("PC-CAJA|ANA"), q("TIPO = 'IN'"))) { columna8 << f.trimmed(); }
        EXPECT_EQ(columna8.join(QLatin1Char(';')), q(c.columna8)) << c.lotes << " / " << c.series;
        const QStringList zz = filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO = 'ZZ'"));
        // "-" stands for no row at all, which keeps it distinct from a row whose SECCION is empty.
        EXPECT_EQ(zz.isEmpty() ? q("-") : zz.join(QLatin1Char(';')), q(c.zz)) << c.lotes << " / " << c.series;
        const QStringList xx = filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO = 'XX'"));
        EXPECT_EQ(xx.isEmpty() ? q("-") : xx.join(QLatin1Char(';')), q(c.xx)) << c.lotes << " / " << c.series;
    }
    // The serials of the last case, without their separators.
    EXPECT_EQ(filas(q("COLUMNA9"), q("PC-CAJA|ANA"), q("TIPO = 'IN'")), QStringList{q("S1S2")});
}

TEST_F(AuxiliarComprobantesTest, ItemsOfThePendingOrderNote)
{
    // The delivery note has no items of its own and points to the order note through TCORIGEN,
    // written in lower case. Of the three items of the order, A1 and A3 are in the pending table,
    // so A2 must not appear.
    ejecutar(cabecera("RM", "000100000042R") + cabecera("NP", "000100000007X") + q(R"(
UPDATE V_MV_Cpte SET TCORIGEN = 'np', COMPROBANTEORIGEN = '000100000007X' WHERE TC = 'RM';
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL,
  IMPORTE_S_IVA, NRO_LOTE, NRO_SERIE) VALUES ('NP', '000100000007X', 1, ' A1 ', 'Cal de D''Angelo', 'BL', 10, 5, 50, NULL, 'L|1', 'S|2');
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES ('NP', '000100000007X', 1, 'A2', 'b', 3);
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES ('NP', '000100000007X', 1, 'A3', 'c', 7.5);
INSERT INTO VT_V_MV_Insumos_NPPendiente (TC, IDCOMPROBANTE, IDARTICULO) VALUES ('NP', '000100000007X', ' A1 ');
INSERT INTO VT_V_MV_Insumos_NPPendiente (TC, IDCOMPROBANTE, IDARTICULO) VALUES ('NP', '000100000007X', 'A3');
)"));
    // The items of the order note are added just in a retail installation; the other two
    // conditions are checked at the end of this test.
    ajuste(q("RETAIL"), q("SI"));
    OpcionesComprobantes soloTarea;
    soloTarea.idTarea = q("T1");
    EXPECT_EQ(uno(q("RM"), q("000100000042R"), soloTarea).estado, EstadoDatos::Completos);
    // A run for one task writes the task band (the task has no rows) and the order note's items.
    EXPECT_EQ(tipos(), (QStringList{q("3"), q("M"), q("3"), q("3"), q("M"), q("3"), q("IN"), q("IN")}));
    EXPECT_EQ(filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO = 'M'")),
              (QStringList{q("Detalles de Tareas Realizadas"), q("Insumos - Materiales Utilizados - Productos (Sin Preparación)")}));
    // The rows carry the key of the delivery note, not of the order. The ordered quantity goes to
    // CANTIDAD_ORIGEN while COLUMNA4 shows 0. Lots and serials lose their '|' and the description
    // its quote. CANTIDAD_ORIGEN keeps a decimal point (7.5), unlike the printed columns, which
    // use a comma.
    EXPECT_EQ(filas(q("TC,IDCOMPROBANTE,COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8,COLUMNA9,CANTIDAD_ORIGEN"),
                    q("PC-CAJA|ANA"), q("TIPO = 'IN'")),
              (QStringList{q("RM  |000100000042R|A1|Cal de DAngelo|BL|0|5,00|50,00|0,00|L1|S2|10"),
                           q("RM  |000100000042R|A3|c||0|0,00|0,00|0,00|||7.5")}));

    ajuste(q("RETAIL"), q("NO"));
    // A whole run this time, without the task filter, so a header row is expected and no task
    // band: the note has no tasks.
    uno(q("RM"), q("000100000042R"));
    EXPECT_EQ(tipos(), (QStringList{q("")})) << "not a retail installation";
    ajuste(q("RETAIL"), q("SI"));
    // RETAIL is back at SI, so the type of the origin is the one thing that can stop the items
    // here.
    ejecutar(q("UPDATE V_MV_Cpte SET TCORIGEN = 'PR' WHERE TC = 'RM'"));
    uno(q("RM"), q("000100000042R"));
    EXPECT_EQ(tipos(), (QStringList{q("")})) << "the origin is no order note";
}

// ----------------------------------------------------------------------------------------------
// QR row
// ----------------------------------------------------------------------------------------------

class QRComprobanteTest : public AuxiliarComprobantesTest {
protected:
    // The base SetUp has to run first, since the inserts need its database. The tables cover each
    // choice the QR makes: two codes for FC A that differ by CREDITO, two rates on the voucher's
    // day and one on the next, and currency 3 with a name but with neither a code of the authority
    // nor a rate on that day.
    void SetUp() override
    {
        AuxiliarComprobantesTest::SetUp();
        ejecutar(q(kFactura) + q(R"(
INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC', '000100000042A', '74123456789012');
INSERT INTO TA_AFIP_COMPROBANTES (TC, LETRA, CREDITO, CODIGOAFIP) VALUES ('FC', 'A', 0, 1);
INSERT INTO TA_AFIP_COMPROBANTES (TC, LETRA, CREDITO, CODIGOAFIP) VALUES ('FC', 'A', 1, 201);
INSERT INTO TA_AFIP_DOCUMENTOS (DOCUMENTOTIPO, CODIGOAFIP) VALUES ('CUIT', 80);
INSERT INTO TA_AFIP_MONEDAS (MONEDA, CODIGOAFIP) VALUES ('1', 'PES');
INSERT INTO TA_AFIP_MONEDAS (MONEDA, CODIGOAFIP) VALUES ('2', 'DOL');
INSERT INTO ta_monedas (CODIGO, DESCRIPCION) VALUES ('2', 'Dólares');
INSERT INTO ta_monedas (CODIGO, DESCRIPCION) VALUES ('3', 'Euros');
INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES ('2025-03-10 09:00:00', 1050.5, NULL);
INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES ('2025-03-10 16:00:00', 1052.75, NULL);
INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES ('2025-03-11 09:00:00', 999, 1100);
)"));
        // Separators and a trailing blank are put in on purpose: the QR must carry the digits
        // alone, 30712345679.
        ajuste(q("CUIT"), q("30-71234567/9 "));
        // The authority's picture is read from the program folder. Without it, the runs of an
        // electronic voucher would log it as missing.
        escribirImagen(carpetaPrograma + q("/AFIP.PNG"));
    }
    // Reads from the station's picture row without naming a voucher, so it suits runs that leave
    // one row. The name is pasted into the SQL and must be a real column.
    QByteArray columna(const char* nombre)
    {
        return escalar(QStringLiteral("SELECT %1 FROM AUX_MV_CPTEQR WHERE USUARIO = 'PC-CAJA|ANA'").arg(q(nombre))).toByteArray();
    }
    // The payload expected for kFactura. Sales point 1 and number 42 are parts of the id 0001
    // 00000042 A, the document loses its dashes, and the amount is in cents padded with zeros:
    // 1234.50 becomes 000000000123450. Tests that change the voucher adjust a copy of these
    // values.
    ValoresQR esperado()
    {
        ValoresQR v;
        v.fecha = q("2025-03-10");
        v.cuit = q("30712345679");
        v.puntoVenta = 1;
        v.tipoComprobante = 1;
        v.numero = 42;
        v.importe = q("000000000123450");
        v.moneda = q("PES");
        v.tipoDocumento = 80;
        v.numeroDocumento = q("20123456786");
        v.codigoAutorizacion = q("74123456789012");
        return v;
    }
};

TEST_F(QRComprobanteTest, TheQrImageDecodesToThePayloadOfTheVoucher)
{
    const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
    EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
    // The picture is decoded and its text compared, so the test holds however the image is drawn,
    // whatever its size or margins.
    EXPECT_EQ(DecodificarQR(columna("QR_AFIP")), TextoQR(esperado()));
    QFile afip(carpetaPrograma + q("/AFIP.PNG"));
    // ASSERT and not EXPECT: with the file closed, readAll would give an empty array and the
    // comparison below would mean nothing.
    ASSERT_TRUE(afip.open(QIODevice::ReadOnly));
    EXPECT_EQ(columna("IMG_AFIP"), afip.readAll());
    // No logo setting is loaded in SetUp, so the logo is neither marked as shown nor stored.
    EXPECT_EQ(QString::fromUtf8(columna("MUESTRA_LOGO")), q("NO"));
    EXPECT_TRUE(escalar(q("SELECT LOGO_EMPRESA FROM AUX_MV_CPTEQR")).isNull());
}

TEST_F(QRComprobanteTest, CurrencyRateCreditInvoiceAndCodesOfTheQr)
{
    struct Caso {
        const char* moneda;
        int codigoAfip;
        const char* monedaQr;
        const char* cotizacion;
        int tipo;
        const char* estado;
    };
    // An empty currency and "0" count as pesos with rate 1. For currency 2 the last rate of the
    // voucher's day is used, 1052.75 at 16:00 and not 1050.5 at 09:00, written with six decimals
    // as 1052750000 behind padding zeros. Code 201 gives type 201, while 204 gives 1, the code of
    // FC A with CREDITO 0. Currency 3 has a rate on the 11th, but not on the voucher's day, so 1
    // is carried.
    const Caso casos[] = {
        {"1", 1, "PES", "1", 1, "Completos"},
        {"", 1, "PES", "1", 1, "Completos"},
        {"0", 201, "PES", "1", 201, "Completos"},
        {"2", 204, "DOL", "0000000001052750000", 1, "Completos"},
        {"3", 1, "DOL", "1", 1, "Parciales"},   // no code of the authority and no rate: both told
    };
    for (const Caso& c : casos) {
        // There is no WHERE because the fixture holds a single voucher; the CAE, items and notes
        // stay the same between cases.
        ejecutar(QStringLiteral("UPDATE V_MV_Cpte SET MONEDA = '%1', CODCPTEAFIP = %2").arg(q(c.moneda)).arg(c.codigoAfip));
        const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
        EXPECT_EQ(textoEstado(r.estado), q(c.estado)) << c.moneda << r.motivos.join(QLatin1Char('\n')).toStdString();
        ValoresQR v = esperado();
        v.moneda = q(c.monedaQr);
        v.cotizacion = q(c.cotizacion);
        v.tipoComprobante = c.tipo;
        EXPECT_EQ(DecodificarQR(columna("QR_AFIP")), TextoQR(v)) << c.moneda;
    }
    // Both gaps of currency 3 must reach the log, so the user can tell the lack of a rate from the
    // lack of a code. The log gathers the lines of all the cases, hence the search in the joined
    // text.
    EXPECT_TRUE(registro().join(QLatin1Char('\n')).contains(q("no hay cotización de la moneda 3 del 10/03/2025")));
    EXPECT_TRUE(registro().join(QLatin1Char('\n')).contains(q("la moneda 3 no tiene código de la AFIP (TA_AFIP_MONEDAS); el QR "
                                                              "la lleva como DOL.")));
}

TEST_F(QRComprobanteTest, ForeignCurrencyWithoutRateIsToldAndCarriesOne)
{
    // No rate is loaded for the 12th. The rate of the 11th, 999, must not be borrowed: the QR
    // carries 1 and the result says so.
    ejecutar(q("UPDATE V_MV_Cpte SET MONEDA = '2', FECHA = '2025-03-12 00:00:00'"));
    const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
    EXPECT_EQ(r.estado, EstadoDatos::Parciales);
    ASSERT_EQ(r.motivos.size(), 1);
    // The id is shown split as branch, number and letter: 000100000042A reads 0001-00000042 A.
    EXPECT_EQ(r.motivos[0], q("FC 0001-00000042 A: no hay cotización de la moneda 2 del 12/03/2025; el QR lleva 1."));
    EXPECT_TRUE(registro().last().contains(r.motivos[0]));
    // cotizacion is left at its default, which has to agree with the 1 that the message announces.
    ValoresQR v = esperado();
    v.fecha = q("2025-03-12");
    v.moneda = q("DOL");
    EXPECT_EQ(DecodificarQR(columna("QR_AFIP")), TextoQR(v));
}

TEST_F(QRComprobanteTest, LogoByTypeSettingAndFile)
{
    struct Caso {
        const char* ajuste;
        const char* izquierda;
        bool archivo;
        qint64 tamano;
        const char* muestra;
        const char* estado;
    };
    // The first setting decides whether the logo is shown, the second its place: IZ with SI and CE
    // otherwise. A logo file that does not exist leaves the run complete, whereas one of 5 MB is
    // refused and told as Parciales, since a picture that is there could not be used.
    const Caso casos[] = {
        {"SI", "SI", true, 0, "IZ", "Completos"},
        {"si ", "NO", true, 0, "CE", "Completos"},
        {"NO", "SI", true, 0, "NO", "Completos"},
        {"SI", "SI", false, 0, "NO", "Completos"},   // an optional picture: logged, not missed
        {"SI", "SI", true, 5 * 1024 * 1024, "NO", "Parciales"},
    };
    // The folder is given as a relative Windows path with a closing backslash; it has to resolve
    // under the program folder, where the logo is written below.
    ajuste(q("RutaImagenes"), q("imagenes\\"));
    const QString logo = carpetaPrograma + q("/imagenes/logo.jpg");
    for (const Caso& c : casos) {
        // Removed before each case, otherwise the case without a file would find the picture of
        // the one before it.
        QFile::remove(logo);
        if (c.archivo) { escribirImagen(logo, c.tamano); }
        ajuste(q("PrintLogo_FC_NC_ND"), q(c.ajuste));
        ajuste(q("FORMULARIOS_LOGO_IZQUIERDA"), q(c.izquierda));
        const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
        EXPECT_EQ(textoEstado(r.estado), q(c.estado)) << c.ajuste << " " << c.archivo << " " << c.tamano;
        EXPECT_EQ(QString::fromUtf8(columna("MUESTRA_LOGO")), q(c.muestra)) << c.ajuste << " " << c.archivo;
        QFile f(logo);
        const bool mostrado = q(c.muestra) != q("NO");
        // The file is opened just when the logo should be shown. In the other cases, also the one
        // where a file of 5 MB exists, the column must be empty.
        EXPECT_EQ(columna("LOGO_EMPRESA"), mostrado && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    EXPECT_EQ(contar(q("AUX_MV_CPTEQR")), 1) << "each run replaces the voucher's row";
}

TEST_F(QRComprobanteTest, AnElectronicVoucherWithoutTheAuthoritysPictureIsLoggedOnce)
{
    QFile::remove(carpetaPrograma + q("/AFIP.PNG"));
    // Two runs on purpose: the picture stays missing in both, and the count of log lines after the
    // loop shows that the second run did not repeat the warning.
    for (int corrida = 0; corrida < 2; ++corrida) {
        const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
        EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.motivos.isEmpty()) << r.motivos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(escalar(q("SELECT IMG_AFIP FROM AUX_MV_CPTEQR")).isNull());
    }
    EXPECT_EQ(registro().filter(q("AFIP.PNG")).size(), 1) << registro().join(QLatin1Char('\n')).toStdString();
    // Without CAE the picture is not missed.
    ejecutar(q("DELETE FROM V_MV_CPTE_ELECTRONICOS"));
    EXPECT_EQ(uno(q("FC"), q("000100000042A")).estado, EstadoDatos::Completos);
}

// ----------------------------------------------------------------------------------------------
// Selections, stations and bad input
// ----------------------------------------------------------------------------------------------

TEST_F(AuxiliarComprobantesTest, SelectionsByRangeListAndRowNumbers)
{
    ejecutar(cabecera("FC", "000100000041A") + cabecera("FC", "000100000042A") + cabecera("FC", "000100000043B") +
             cabecera("NC", "000100000042A") + q("UPDATE V_MV_Cpte SET IDCOMPLEMENTO = 2 WHERE IDCOMPROBANTE = '000100000043B';"));
    // Each voucher gives one header row with an empty TIPO and none of them has a footer, so these
    // rows list the vouchers printed, in order.
    auto vales = [&] { return filas(q("TC,IDCOMPROBANTE,IDCOMPLEMENTO"), q("PC-CAJA|ANA"), q("TIPO = ''")); };

    // Both ends are inclusive and compare the id together with its complement: from 42A complement
    // 0, which lets complement 1 in, up to 43B complement 2. Voucher 41A falls before the range.
    SeleccionComprobantes rango;
    rango.tc = q("FC");
    rango.desde = q("000100000042A");
    rango.complementoDesde = 0;
    rango.hasta = q("000100000043B");
    rango.complementoHasta = 2;
    // The note belongs to the first voucher of the range, so a header carried over to the next one
    // would show up in the second row.
    ejecutar(q("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES ('FC', "
               "'000100000042A', 1, 'EN', 'Solo la 42')"));
    GeneraAuxiliarComprobantes(rango);
    EXPECT_EQ(vales(), (QStringList{q("FC  |000100000042A|1"), q("FC  |000100000043B|2")}));
    // Each voucher's values are its own: the second one does not inherit the first one's header.
    EXPECT_EQ(filas(q("ENCABEZADO,IMPORTEENLETRAS"), q("PC-CAJA|ANA"), q("TIPO = ''")),
              (QStringList{q("Solo la 42| cien Pesos con 00/100"), q(".| cien Pesos con 00/100")}));

    // A type with no bounds selects all its vouchers; the NC stays out although it shares its
    // number with an FC.
    SeleccionComprobantes todos;
    todos.tc = q("FC");
    GeneraAuxiliarComprobantes(todos);
    EXPECT_EQ(vales().size(), 3);

    SeleccionComprobantes lista;
    lista.tc = q("NC");
    // The same id exists as FC and as NC, so the result shows that a list of ids is still limited
    // by its type.
    lista.idsComprobante = QStringList{q("000100000042A")};
    GeneraAuxiliarComprobantes(lista);
    EXPECT_EQ(vales(), QStringList{q("NC  |000100000042A|1")});

    // Row numbers of vouchers of several types: each keeps its own type.
    const qint64 id41 = escalar(q("SELECT ID FROM V_MV_Cpte WHERE IDCOMPROBANTE = '000100000041A'")).toLongLong();
    const qint64 idNc = escalar(q("SELECT ID FROM V_MV_Cpte WHERE TC = 'NC'")).toLongLong();
    SeleccionComprobantes porFila;
    porFila.tc = q("Todo");
    porFila.ids = {id41, idNc, 9999};
    const ResultadoDatos r = GeneraAuxiliarComprobantes(porFila);
    EXPECT_EQ(vales(), (QStringList{q("FC  |000100000041A|1"), q("NC  |000100000042A|1")}));
    EXPECT_EQ(r.estado, EstadoDatos::Parciales);
    EXPECT_EQ(r.motivos, QStringList{q("1 de los 3 comprobantes pedidos no existen.")});
    EXPECT_EQ(contar(q("AUX_MV_CPTEQR")), 2);

    // A list of another type finds nothing of it.
    porFila.tc = q("FC");
    // The same three numbers with type FC leave out the NC row and the unknown one, so one voucher
    // remains.
    EXPECT_EQ(GeneraAuxiliarComprobantes(porFila).comprobantes, 1);
}

TEST_F(AuxiliarComprobantesTest, StationsKeepApartAndRunsReplaceOrKeepTheirRows)
{
    ejecutar(cabecera("FC", "000100000042A") + cabecera("FC", "000100000043A"));
    // The session's station is the key the rows are stored under, so changing it between runs
    // plays the part of a second machine.
    startup::sesion().Estacion = q("PC-VENTAS|LUIS");
    uno(q("FC"), q("000100000042A"));
    startup::sesion().Estacion = q("PC-CAJA|ANA");
    uno(q("FC"), q("000100000042A"));
    OpcionesComprobantes conservar;
    // With conservarFilas the second voucher is added to the rows already there, which lets
    // several runs make up one print.
    conservar.conservarFilas = true;
    uno(q("FC"), q("000100000043A"), conservar);
    EXPECT_EQ(filas(q("IDCOMPROBANTE")), (QStringList{q("000100000042A"), q("000100000043A")}));
    EXPECT_EQ(filas(q("IDCOMPROBANTE"), q("PC-VENTAS|LUIS")), QStringList{q("000100000042A")});
    EXPECT_EQ(contar(q("AUX_MV_CPTEQR"), q("USUARIO = 'PC-CAJA|ANA'")), 2);
    // A plain run clears the station's earlier rows and pictures, both vouchers included, while
    // those of PC-VENTAS stay as they were.
    uno(q("FC"), q("000100000043A"));
    EXPECT_EQ(filas(q("IDCOMPROBANTE")), QStringList{q("000100000043A")});
    EXPECT_EQ(contar(q("AUX_MV_CPTEQR"), q("USUARIO = 'PC-CAJA|ANA'")), 1);
    EXPECT_EQ(contar(q("AUX_MV_CPTEQR"), q("USUARIO = 'PC-VENTAS|LUIS'")), 1);

    // A machine and user of more than 50 characters: the rows carry the first 50.
    startup::sesion().Estacion = startup::ArmarEstacion(QString(40, QLatin1Char('m')), QString(20, QLatin1Char('u')));
    // The two names alone make 60 characters, so the station must have been cut. The read below
    // looks for exactly this text, so rows stored under any other length would not be found.
    ASSERT_EQ(startup::sesion().Estacion.size(), 50);
    uno(q("FC"), q("000100000042A"));
    EXPECT_EQ(filas(q("IDCOMPROBANTE"), startup::sesion().Estacion), QStringList{q("000100000042A")});
}

TEST_F(AuxiliarComprobantesTest, BadInputIsAClearStatusAndALogLine)
{
    ejecutar(cabecera("FC", "000100000042A"));
    // A row of another station is written first, as a witness: each failed run below must leave it
    // in place.
    startup::sesion().Estacion = q("PC-VENTAS|LUIS");
    uno(q("FC"), q("000100000042A"));
    startup::sesion().Estacion = q("PC-CAJA|ANA");

    struct Caso {
        SeleccionComprobantes seleccion;
        const char* motivo;
    };
    // A start without an end asks for one voucher, so the reason names that voucher; the selection
    // by type alone below gets the wording for an empty selection.
    SeleccionComprobantes noExiste;
    noExiste.tc = q("FC");
    noExiste.desde = q("000100000099A");
    SeleccionComprobantes vacia;
    vacia.tc = q("ND");
    // The id is checked for its form and quoted back in the reason. The count of vouchers after
    // the loop shows that its text was not run as SQL.
    SeleccionComprobantes malId;
    malId.tc = q("FC");
    malId.idsComprobante = {q("0001-42'; DROP TABLE V_MV_Cpte; --")};
    SeleccionComprobantes sinTipo;
    sinTipo.desde = q("000100000042A");
    SeleccionComprobantes todoRango;
    todoRango.tc = q("Todo");
    const Caso casos[] = {
        {noExiste, "El comprobante FC 0001-00000099 A no existe."},
        {vacia, "La selección de ND no tiene comprobantes."},
        {malId, "\"0001-42'; DROP TABLE V_MV_Cpte; --\" no es un comprobante: se esperan sucursal (4 dígitos), número (8 dígitos) y letra."},
        {sinTipo, "No se indicó el tipo de comprobante."},
        {todoRango, "\"Todo\" solo sirve con números de fila: un rango necesita su tipo."},
    };
    for (const Caso& c : casos) {
        const ResultadoDatos r = GeneraAuxiliarComprobantes(c.seleccion);
        EXPECT_EQ(r.estado, EstadoDatos::Fallidos) << c.motivo;
        EXPECT_EQ(r.motivos, QStringList{q(c.motivo)});
        // The reason must be the last thing logged, so what the caller gets and what the log keeps
        // are the same sentence.
        EXPECT_TRUE(registro().last().endsWith(q(c.motivo))) << registro().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(filas(q("TIPO"), q("PC-VENTAS|LUIS")).size(), 1) << "the other station's rows stay";
    }
    EXPECT_EQ(contar(q("V_MV_Cpte")), 1);

    // The voucher the mail prints: one voucher, told as such.
    const ResultadoDatos r = DatosComprobante(q("FC"), q("000100000099A"));
    EXPECT_EQ(r.estado, EstadoDatos::Fallidos);
    EXPECT_EQ(r.motivos, QStringList{q("El comprobante FC 0001-00000099 A no existe.")});
}

TEST_F(AuxiliarComprobantesTest, NullInEveryOptionalColumnAndQuotesAndBracesInEveryText)
{
    // Two items on purpose: one with nothing but its key, and one with quotes and braces in each
    // text, which would upset SQL built by hand or a later RTF step.
    ejecutar(q(R"(
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('FC', '000100000042A', 1);
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS) VALUES ('FC', '000100000042A', 1, 'EN');
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS) VALUES ('FC', '000100000042A', 1, 'OC');
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES ('FC', '000100000042A', 1, 'PP',
  '{\rtf1 ''}');
INSERT INTO V_MV_CPTETareas (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('FC', '000100000042A', 1);
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('FC', '000100000042A', 1);
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, NRO_LOTE, NRO_SERIE, IDUNIDAD)
  VALUES ('FC', '000100000042A', 1, '''{x}''', '''{y}''', '''{L}''', '''{S}''', '''');
)"));
    const ResultadoDatos r = uno(q("FC"), q("000100000042A"));
    EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
    // A row whose columns are NULL still counts as a task, an item or a concept, so the three
    // bands are printed.
    EXPECT_EQ(tipos(), (QStringList{q(""), q("3"), q("M"), q("3"), q("TA"), q("3"), q("M"), q("3"), q("IN"), q("IN"), q("3"),
                                    q("M"), q("3"), q("OC"), q("")}));
    // NULL prices print as 0,00, but the ordered quantity and the VAT rate in COLUMNA17 stay NULL.
    // The article code keeps its quotes, while the description loses them.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,CANTIDAD_ORIGEN,COLUMNA17"), q("PC-CAJA|ANA"),
                    q("TIPO = 'IN'")),
              (QStringList{q("|||0,00|0,00|0,00|<null>|<null>"), q("'{x}'|{y}||0,00|0,00|0,00|<null>|<null>")}));
    EXPECT_EQ(filas(q("COLUMNA3,COLUMNA8,COLUMNA9"), q("PC-CAJA|ANA"), q("TIPO = 'IN' AND COLUMNA1 <> ''")),
              QStringList{q("'|") + cincuenta(q("'{L}'")) + q("|'{S}'")});
    // The second item has a lot and a serial made of text, not digits, and no dispatch record; it
    // gives neither of the two lot rows.
    EXPECT_TRUE(filas(q("SECCION"), q("PC-CAJA|ANA"), q("TIPO IN ('ZZ', 'XX')")).isEmpty()) << "no serial, no lot list";
    // A footer that looks like the start of an RTF text passes through as it is, neither escaped
    // nor completed.
    EXPECT_EQ(filas(q("PIEDEPAGINA"), q("PC-CAJA|ANA"), q("TIPO = '' AND PIEDEPAGINA IS NOT NULL")), QStringList{q("{\\rtf1 '}")});
    // The header is empty here and not ".", because an EN note exists even though its text is
    // NULL; the dot is for vouchers without such a note.
    EXPECT_EQ(distintos(filas(q("ENCABEZADO,IMPORTEENLETRAS"))), QStringList{q("| cero Pesos con 00/100")});
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA4,COLUMNA5"), q("PC-CAJA|ANA"), q("TIPO = 'TA'")), QStringList{q("||00:00|0,00")});
}

TEST_F(AuxiliarComprobantesTest, AnItemRowThatFailsIsToldOnceAndTheOthersAreWritten)
{
    ejecutar(cabecera("FC", "000100000042A") + q(R"(
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) VALUES ('FC', '000100000042A', 1, 'A1', 'a');
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) VALUES ('FC', '000100000042A', 1, 'FALLA', 'b');
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) VALUES ('FC', '000100000042A', 1, 'A3', 'c');
)"));
    // The trigger rejects one article by its code, so the insert fails in the database itself. In
    // SQLite, ABORT undoes the failing statement and leaves the transaction open, so the rows
    // before and after it can still be kept.
    ado().ExecuteNative(q("CREATE TRIGGER rechazo BEFORE INSERT ON AUX_MV_CPTE WHEN new.COLUMNA1 = 'FALLA' "
                          "BEGIN SELECT RAISE(ABORT, 'fila rechazada por la prueba'); END;"));
    // The result has to be the same in both modes; what changes is whether somebody is there to be
    // shown the message.
    for (const Atencion atencion : {Atencion::Desatendida, Atencion::Interactiva}) {
        // The message service is shared by the whole process, so what earlier runs showed has to
        // be cleared before counting.
        dialogs::MessageService::instance().clearShown();
        OpcionesComprobantes o;
        o.atencion = atencion;
        const ResultadoDatos r = uno(q("FC"), q("000100000042A"), o);
        EXPECT_EQ(r.estado, EstadoDatos::Parciales);
        ASSERT_EQ(r.motivos.size(), 1);
        // The reason names the voucher and the article, then the database's own text, so that the
        // row can be found from the log.
        EXPECT_TRUE(r.motivos[0].startsWith(q("FC 0001-00000042 A: no se pudo escribir el insumo FALLA: "))) << r.motivos[0].toStdString();
        EXPECT_TRUE(r.motivos[0].contains(q("fila rechazada por la prueba")));
        // A3 comes after the rejected row, so its presence shows that the loop went on after the
        // failure.
        EXPECT_EQ(filas(q("COLUMNA1"), q("PC-CAJA|ANA"), q("TIPO = 'IN'")), (QStringList{q("A1"), q("A3")}));
        const auto& mostrados = dialogs::MessageService::instance().shown();
        if (atencion == Atencion::Desatendida) {
            EXPECT_TRUE(mostrados.isEmpty());
        } else {
            ASSERT_EQ(mostrados.size(), 1);
            EXPECT_TRUE(mostrados[0].text.contains(q("fila rechazada por la prueba")));
            EXPECT_EQ(suite::Conexion().ConexionAdo().TransactionLevel(), 0) << "no transaction outlives the run";
        }
    }
}

} // namespace
