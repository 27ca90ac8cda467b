// Reading the statements of an entry and writing the statements of its distribution.

#include "PruebaCCosto.h"

#include "costcentres/ClsCCosto.h"
#include "costcentres/SentenciasCCosto.h"
#include "platform/base/Regional.h"
#include "platform/base/VbError.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <gtest/gtest.h>

using namespace costcentres;
using pruebaccosto::lineaAsiento;

namespace {

// Expected statements are this head plus twelve values in the same order. MES_OPERATIVO has no
// field in the row; it comes from the month of Fecha.
const QString kCabeza = QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,"
                                       "Fecha,MES_OPERATIVO,CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES (");

// A complete, valid row. Tests copy it and change just the fields they are about, so a failure
// points at those fields.
RenglonCCosto renglonEjemplo()
{
    RenglonCCosto r;
    r.Periodo = QStringLiteral("2024");
    r.NumeroAsiento = MarcaAsiento;
    r.DebeHaber = QStringLiteral("D");
    r.TipoReg = QStringLiteral("VTAS");
    r.Moneda = QStringLiteral("   1");
    r.Fecha = QDate(2024, 3, 15);
    r.Cuenta = QStringLiteral("1101");
    r.Secuencia = MarcaSecuencia;
    r.CCosto = QStringLiteral("AD01");
    r.Porcentaje = base::Currency::fromUnits(60);
    r.Importe = base::Currency::fromUnits(600);
    return r;
}

// A kept line in a few fields: account|amount|date|sequence|entry number|currency|side|voucher.
QString resumen(const LineaCCosto& l)
{
    // Columns missing from a statement leave their part empty, but the separators stay. A line
    // without entry number, currency, side or voucher therefore ends in "|||| - ", where the
    // blank, dash and blank are what remains of the voucher.
    return QStringList{l.Cuenta, l.Importe.toSqlText(), l.Fecha.toString(Qt::ISODate), l.Secuencia, l.NumeroAsiento,
                       l.Moneda, l.DebeHaber, l.TC + QLatin1Char(' ') + l.Sucursal + QLatin1Char('-') + l.Numero +
                                               QLatin1Char(' ') + l.Letra}
        .join(QLatin1Char('|'));
}

} // namespace

TEST(SentenciaCCosto, TheStatementOfADistributionRowIsWrittenAsTheSystemWritesIt)
{
    // These tests run without the database fixture, so they must set the number of decimals
    // themselves.
    startup::reiniciarSesion();
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    EXPECT_EQ(SentenciaCCosto(renglonEjemplo()),
              kCabeza + QStringLiteral("'2024',@@@@9999,'D','VTAS','   1','15/03/2024',3,'1101',@@@@8888,'AD01',60.00,600.00)"));
}

TEST(SentenciaCCosto, ValuesAreQuotedOrCheckedBeforeTheyAreWritten)
{
    startup::reiniciarSesion();
    startup::sesion().CantidadDecimales = QStringLiteral("2");
    RenglonCCosto r = renglonEjemplo();
    // One change for each treatment: the quote in the account is doubled, the blanks around the
    // cost centre and before the entry number are trimmed, and an empty sequence becomes NULL.
    r.Cuenta = QStringLiteral("11'01");
    r.CCosto = QStringLiteral(" VE1 ");
    r.NumeroAsiento = QStringLiteral(" 125");
    r.Secuencia = QString();
    r.Porcentaje = base::Currency::fromRaw(333334);   // 33.3334: more decimals than configured are kept
    // Raw values count ten-thousandths, so -12345 is -1.2345, and it keeps its four decimals
    // although two are configured.
    r.Importe = base::Currency::fromRaw(-12345);
    r.Fecha = QDate(2024, 12, 1);
    EXPECT_EQ(SentenciaCCosto(r),
              kCabeza + QStringLiteral("'2024',125,'D','VTAS','   1','01/12/2024',12,'11''01',NULL,'VE1',33.3334,-1.2345)"));

    for (const QString& malo : {QStringLiteral("1; DELETE MV_ASIENTOS"), QStringLiteral("12a"), QStringLiteral("1.5")}) {
        RenglonCCosto x = renglonEjemplo();
        x.NumeroAsiento = malo;
        EXPECT_THROW(SentenciaCCosto(x), base::RuntimeError) << malo.toStdString();
        // The row is taken afresh so that the sequence is the single wrong value; otherwise the
        // bad entry number would raise the error again.
        x = renglonEjemplo();
        x.Secuencia = malo;
        EXPECT_THROW(SentenciaCCosto(x), base::RuntimeError) << malo.toStdString();
    }
    RenglonCCosto sinFecha = renglonEjemplo();
    // Both the date and the month are written from Fecha, so a row without a valid date raises an
    // error instead of producing a statement.
    sinFecha.Fecha = QDate();
    EXPECT_THROW(SentenciaCCosto(sinFecha), base::RuntimeError);
}

TEST(SentenciaCCosto, StandInsAreReplacedOnlyWhereTheyStandBare)
{
    const QString texto = QStringLiteral("\r\nINSERT INTO T (A,B,C) VALUES (@@@@9999,'@@@@9999',@@@@8888)\r\n"
                                         "INSERT INTO T (A) VALUES (@@@@9999)\r\n");
    EXPECT_EQ(ReemplazarMarca(ReemplazarMarca(texto, MarcaAsiento, QStringLiteral("77")), MarcaSecuencia, QStringLiteral("3")),
              QStringLiteral("\r\nINSERT INTO T (A,B,C) VALUES (77,'@@@@9999',3)\r\nINSERT INTO T (A) VALUES (77)\r\n"));
    EXPECT_EQ(ReemplazarMarca(QStringLiteral("SELECT 1"), MarcaAsiento, QStringLiteral("77")), QStringLiteral("SELECT 1"));
}

TEST(SentenciaCCosto, AnInsertIsReadWithItsQuotesParenthesesAndRows)
{
    // The text mixes what a plain split on commas would get wrong: commas and parentheses inside a
    // string, a doubled quote, a function call with its own arguments, and two rows of values. The
    // semicolon at the end is accepted.
    const auto ins = LeerInsercion(QStringLiteral(
        "insert into [dbo].[MV_ASIENTOS] ( [Detalle], Cuenta , [NUMERO ASIENTO], Importe, Fecha ) values "
        "('Flete, ida (y vuelta) de O''Brien', '5101', 125, -1500.50, CONVERT(datetime, '15/03/2024', 103)), "
        "(N'otra', '5102', NULL, +3, '15/03/2024');"));
    // The checks below dereference the result, so the test has to stop here if nothing was read.
    ASSERT_TRUE(ins.has_value());
    EXPECT_EQ(ins->tabla, QStringLiteral("MV_ASIENTOS"));
    EXPECT_EQ(ins->columnas, (QStringList{QStringLiteral("Detalle"), QStringLiteral("Cuenta"), QStringLiteral("NUMERO ASIENTO"),
                                          QStringLiteral("Importe"), QStringLiteral("Fecha")}));
    ASSERT_EQ(ins->filas.size(), 2);
    // Columns are found without regard to case, and a string comes back without its outer quotes
    // and with doubled quotes made single.
    EXPECT_EQ(ins->valor(0, QStringLiteral("DETALLE")).texto, QStringLiteral("Flete, ida (y vuelta) de O'Brien"));
    EXPECT_EQ(ins->valor(0, QStringLiteral("cuenta")).texto, QStringLiteral("5101"));
    EXPECT_EQ(ins->valor(0, QStringLiteral("Importe")).texto, QStringLiteral("-1500.50"));
    // An expression is not evaluated; it is kept as written, with its inner commas and quotes.
    EXPECT_EQ(ins->valor(0, QStringLiteral("Fecha")).texto, QStringLiteral("CONVERT(datetime, '15/03/2024', 103)"));
    EXPECT_TRUE(ins->valor(1, QStringLiteral("NUMERO ASIENTO")).nulo);
    EXPECT_TRUE(ins->valor(1, QStringLiteral("Detalle")).cadena);
    // Asking for a column the statement does not list gives an empty text, not an error.
    EXPECT_EQ(ins->valor(1, QStringLiteral("Moneda")).texto, QString());

    EXPECT_EQ(LeerInsercion(QStringLiteral("@ADMIN_MV_ASIENTOS")), std::nullopt);
    // The @ADMIN_ prefix is dropped from the table name, as are an owner or a database before it,
    // and the word INTO may be missing.
    EXPECT_EQ(LeerInsercion(QStringLiteral("INSERT INTO @ADMIN_MV_ASIENTOS (A) VALUES (1)"))->tabla, QStringLiteral("MV_ASIENTOS"));
    EXPECT_EQ(LeerInsercion(QStringLiteral("INSERT base..MV_ASIENTOS (A) VALUES (1)"))->tabla, QStringLiteral("MV_ASIENTOS"));
    // Nothing is read in part. Other statements, an INSERT fed by a SELECT, two columns with one
    // value, a string left open and text after the last row each give no result.
    for (const char* otra : {"UPDATE MV_ASIENTOS SET CUENTA = '5101'", "DELETE MV_ASIENTOS WHERE CUENTA = '5101'",
                             "INSERT INTO MV_ASIENTOS (CUENTA) SELECT CUENTA FROM X", "INSERT INTO MV_ASIENTOS (A, B) VALUES (1)",
                             "INSERT INTO MV_ASIENTOS (A) VALUES ('sin cerrar)", "INSERT INTO MV_ASIENTOS (A) VALUES (1) x"}) {
        EXPECT_EQ(LeerInsercion(QLatin1String(otra)), std::nullopt) << otra;
    }
}

TEST(SentenciaCCosto, NumbersAndDatesOfSqlTextDoNotDependOnTheUsersSettings)
{
    base::RegionalSettings usa;
    usa.decimalSeparator = QLatin1Char('.');
    usa.thousandsSeparator = QLatin1Char(',');
    usa.dateOrder = QStringLiteral("mdy");
    // Both rounds expect the same values. Under the default settings the comma is the decimal
    // separator, yet "1.234" must still read as 1.234, raw 12340, and not as one thousand two
    // hundred thirty-four.
    for (const base::RegionalSettings& ajustes : {base::RegionalSettings{}, usa}) {
        base::Regional::set(ajustes);
        EXPECT_EQ(NumeroSQL(QStringLiteral("1.234")), base::Currency::fromRaw(12340));
        EXPECT_EQ(NumeroSQL(QStringLiteral("-1500.50")), base::Currency::fromRaw(-15005000));
        // A comma is refused under both settings, whether the user writes it for decimals or for
        // thousands.
        EXPECT_EQ(NumeroSQL(QStringLiteral("1,234")), std::nullopt);
        EXPECT_EQ(NumeroSQL(QStringLiteral("12e3")), std::nullopt);
        // With slashes the day comes first even when the settings say month first: 05/03/2024 is 5
        // March in both rounds.
        EXPECT_EQ(FechaSQL(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
        EXPECT_EQ(FechaSQL(QStringLiteral("20240305")), QDate(2024, 3, 5));
        EXPECT_EQ(FechaSQL(QStringLiteral("2024-03-05 10:00:00")), QDate(2024, 3, 5));
        EXPECT_FALSE(FechaSQL(QStringLiteral("31/02/2024")).isValid());
    }
    // No fixture restores the settings for this test, so it must do so itself or later tests would
    // run with the last ones set.
    base::Regional::set(base::RegionalSettings{});
}

class LecturaAsiento : public PruebaCCosto {};

TEST_F(LecturaAsiento, EntryLinesOfDistributedAccountsAreKeptWithTheirValues)
{
    const QString fc = QStringLiteral("FC 0001-00001234 A");
    // In a case, lineas holds the summaries expected from sentencias, in statement order. An empty
    // list also means that HayCuentasCC must answer false. One element of sentencias may hold
    // several statements, even when a lone carriage return separates them.
    struct Caso {
        const char* nombre;
        QStringList sentencias;
        QStringList lineas;
    } casos[] = {
        {"a line of a table account and one of an account without cost centres",
         {lineaAsiento(QStringLiteral("5101"), QStringLiteral("H"), QStringLiteral("1500.50"), 2),
          lineaAsiento(QStringLiteral("1101"), QStringLiteral("D"), QStringLiteral("1500.50"), 1)},
         {QStringLiteral("5101|1500.5|2024-03-15|2|125|   1|H|") + fc}},
        {"accounts distributed by their own rows and by business unit, not one with nothing stored",
         {lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("10"), 1),
          lineaAsiento(QStringLiteral("5103"), QStringLiteral("D"), QStringLiteral("20"), 2),
          lineaAsiento(QStringLiteral("5104"), QStringLiteral("D"), QStringLiteral("30"), 3)},
         {QStringLiteral("5102|10|2024-03-15|1|125|   1|D|") + fc, QStringLiteral("5103|20|2024-03-15|2|125|   1|D|") + fc}},
        {"a quoted comma and doubled quotes before the account do not shift the columns",
         {QStringLiteral("INSERT INTO MV_ASIENTOS (Detalle,Cuenta,Importe,Fecha,Secuencia) VALUES "
                         "('Flete, ida y vuelta de O''Brien','5101',99.99,'15/03/2024',4)")},
         {QStringLiteral("5101|99.99|2024-03-15|4|||| - ")}},
        {"the sequence written last is read",
         {QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta,Importe,Fecha,TC,Secuencia) VALUES ('5102',7,'01/02/2024','FC',7)")},
         {QStringLiteral("5102|7|2024-02-01|7||||FC - ")}},
        {"a first value that is a number, a table name with its owner and the administrative prefix",
         {QStringLiteral("INSERT INTO dbo.MV_ASIENTOS (Secuencia,Cuenta,Importe,Fecha) VALUES (1, '5102', 5, '01/02/2024')"),
          QStringLiteral("INSERT INTO @ADMIN_MV_ASIENTOS (Secuencia,Cuenta,Importe,Fecha) VALUES (2,'5101',6,'01/02/2024')")},
         {QStringLiteral("5102|5|2024-02-01|1|||| - "), QStringLiteral("5101|6|2024-02-01|2|||| - ")}},
        {"distribution rows, updates and deletes are not entry lines",
         {QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (Cuenta,Importe,Fecha,CCosto) VALUES ('5101',6,'01/02/2024','LO01')"),
          QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = '5101', IMPORTE = 5"), QStringLiteral("DELETE MV_ASIENTOS WHERE CUENTA = '5101'"),
          QStringLiteral("INSERT INTO MV_ASIENTOS_OTRA (Cuenta,Importe,Fecha) VALUES ('5101',6,'01/02/2024')")},
         {}},
        {"the statements of one element separated by line breaks",
         {lineaAsiento(QStringLiteral("5101"), QStringLiteral("H"), QStringLiteral("1"), 2) + QStringLiteral("\r") +
          lineaAsiento(QStringLiteral("5102"), QStringLiteral("H"), QStringLiteral("2"), 3)},
         {QStringLiteral("5101|1|2024-03-15|2|125|   1|H|") + fc, QStringLiteral("5102|2|2024-03-15|3|125|   1|H|") + fc}},
    };
    for (const Caso& c : casos) {
        // A new object for each case, so that lines kept from an earlier one cannot count here.
        ClsCCosto cls;
        // This call also fills Lineas, so it must come before the loop that reads them.
        EXPECT_EQ(cls.HayCuentasCC(c.sentencias), !c.lineas.isEmpty()) << c.nombre;
        QStringList leidas;
        for (const LineaCCosto& l : cls.Lineas) { leidas << resumen(l); }
        EXPECT_EQ(leidas, c.lineas) << c.nombre;
    }
}

TEST_F(LecturaAsiento, AnAmountOrADateThatCannotBeReadStopsTheReading)
{
    ClsCCosto cls;
    // Account 5101 is distributed, so its amount has to be read. @IMPORTE is not a number, and the
    // reading ends in an error where skipping the line would lose its distribution unnoticed.
    EXPECT_THROW(cls.HayCuentasCC({lineaAsiento(QStringLiteral("5101"), QStringLiteral("H"), QStringLiteral("@IMPORTE"), 1)}),
                 base::RuntimeError);
    EXPECT_THROW(cls.HayCuentasCC({QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta,Importe,Fecha) VALUES ('5101',1,'32/01/2024')")}),
                 base::RuntimeError);
    // A line of an account without cost centres is not read further.
    EXPECT_FALSE(cls.HayCuentasCC({lineaAsiento(QStringLiteral("1101"), QStringLiteral("H"), QStringLiteral("@IMPORTE"), 1)}));
}

TEST_F(LecturaAsiento, TheStatementOfADistributionRowRunsAndStoresItsValues)
{
    RenglonCCosto r = renglonEjemplo();
    r.NumeroAsiento = QStringLiteral("125");
    r.Secuencia = QStringLiteral("2");
    r.Cuenta = QStringLiteral("5102");
    suite::Conexion().Ejecutar(SentenciaCCosto(r));
    // A failed insert shows up in the connection's error list; stopping here reports its
    // description instead of a puzzling difference in rows.
    ASSERT_EQ(ado().errors().Count(), 0) << ado().errors()[0].Description.toStdString();
    // The values are read back from the table: 15/03/2024 was stored as 15 March at midnight,
    // 60.00 and 600.00 return as 60 and 600, and the currency keeps its leading blanks.
    EXPECT_EQ(distribucion(QStringLiteral("PERIODO,[NUMERO ASIENTO],[DEBE-HABER],TIPO_REG,MONEDA,FECHA,MES_OPERATIVO,CUENTA,"
                                          "SECUENCIA,CCOSTO,PORCENTAJE,IMPORTE")),
              QStringList{QStringLiteral("2024|125|D|VTAS|   1|2024-03-15 00:00:00|3|5102|2|AD01|60|600")});
}
