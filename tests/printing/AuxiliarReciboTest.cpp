// The receipt print data on small fixtures: how the applications and the entry lines pair up
// in rows, the payment media and their details, blank rows and copies, the formulas, and bad
// input.

#include "printing/AuxiliarRecibo.h"

#include "PruebaImpresion.h"

#include "platform/base/Regional.h"
#include "startup/Sesion.h"

using namespace printing;

namespace {

// Decodes literals as UTF-8, so that texts with accents such as "Banco Nación" or "Nº Cuotas"
// compare equal, character by character, to the QString values read back.
QString q(const char* s) { return QString::fromUtf8(s); }

// Data for every test of the fixture. RETSUSS and RETOTRA share the medium RO, and the setting
// CTA_RET_OTRA_RETSUSS marks the first one as SUSS. PROV has a payment medium, EF, so its line
// would print as a payment if it were not passed over. The withholdings and the discount in the CB
// head are all different (100, 11, 12, 13, 14), so a swapped column shows up in the formulas. Only
// invoice 000100000001A has a balance, and its 250.255 also needs rounding.
const char* const kCuentas = R"(
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('CAJA', ' Caja ', 'EF', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('CHEQ', 'Valores', 'CH', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('BANCO', 'Banco Nación', 'DB', 'BC');
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('BANCOCH', 'Banco Macro', 'CH', 'BC');
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('VISA', 'Visa', 'tj', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('RETIVA', 'Ret IVA', 'RI', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('RETGAN', 'Ret Gan', 'RG', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('RETIB', 'Ret IB', 'RB', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('RETSUSS', 'Ret SUSS', 'RO', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('RETOTRA', 'Ret otra', 'RO', NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('DESC', 'Descuentos', NULL, NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('CLI', 'Cliente', NULL, NULL);
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TIPOVISTA) VALUES ('PROV', 'Proveedor', 'EF', NULL);
INSERT INTO TA_CUENTASIVA (CB_DESCUENTO, PG_DESCUENTO) VALUES ('DESC', 'DESC');
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('X', 'CTA_RET_OTRA_RETSUSS', 'su');
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('7', 'Banco de Galicia');
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES ('FC', '000100000001A', 1, '2025-03-01 00:00:00', 'CLI', 1000);
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES ('FC', '000100000002A', 1, '2025-03-02 00:00:00', 'CLI', 1234.5);
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES ('FC', '000100000003A', 1, '2025-03-03 00:00:00', 'CLI', 300);
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE, RETGAN_IMPORTE, RETIVA_IMPORTE, RETIBR_IMPORTE,
  IMPDESCUENTO1, RETSUSS_IMPORTE) VALUES ('CB', '000100000010X', 1, '2025-03-20 00:00:00', 'CLI', 0, 100, 11, 12, 13, 14);
INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, SALDO) VALUES ('FC', '0001', '00000001', 'A', 'CLI', 250.255);
)";

// Tests describe a receipt with aplicacion (what it pays) and linea (how it is paid), run it with
// correr, and read the result through lados, filas and formula. The helpers share recibo and
// formulas: aplicacion and linea write under the identity that recibo has at that moment, so a
// test that changes the receipt must do so before adding rows. The formulas stay from one run to
// the next, and a new run replaces their values while leaving the first element alone.
class AuxiliarReciboTest : public PruebaImpresion {
protected:
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        ejecutar(q(kCuentas));
    }
    // Adds one application. tc and id name the voucher that applies the amount and idOrigen the
    // voucher that receives it, while the two PRINT columns tie the row to recibo. With the
    // defaults both point to the same receipt; a credit note used as payment passes its own tc and
    // id and still prints on the receipt. Ids split as 4 + 8 + letter: "000100000010X" gives 0001,
    // 00000010 and X.
    void aplicacion(const char* idOrigen, const char* importe, const char* tcOrigen = "FC", const char* cuenta = "CLI",
                    const char* tc = "CB", const char* id = "000100000010X")
    {
        const QString o = q(idOrigen);
        const QString v = q(id);
        // The first arg call fills %1 to %9 and the second the markers left, %10 to %12. The
        // amount goes in without quotes, as SQL text, so NULL or a decimal with a point would do
        // as well.
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                                "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('%1', '%2', '%3', '%4', "
                                "'%5', '%6', '%7', '%8', '%9', %10, '%11', '%12')")
                     .arg(q(cuenta), q(tc), v.left(4), v.mid(4, 8), v.mid(12), q(tcOrigen), o.left(4), o.mid(4, 8), o.mid(12))
                     .arg(q(importe), recibo.tc, recibo.idComprobante));
    }
    // A line of the receipt's entry; columnas and valores name further columns.
    void linea(const char* cuenta, const char* importe, const QString& columnas = {}, const QString& valores = {})
    {
        const QString id = recibo.idComprobante;
        // The quotes belong to the value and not to the statement, so a null account becomes a
        // real SQL NULL instead of the text 'NULL'.
        const QString c = cuenta ? QStringLiteral("'%1'").arg(q(cuenta)) : q("NULL");
        // The number needs its own arg call between the two groups of strings. The calls fill the
        // lowest markers first, so their order must follow the numbering: %1 to %5, then %6, then
        // %7 to %9.
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, IMPORTE%1) VALUES "
                                "('%2', '%3', '%4', '%5', %6, '2025-03-20 00:00:00', %7, %8%9)")
                     .arg(columnas.isEmpty() ? QString() : q(", ") + columnas, recibo.tc, id.left(4), id.mid(4, 8), id.mid(12))
                     .arg(++m_secuencia)
                     .arg(c, q(importe), valores.isEmpty() ? QString() : q(", ") + valores));
    }
    // Passes the copies and items set in recibo straight on, so the settings
    // CobranzasCopiasPorPagina and CobranzasItems, which DatosRecibo honours, play no part here.
    ResultadoDatos correr() { return GeneraAuxiliarRecibo_PagoCobranza(recibo, formulas); }
    // Left and right side of each row of the first copy: COLUMNA2 (or "-") and COLUMNA4 (or "-").
    QStringList lados()
    {
        QStringList r;
        // filas joins the columns with a bar and writes "<null>" for NULL. An empty or blank
        // COLUMNA4 is therefore not shown as "-", which stands for NULL alone.
        for (const QString& f : filas(q("COLUMNA2,COLUMNA4"), q("PC-CAJA|ANA"), q("TIPO = '1'"))) {
            const QStringList p = f.split(QLatin1Char('|'));
            r << (p[0] == q("<null>") ? q("-") : q("A")) + QLatin1Char('|') + (p[1] == q("<null>") ? q("-") : p[1]);
        }
        return r;
    }
    // Takes the value out of an entry of the form name = 'value' by cutting the name plus the four
    // characters of " = '" and then the closing quote. Quotes inside the value stay doubled. A
    // missing formula gives "<ninguna>", which cannot be mistaken for an empty value.
    QString formula(const char* nombre) const
    {
        for (const QString& f : formulas) {
            if (f.startsWith(q(nombre) + q(" = '"))) { return f.mid(int(qstrlen(nombre)) + 4).chopped(1); }
        }
        return q("<ninguna>");
    }

    // A customer receipt without account. As it stands, nothing pads the page with blank rows or
    // repeats it; the tests about payments to suppliers and about copies change it first.
    PedidoRecibo recibo{q("CB"), q("000100000010X"), QString(), 1, -1, Atencion::Desatendida};
    // One empty element comes first because a run keeps whatever is at index 0 and puts its own
    // formulas from index 1 on.
    QStringList formulas{QString("")};
    // Last SECUENCIA given out by linea. Tests that empty MV_ASIENTOS set it back to 0, so the
    // next line is number 1 again.
    int m_secuencia = 0;
};

// The number of rows follows the longer of the two lists, and the shorter one runs out into NULL
// columns. The place of the customer's line matters: at the head of the entry it takes no row, but
// after the payments it leaves an empty one.
TEST_F(AuxiliarReciboTest, TheLongerListLeadsTheRows)
{
    struct Caso {
        int aplicaciones;
        std::vector<const char*> lineas;
        QStringList esperado;
    };
    // With one application, CLI, CAJA, CHEQ, VISA makes three rows, while CAJA, CHEQ, VISA, CLI
    // makes four, the last "-|-". A withholding such as RETGAN also leaves its row empty on the
    // right, since its amount goes to a formula. The last two cases have one list empty.
    const std::vector<Caso> casos = {
        {3, {"CAJA", "CHEQ", "CLI"}, {q("A|Caja"), q("A|Valores"), q("A|-")}},
        {1, {"CLI", "CAJA", "CHEQ", "VISA"}, {q("A|Caja"), q("-|Valores"), q("-|Visa(Propio)")}},
        {1, {"CAJA", "CHEQ", "VISA", "CLI"}, {q("A|Caja"), q("-|Valores"), q("-|Visa(Propio)"), q("-|-")}},
        {1, {"CAJA", "RETGAN", "CLI"}, {q("A|Caja"), q("-|-"), q("-|-")}},
        {1, {"CLI", "CAJA", "CHEQ"}, {q("A|Caja"), q("-|Valores")}},
        {0, {"CAJA"}, {q("-|Caja")}},
        {2, {}, {q("A|-"), q("A|-")}},
    };
    for (const Caso& c : casos) {
        // The cases share one database, so both lists start empty each time and the sequence
        // restarts with them.
        ejecutar(q("DELETE FROM MV_APLICACION; DELETE FROM MV_ASIENTOS;"));
        m_secuencia = 0;
        // Three invoices are all there is to apply to, so a case can ask for three applications at
        // most.
        const char* const origenes[] = {"000100000001A", "000100000002A", "000100000003A"};
        for (int i = 0; i < c.aplicaciones; ++i) { aplicacion(origenes[i], "100"); }
        for (const char* l : c.lineas) { linea(l, "100"); }
        const ResultadoDatos r = correr();
        EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lados(), c.esperado) << c.aplicaciones << " applications, " << c.lineas.size() << " lines";
    }
}

// One line for each kind of account. Accounts with a payment medium print in a row and add to the
// payment total; withholdings, the discount and the line without account add to their own totals
// and leave the right side of their rows empty.
TEST_F(AuxiliarReciboTest, EveryLineGoesToItsMediumOrTotal)
{
    aplicacion("000100000001A", "1000");
    // A Detalle of blanks does not count as text, so the concept comes from the next line. The
    // doubled quote there is SQL for one apostrophe, and the blank at its end is trimmed.
    linea("CLI", "1000", q("DETALLE"), q("'   '"));
    linea("CAJA", "100", q("DETALLE"), q("'Cobro de D''Angelo '"));
    linea("CHEQ", "200", q("DETALLE"), q("'otro'"));
    linea("BANCO", "300");
    linea("VISA", "400");
    linea("RETIVA", "10");
    linea("RETGAN", "20");
    linea("RETIB", "30");
    linea("RETSUSS", "40");
    linea("RETOTRA", "50");
    linea("DESC", "60");
    linea(nullptr, "70");
    linea("BANCOCH", "5");
    const ResultadoDatos r = correr();
    EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
    // Twelve rows for thirteen lines, since the customer's line at the head takes none. VISA shows
    // "(Propio)" without any mark on its line, whereas CHEQ needs CHPROPIO for it.
    EXPECT_EQ(lados(), (QStringList{q("A|Caja"), q("-|Valores"), q("-|Banco Nación"), q("-|Visa(Propio)"), q("-|-"), q("-|-"),
                                    q("-|-"), q("-|-"), q("-|-"), q("-|-"), q("-|-"), q("-|Banco Macro")}));
    // 100 + 200 + 300 + 400 + 5: cash, cheque, bank, card and the cheque account with the bank
    // view.
    EXPECT_EQ(formula("Prm_ImporteMP"), q("1005,00"));
    EXPECT_EQ(formula("Prm_RetGanancias"), q("20,00"));
    // 10 from RETIVA, 50 from RETOTRA and 70 from the line without account.
    EXPECT_EQ(formula("Prm_RetIVA"), q("130,00")) << "IVA plus the other withholdings, the line without account among them";
    EXPECT_EQ(formula("Prm_RetIBrtos"), q("30,00"));
    EXPECT_EQ(formula("Prm_RetSUSS"), q("40,00"));
    EXPECT_EQ(formula("Prm_DescuentosOtorgados"), q("60,00"));
    EXPECT_EQ(formula("Prm_Concepto"), q("Cobro de D''Angelo")) << "the first Detalle with text, escaped for the formula";
    // Spells out the 1005 of the payment media, not the 1000 applied.
    EXPECT_EQ(formula("Prm_ImporteEnLetras"), q("Mil Cinco Pesos Con 00/100"));
    EXPECT_EQ(formula("Prm_ImporteCpte"), q("1000,00"));
    EXPECT_EQ(formula("Prm_ImporteAplicado"), q("1000.00"));
    // 250.255 rounded to two decimals.
    EXPECT_EQ(formula("Prm_ImporteSaldo"), q("250,26"));
    // The element that was already there plus eleven formulas, with their order pinned at both
    // ends below.
    EXPECT_EQ(formulas.size(), 12);
    EXPECT_EQ(formulas[0], QString());
    EXPECT_EQ(formulas[1], q("Prm_ImporteCpte = '1000,00'"));
    EXPECT_EQ(formulas[11], q("Prm_Concepto = 'Cobro de D''Angelo'"));
    // The first row carries both sides: the invoice with its date, amounts and balance, and the
    // 100,00 of the cash line in COLUMNA8.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA9,COLUMNA11,COLUMNA8,COLUMNA10"), q("PC-CAJA|ANA"), q("TIPO = '1'")).first(),
              q("01/03/2025|FC-000100000001A|1000,00|1000,00|250,26|100,00|   1"));
}

// How one payment line fills the detail columns for a cheque, a bank account and a card, and which
// parts stay empty when the line lacks the data.
TEST_F(AuxiliarReciboTest, ChequeCardAndBankDetails)
{
    struct Caso {
        const char* incluirCuit;
        const char* cuenta;
        const char* columnas;
        const char* valores;
        const char* esperado;   // COLUMNA4|COLUMNA5|COLUMNA6|COLUMNA7|COLUMNA8
    };
    // Numbers of cheques, transfers and coupons print in capitals. The setting is read without
    // regard to case, and ' 30-123/45 ' loses blanks, dash and slash to print as (3012345); a
    // blank one prints no parentheses. Bank 99 is not in the table and gives "99-", while no bank
    // at all gives "-". A card without member leaves COLUMNA6 NULL, but its instalment label
    // prints even without a number.
    const Caso casos[] = {
        {"SI", "CHEQ", "NROCOMPROBANTEBANCARIO, TJ_OBSERVACIONES, IDBANCO", "'ch-1', '   ', '7'", "Valores|CH-1|7-Banco de Galicia||1234,50"},
        {"NO", "CHEQ", "NROCOMPROBANTEBANCARIO, TJ_OBSERVACIONES, IDBANCO", "'ch-1', '30-123/45', '99'", "Valores|CH-1|99-||1234,50"},
        {"si", "CHEQ", "NROCOMPROBANTEBANCARIO, TJ_OBSERVACIONES, VENCIMIENTO", "'ch-1', ' 30-123/45 ', '2025-04-20 00:00:00'",
         "Valores|CH-1 (3012345)|-|20/04/2025|1234,50"},
        {"SI", "CHEQ", "CHPROPIO", "1", "Valores(Propio)||-||1234,50"},
        {"SI", "BANCO", "NROCOMPROBANTEBANCARIO, IDBANCO", "'trf-9', '7'", "Banco Nación|TRF-9|7-Banco de Galicia||1234,50"},
        {"SI", "VISA", "TJ_NROCUPON, TJ_NROSOCIO, TJ_CUOTAS", "'cup-1', 'A1', 3", "Visa(Propio)|CUP-1|Socio: A1| Nº Cuotas 3|1234,50"},
        {"SI", "VISA", "TJ_NROCUPON", "NULL", "Visa(Propio)||<null>| Nº Cuotas |1234,50"},
    };
    // The payment amounts show two decimals whatever the configuration says.
    startup::sesion().CantidadDecimales = q("4");
    // Without applications and with a single line each run makes exactly one row, so the whole
    // result can be compared.
    for (const Caso& c : casos) {
        ejecutar(q("DELETE FROM MV_ASIENTOS;"));
        ajuste(q("IncluirCuitLibrador"), q(c.incluirCuit));
        m_secuencia = 0;
        linea(c.cuenta, "1234.5", q(c.columnas), q(c.valores));
        correr();
        // COLUMNA10 holds the same padded 1 in every case, so it is added here instead of in the
        // table.
        EXPECT_EQ(filas(q("COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA7,COLUMNA8,COLUMNA10"), q("PC-CAJA|ANA"), q("TIPO = '1'")),
                  QStringList{q(c.esperado) + q("|   1")})
            << c.cuenta << " " << c.valores;
    }
    ejecutar(q("DELETE FROM MV_ASIENTOS;"));
    m_secuencia = 0;
    // A half is rounded away from zero in the column, -20.125 to -20,13. The formula follows the
    // four decimals set above and so keeps the amount whole.
    linea("CAJA", "-20.125");
    correr();
    EXPECT_EQ(filas(q("COLUMNA8"), q("PC-CAJA|ANA"), q("TIPO = '1'")), QStringList{q("-20,13")});
    EXPECT_EQ(formula("Prm_ImporteMP"), q("-20,1250"));
}

// Three applications against four payment lines give four real rows, the base for every count
// below.
TEST_F(AuxiliarReciboTest, BlankRowsAndCopiesOfThePage)
{
    aplicacion("000100000001A", "10");
    aplicacion("000100000002A", "10");
    aplicacion("000100000003A", "10");
    linea("CAJA", "30");
    linea("CHEQ", "1");
    linea("VISA", "1");
    linea("BANCO", "1");
    struct Caso {
        int items;
        int copias;
        int filasPorCopia;
        int copiasHechas;
    };
    // Rows per copy are the larger of items and the four real rows, so 3 items cut nothing off and
    // 15 add eleven blank rows. Zero copies still print one. The first case leaves 45 rows, which
    // the second must replace with 4.
    const Caso casos[] = {{15, 3, 15, 3}, {-1, 1, 4, 1}, {0, 0, 4, 1}, {3, 2, 4, 2}, {4, 1, 4, 1}};
    for (const Caso& c : casos) {
        recibo.cantidadItems = c.items;
        recibo.copiasPorPagina = c.copias;
        const ResultadoDatos r = correr();
        EXPECT_EQ(r.filas, long(c.filasPorCopia) * c.copiasHechas) << c.items << " " << c.copias;
        // Goes up to three copies in each case, so that rows left over from an earlier run with
        // more copies would be found.
        for (int copia = 1; copia <= 3; ++copia) {
            EXPECT_EQ(filas(q("TIPO"), q("PC-CAJA|ANA"), QStringLiteral("TIPO = '%1'").arg(copia)).size(),
                      copia <= c.copiasHechas ? c.filasPorCopia : 0)
                << c.items << " " << c.copias << " copy " << copia;
        }
        // Copies repeat the first copy's rows, blank rows included, in its order.
        EXPECT_EQ(filas(q("COLUMNA2,COLUMNA4,COLUMNA8"), q("PC-CAJA|ANA"), q("TIPO = '") + QString::number(c.copiasHechas) + q("'")),
                  filas(q("COLUMNA2,COLUMNA4,COLUMNA8"), q("PC-CAJA|ANA"), q("TIPO = '1'")));
    }
    recibo.cantidadItems = 6;
    recibo.copiasPorPagina = 1;
    correr();
    // Skips the four real rows. The two added ones carry the receipt's key with complement 0, NULL
    // on the left and two blanks, not NULL, in COLUMNA4.
    EXPECT_EQ(filas(q("TC,IDCOMPROBANTE,IDCOMPLEMENTO,COLUMNA2,COLUMNA4"), q("PC-CAJA|ANA"), q("TIPO = '1'")).mid(4),
              (QStringList{q("CB|000100000010X|0|<null>|  "), q("CB|000100000010X|0|<null>|  ")}));
}

// Where each total comes from, with and without entry lines, and how it is written under another
// locale.
TEST_F(AuxiliarReciboTest, FormulasOfTheTotals)
{
    aplicacion("000100000002A", "1234.5");
    const ResultadoDatos r = correr();
    EXPECT_EQ(r.estado, EstadoDatos::Completos);
    // Without entry lines the withholdings come from the voucher head.
    EXPECT_EQ(formulas, (QStringList{QString(), q("Prm_ImporteCpte = '1234,50'"), q("Prm_ImporteAplicado = '1234.50'"),
                                     q("Prm_ImporteSaldo = '0,00'"), q("Prm_ImporteEnLetras = 'Cero Pesos Con 00/100'"),
                                     q("Prm_ImporteMP = '0,00'"), q("Prm_RetGanancias = '100,00'"), q("Prm_RetIVA = '11,00'"),
                                     q("Prm_RetIBrtos = '12,00'"), q("Prm_RetSUSS = '14,00'"),
                                     q("Prm_DescuentosOtorgados = '13,00'"), q("Prm_Concepto = ''")}));
    // With entry lines the head gives the SUSS withholding only, and only when no line did.
    linea("CAJA", "1234.5", q("DETALLE"), q("'Cobranza'"));
    // Text already at index 0 must survive the run, even when it is not empty.
    formulas = QStringList{q("primera")};
    correr();
    EXPECT_EQ(formulas[0], q("primera"));
    // The head still says 100, but one entry line is enough for it to be ignored.
    EXPECT_EQ(formula("Prm_RetGanancias"), q("0,00"));
    EXPECT_EQ(formula("Prm_RetSUSS"), q("14,00"));
    EXPECT_EQ(formula("Prm_ImporteEnLetras"), q("Mil Doscientos Treinta Y Cuatro Pesos Con 50/100"));
    // The 5 of the line takes the place of the head's 14; the two are not added up.
    linea("RETSUSS", "5");
    correr();
    EXPECT_EQ(formula("Prm_RetSUSS"), q("5,00"));
    // A decimal point locale: only the applied total is always written with a point.
    base::RegionalSettings punto;
    punto.decimalSeparator = QLatin1Char('.');
    punto.thousandsSeparator = QLatin1Char(',');
    base::Regional::set(punto);
    // The thousands separator is set too, yet 1234.50 is written without it.
    correr();
    EXPECT_EQ(formula("Prm_ImporteCpte"), q("1234.50"));
    EXPECT_EQ(formula("Prm_ImporteAplicado"), q("1234.50"));
}

// A credit note that helps to pay the invoice prints as one more payment: 879 in cash and 121 from
// the note make the 1000 of the invoice.
TEST_F(AuxiliarReciboTest, VouchersUsedAsPayment)
{
    ejecutar(q("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IMPORTE) VALUES ('NC', '000100000005A', 1, 'CLI', 121);"));
    aplicacion("000100000001A", "879");
    aplicacion("000100000001A", "121", "FC", "CLI", "NC", "000100000005A");
    aplicacion("000100000003A", "300", "FC", "CLI", "FC", "000100000003A");   // not of the family: no row
    linea("CLI", "879");
    linea("CAJA", "879");
    const ResultadoDatos r = correr();
    EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
    // The note has a row of its own after the paired ones, with the left side empty and its type
    // and number on the right.
    EXPECT_EQ(filas(q("COLUMNA2,COLUMNA4,COLUMNA6,COLUMNA8,COLUMNA10"), q("PC-CAJA|ANA"), q("TIPO = '1'")).last(),
              q("<null>|NC|NC 000100000005A|121,00|   1"));
    EXPECT_EQ(formula("Prm_ImporteMP"), q("1000,00"));
    EXPECT_EQ(formula("Prm_ImporteEnLetras"), q("Mil Pesos Con 00/100"));

    // A voucher used as payment without amount counts as zero and is told.
    ejecutar(q("UPDATE MV_APLICACION SET IMPORTE = NULL WHERE TC = 'NC'"));
    const ResultadoDatos sinImporte = correr();
    EXPECT_EQ(sinImporte.estado, EstadoDatos::Parciales);
    EXPECT_TRUE(sinImporte.motivos.join(QLatin1Char('\n')).contains(q("no tiene importe"))) << sinImporte.motivos.join(QLatin1Char('\n')).toStdString();
    // The note's head still has its 121, so the amount is taken from the application alone.
    EXPECT_EQ(formula("Prm_ImporteMP"), q("879,00"));
}

// On a payment the account of the request picks the supplier's vouchers and marks the entry line
// to pass over. Where the data of an applied voucher come from depends on which list leads.
TEST_F(AuxiliarReciboTest, APaymentPassesOverTheSuppliersLineAndLooksForPurchases)
{
    // Voucher 77 exists for two suppliers, so the account must decide between 500 and 999. Voucher
    // 78 is in no view, only in the entries, with two dates and two amounts that show which
    // columns were read.
    ejecutar(q(R"(
INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('FCC', '000300000077A', 'PROV', '2025-02-01 00:00:00', 500);
INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('FCC', '000300000077A', 'OTRO', '2025-02-02 00:00:00', 999);
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('FCC', 1, 'compras');
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, FECHASUBDIARIO, CUENTA, IMPORTE, CABIMPORTE)
  VALUES ('FCC', '0003', '00000078', 'A', 1, '2025-02-05 00:00:00', '2025-02-06 00:00:00', 'PROV', 80, 90);
)"));
    // Must come before the rows below, because aplicacion and linea copy the type and number from
    // it.
    recibo = PedidoRecibo{q("OPG"), q("000100000020X"), q("PROV"), 1, -1, Atencion::Desatendida};
    aplicacion("000300000077A", "500", "FCC", "PROV", "OPG", "000100000020X");
    aplicacion("000300000078A", "90", "FCC", "PROV", "OPG", "000100000020X");
    linea("PROV", "590");
    linea("CHEQ", "590", q("CHPROPIO"), q("1"));
    const ResultadoDatos r = correr();
    EXPECT_EQ(textoEstado(r.estado), q("Completos")) << r.motivos.join(QLatin1Char('\n')).toStdString();
    // The applications lead: the purchase view, then the origin's entry; the supplier's line uses no row.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA2,COLUMNA9,COLUMNA4"), q("PC-CAJA|ANA"), q("TIPO = '1'")),
              (QStringList{q("01/02/2025|FCC-000300000077A|500,00|Valores(Propio)"), q("05/02/2025|FCC-000300000078A|80,00|<null>")}));

    // When the entry leads, the sales view is read, then the entry's subdiary date and head amount.
    linea("CAJA", "1");
    // The two cash lines make the entry longer than the two applications, so now the entry leads.
    linea("CAJA", "1");
    correr();
    // Voucher 77 is in the purchase view alone and its left side stays empty. Voucher 78 now shows
    // 06/02 and 90,00 where it showed 05/02 and 80,00.
    EXPECT_EQ(filas(q("COLUMNA1,COLUMNA9"), q("PC-CAJA|ANA"), q("TIPO = '1'")).mid(0, 2),
              (QStringList{q("<null>|<null>"), q("06/02/2025|90,00")}));
    const ResultadoDatos r2 = correr();
    EXPECT_EQ(r2.estado, EstadoDatos::Parciales) << "the first origin is in no sales view and has no entry";
    EXPECT_TRUE(r2.motivos.join(QLatin1Char('\n')).contains(q("no se encontró el comprobante aplicado FCC 0003-00000077 A")));
}

// A refused receipt gives Fallidos with one reason, which also ends the log, and leaves the
// caller's formulas as they were.
TEST_F(AuxiliarReciboTest, BadInputIsAClearStatus)
{
    aplicacion("000100000001A", "10");
    linea("CAJA", "10");
    // Rows belong to the station in the session at the time of the run. Printing the same receipt
    // from two stations shows whose rows a later run touches.
    startup::sesion().Estacion = q("PC-VENTAS|LUIS");
    correr();
    startup::sesion().Estacion = q("PC-CAJA|ANA");
    correr();
    ASSERT_EQ(filas(q("TIPO")).size(), 1);

    struct Caso {
        const char* tc;
        const char* id;
        const char* motivo;
    };
    // The first id has the right shape but no data, so the message can show it split in parts. The
    // other two fail the check of shape and are quoted back as they came.
    const Caso casos[] = {
        {"CB", "000100000099X", "El recibo CB 0001-00000099 X no existe o no tiene aplicaciones ni asiento: no hay nada que imprimir."},
        {"CB", "0001'; --", "\"CB 0001'; --\" no es un recibo: se esperan el tipo y sucursal (4 dígitos), número (8 dígitos) y letra."},
        {"", "000100000010X", "\" 000100000010X\" no es un recibo: se esperan el tipo y sucursal (4 dígitos), número (8 dígitos) y letra."},
    };
    for (const Caso& c : casos) {
        formulas = QStringList{q("propia")};
        recibo.tc = q(c.tc);
        recibo.idComprobante = q(c.id);
        const ResultadoDatos r = correr();
        EXPECT_EQ(r.estado, EstadoDatos::Fallidos) << c.id;
        EXPECT_EQ(r.motivos, QStringList{q(c.motivo)});
        EXPECT_TRUE(registro().last().endsWith(q(c.motivo)));
        EXPECT_EQ(formulas, QStringList{q("propia")});
        EXPECT_EQ(filas(q("TIPO"), q("PC-VENTAS|LUIS")).size(), 1) << "the other station's rows stay";
    }
    EXPECT_TRUE(filas(q("TIPO")).isEmpty()) << "a receipt that does not exist still clears the station's rows";
}

// DatosRecibo reads copies and items from the settings: one real row filled up to 3 items, times 2
// copies, gives 6 rows. An empty list of formulas still gets its empty first element, and the
// receipt type is recognised in lower case and with a blank after it.
TEST_F(AuxiliarReciboTest, SettingsOfTheCallerContract)
{
    aplicacion("000100000001A", "10");
    linea("CAJA", "10");
    ajuste(q("CobranzasCopiasPorPagina"), q("2"));
    ajuste(q("CobranzasItems"), q("3"));
    QStringList f;
    const ResultadoDatos r = DatosRecibo(q("CB"), q("000100000010X"), QString(), f);
    EXPECT_EQ(r.estado, EstadoDatos::Completos);
    EXPECT_EQ(r.filas, 6);
    EXPECT_EQ(f.size(), 12);
    EXPECT_EQ(f[0], QString());
    EXPECT_TRUE(EsTipoRecibo(q("opg ")));
    EXPECT_FALSE(EsTipoRecibo(q("FC")));
}

} // namespace
