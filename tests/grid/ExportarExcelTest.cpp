// The spreadsheet export: the workbook is read back and checked cell by cell.
#include "grid/ModExportarExcel.h"
#include "grid/QmDbGrid.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "support/LimiteArchivo.h"
#include "support/PruebaBaseDatos.h"
#include "support/ServidorPython.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Exports a small MOVIMIENTOS table with ExportarExcel and checks the .xlsx through a separate
// reader: leer runs a Python script that prints the workbook as JSON, and the tests look cells up
// by reference in its "celdas" object. Before each test the fixture creates ten known rows and
// replaces the program's URL opener with one that records into abiertos, so a test can tell a
// preview from a save. The tests of refused exports plant a file holding "anterior" and expect
// those bytes afterwards.
QString q(const char* s) { return QString::fromUtf8(s); }

// A failed run is reported with EXPECT, because gtest's ASSERT macros cannot be used in a function
// that returns a value. Output that is not JSON parses to an empty object, so the caller's own
// checks on cells then fail as well.
QJsonObject leer(const QString& ruta)
{
    QProcess p;
    p.start(prueba::Python(), {q(LUPARIO_GRID_TESTS "/leer_libro.py"), ruta});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class Exportacion : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        PruebaBaseDatos::SetUp();
        // Fecha and FhUltimoCosto receive the same value in every row, so a difference between
        // them in the sheet comes from the column and not from the data.
        ejecutar(q("CREATE TABLE MOVIMIENTOS (ID INTEGER PRIMARY KEY, Id2 INTEGER, Codigo VARCHAR(50), Importe MONEY, "
                   "Cantidad INTEGER, Fecha DATETIME, FhUltimoCosto DATETIME, Nota VARCHAR(900))"));
        // Three rows carry the special cases: row 1 has the code "123", row 2 a quantity of 0, row
        // 3 a null note. For i = 3 the values are A3, 3.75, 3, 2024-03-03 10:30:00 and NULL. Each
        // arg call fills the lowest marker still left, so the calls must stay in the order %1 to
        // %6.
        for (int i = 1; i <= 10; ++i) {
            ejecutar(QStringLiteral("INSERT INTO MOVIMIENTOS VALUES (%1, %1, '%2', %3, %4, '2024-03-%5 10:30:00', "
                                    "'2024-03-%5 10:30:00', %6)")
                         .arg(i)
                         .arg(i == 1 ? q("123") : QStringLiteral("A%1").arg(i))
                         .arg(i * 1.25)
                         .arg(i == 2 ? 0 : i)
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(i == 3 ? q("NULL") : q("'texto'")));
        }
        // Returning true tells the caller that the workbook was opened. The callback captures this
        // fixture, so each SetUp has to install its own.
        suite::Sistema().setAbridor([this](const QUrl& u) {
            abiertos << u;
            return true;
        });
    }

    QList<QUrl> abiertos;
};

} // namespace

TEST_F(Exportacion, LayoutFormatsAndTotalsOfTheSheet)
{
    const QString destino = prueba::carpetaNueva() + q("/libro.xlsx");
    // With ID left out, the sheet's columns are A Id2, B Codigo, C Importe, D Cantidad, E Fecha, F
    // FhUltimoCosto and G Nota. The last argument names the columns to total, separated by commas.
    ASSERT_TRUE(ExportarExcel(Sql(q("SELECT * FROM MOVIMIENTOS ORDER BY ID")), false, QString(), QString(), destino, nullptr, 0,
                              q("Importe,Cantidad, Id2")));
    EXPECT_TRUE(abiertos.isEmpty()) << "a saved workbook is not opened";
    const QJsonObject libro = leer(destino);
    EXPECT_EQ(libro[q("hojas")].toVariant().toStringList(), (QStringList{q("Hoja1"), q("Hoja2")}));
    const QJsonObject c = libro[q("celdas")].toObject();
    // The object returned is a temporary that is not const, so looking up a missing key yields
    // null: isNull below holds for a property given as null and also for a cell the reader did not
    // list.
    auto celda = [&](const char* ref) { return c[q(ref)].toObject(); };

    // Header in row 1, "ID" left out and "Id2" exported in its place.
    EXPECT_EQ(celda("A1")[q("v")].toString(), q("Id2"));
    EXPECT_EQ(celda("B1")[q("v")].toString(), q("Codigo"));
    EXPECT_EQ(celda("G1")[q("v")].toString(), q("Nota"));
    // Colours are eight hex digits with the alpha first: here opaque blue, and opaque white for
    // the text.
    EXPECT_EQ(celda("A1")[q("fill")].toString(), q("FF0000FF"));
    EXPECT_TRUE(celda("A1")[q("bold")].toBool());
    EXPECT_EQ(celda("A1")[q("color")].toString(), q("FFFFFFFF"));

    // First record in row 2 without fill, second in row 3 banded.
    EXPECT_TRUE(celda("A2")[q("fill")].isNull());
    EXPECT_EQ(celda("A3")[q("fill")].toString(), q("FFC0C0C0"));
    // A text that reads as a number stays text; integers and amounts are numbers.
    EXPECT_EQ(celda("B2")[q("v")].toString(), q("123"));
    EXPECT_EQ(celda("B2")[q("t")].toString(), q("s"));
    // "@" is the spreadsheet's text format.
    EXPECT_EQ(celda("B2")[q("fmt")].toString(), q("@"));
    EXPECT_EQ(celda("B3")[q("v")].toString(), q("A2"));
    EXPECT_EQ(celda("C2")[q("v")].toDouble(), 1.25);
    EXPECT_EQ(celda("C2")[q("fmt")].toString(), q("#,##0.00"));
    EXPECT_EQ(celda("D2")[q("v")].toDouble(), 1.0);
    EXPECT_EQ(celda("D3")[q("v")].toDouble(), 0.0);
    EXPECT_EQ(celda("D3")[q("t")].toString(), q("n"));
    // A date-time keeps its date; the last-cost date keeps the date alone.
    EXPECT_EQ(celda("E2")[q("v")].toString(), q("2024-03-01T10:30:00"));
    EXPECT_EQ(celda("E2")[q("fmt")].toString(), q("dd/mm/yyyy hh:mm:ss"));
    // The stored value has the time 10:30:00; reading midnight shows that the time is cut from the
    // value and not merely hidden by the format.
    EXPECT_EQ(celda("F2")[q("v")].toString(), q("2024-03-01T00:00:00"));
    EXPECT_EQ(celda("F2")[q("fmt")].toString(), q("dd/mm/yyyy"));
    // A null stays empty.
    EXPECT_TRUE(celda("G4")[q("v")].isNull());

    // Totals under the last data row; a name with a blank before it is no field's.
    EXPECT_EQ(celda("C12")[q("v")].toString(), q("=SUM(C2:C11)"));
    EXPECT_TRUE(celda("C12")[q("bold")].toBool());
    EXPECT_EQ(celda("D12")[q("v")].toString(), q("=SUM(D2:D11)"));
    EXPECT_FALSE(c.contains(q("A12")));
    // One header row, ten records in rows 2 to 11 and the totals: 1 + 10 + 1 = 12.
    EXPECT_EQ(libro[q("filas")].toInt(), 12);
}

TEST_F(Exportacion, TitleRowsAndDesignedWidths)
{
    const QString destino = prueba::carpetaNueva() + q("/titulo.xlsx");
    // The bound 2 selects two records. Title and subtitle take rows 1 and 2, which moves the
    // header to row 3 and the records to rows 4 and 5.
    ASSERT_TRUE(ExportarExcel(Sql(q("SELECT Codigo, Nota, Cantidad FROM MOVIMIENTOS WHERE ID <= ?"), {2}), false, q("Movimientos"),
                              q("Marzo"), destino));
    const QJsonObject libro = leer(destino);
    const QJsonObject c = libro[q("celdas")].toObject();
    EXPECT_EQ(c[q("B1")].toObject()[q("v")].toString(), q("Movimientos"));
    EXPECT_EQ(c[q("B1")].toObject()[q("color")].toString(), q("FFFF0000"));
    EXPECT_EQ(c[q("C1")].toObject()[q("v")].toString().size(), 5) << "the server's date, day and month";
    EXPECT_EQ(c[q("A2")].toObject()[q("v")].toString(), q("Marzo"));
    EXPECT_EQ(c[q("A3")].toObject()[q("v")].toString(), q("Codigo"));
    EXPECT_EQ(c[q("A4")].toObject()[q("v")].toString(), q("123"));
    EXPECT_TRUE(c[q("A4")].toObject()[q("fill")].isNull()) << "with two title rows the first record is row 4, even";
    EXPECT_EQ(c[q("A5")].toObject()[q("fill")].toString(), q("FFC0C0C0"));
    const QJsonObject anchos = libro[q("anchos")].toObject();
    // The expected widths come to about 6.27 for Codigo and 10.71 for Nota; the tolerance of 0.05
    // leaves room for rounding.
    EXPECT_NEAR(anchos[q("A")].toDouble(), 500.0 / 90.0 + 0.71, 0.05);
    EXPECT_NEAR(anchos[q("B")].toDouble(), 900.0 / 90.0 + 0.71, 0.05);
}

TEST_F(Exportacion, TheTitleAndTheDateBothShowWhateverTheNumberOfColumns)
{
    // The title in the second column, the server's date in the last one; with two columns the
    // last is the title's own, and the date takes the first.
    const QDate hoy = startup::FechaServidor().date();
    const QString dia = hoy.toString(q("dd/MM"));
    const struct {
        const char* columnas;
        // With a single column the title still goes to B1, beyond the data, which leaves A1 to the
        // date.
        const char* celdaFecha;
    } casos[] = {{"Codigo", "A1"}, {"Codigo, Cantidad", "A1"}, {"Codigo, Cantidad, Nota", "C1"}};
    for (const auto& caso : casos) {
        const QString destino = prueba::carpetaNueva() + q("/titulo.xlsx");
        ASSERT_TRUE(ExportarExcel(Sql(q("SELECT %1 FROM MOVIMIENTOS").arg(q(caso.columnas))), false, q("Movimientos del mes"),
                                  QString(), destino));
        const QJsonObject c = leer(destino)[q("celdas")].toObject();
        EXPECT_EQ(c[q("B1")].toObject()[q("v")].toString(), q("Movimientos del mes")) << caso.columnas;
        EXPECT_EQ(c[q(caso.celdaFecha)].toObject()[q("v")].toString(), dia) << caso.columnas;
        EXPECT_EQ(c[q(caso.celdaFecha)].toObject()[q("color")].toString(), q("FFFF0000")) << caso.columnas;
        // An empty subtitle takes no row, so the header follows the title directly in row 2.
        EXPECT_EQ(c[q("A2")].toObject()[q("v")].toString(), q("Codigo")) << caso.columnas;
    }
}

TEST_F(Exportacion, AnExistingFileIsReplacedOnlyByAFinishedWorkbook)
{
    const QString carpeta = prueba::carpetaNueva();
    const QString destino = carpeta + q("/existente.xlsx");
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
    // Closing flushes the bytes to disk, so the export and the reads below find the complete old
    // file.
    f.close();

    // No rows: nothing is written and the old file stays.
    EXPECT_FALSE(ExportarExcel(Sql(q("SELECT * FROM MOVIMIENTOS WHERE ID < 0")), false, QString(), QString(), destino));
    EXPECT_EQ(prueba::leerBytes(destino), QByteArray("anterior"));
    // A query that fails is reported, and the old file stays.
    EXPECT_FALSE(ExportarExcel(Sql(q("SELECT Nada FROM MOVIMIENTOS")), false, QString(), QString(), destino));
    EXPECT_EQ(prueba::leerBytes(destino), QByteArray("anterior"));
    // One message after two refused exports: the empty result is turned down silently and only the
    // failed query is reported.
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    // A finished workbook takes its place, and no temporary file is left beside it.
    EXPECT_TRUE(ExportarExcel(Sql(q("SELECT Codigo FROM MOVIMIENTOS")), false, QString(), QString(), q("\"") + destino + q("\"")));
    // An .xlsx file is a zip archive, which starts with "PK". The path was passed in double
    // quotes, so finding the workbook under the bare name shows that they are stripped.
    EXPECT_TRUE(prueba::leerBytes(destino).startsWith("PK"));
    // Hidden files are listed too, so a leftover whose name starts with a dot would be noticed.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{q("existente.xlsx")});
}

// The disk fills up while the workbook is written: the message names the cause
// and the folder (not the library's "ZIP_ERRNO"), the workbook that was there
// stays, and nothing is left beside it.
TEST_F(Exportacion, AFullDiskIsToldAndThePreviousWorkbookStays)
{
    // Adds rows 11 to 2000, which makes 2000 in all, so that the workbook outgrows the 4096 bytes
    // allowed below.
    ejecutarNativo(q("INSERT INTO MOVIMIENTOS (Id2, Codigo, Importe, Cantidad, Fecha, Nota) "
               "WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
               "SELECT i, 'C' || i, i * 3.7, i, '2024-04-01 00:00:00', 'texto' FROM n"));
    const QString carpeta = prueba::carpetaNueva();
    const QString destino = carpeta + q("/existente.xlsx");
    prueba::escribirBytes(destino, "anterior");
    struct Caso {
        bool vistaPrevia;
        QString carpeta;   // where the workbook was being written
    };
    // A save is written in the destination's own folder, a preview in the temporary one. cleanPath
    // removes a trailing or doubled slash so that the path matches the one in the message.
    for (const Caso& c : {Caso{false, carpeta}, Caso{true, QDir::cleanPath(suite::Sistema().CarpetaTemporal())}}) {
        SCOPED_TRACE(c.vistaPrevia ? "vista previa" : "guardar");
        // Each round expects exactly one message, so the previous round's must go first.
        dialogs::MessageService::instance().clearShown();
        {
            LimiteArchivo limite(4 * 1024);
            // Without a working limit the export would succeed and the checks on the message would
            // mean nothing. The inner block confines the limit to the export, ahead of the file
            // reads that follow.
            ASSERT_TRUE(limite.Activo());
            EXPECT_FALSE(ExportarExcel(Sql(q("SELECT Codigo, Importe, Nota FROM MOVIMIENTOS")), c.vistaPrevia, QString(), QString(), destino));
        }
        ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
        const dialogs::ShownMessage& m = dialogs::MessageService::instance().shown().first();
        EXPECT_EQ(m.title, q("Exportar a Excel"));
        // Only the folder is compared; the file name after the slash is left open.
        EXPECT_TRUE(m.text.startsWith(q("No se pudo escribir el archivo ") + c.carpeta + q("/"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(q(": superó el tamaño máximo que se permite a un archivo en la carpeta ") + c.carpeta + q(".")))
            << m.text.toStdString();
        // The closing sentence must be present for a save and absent for a preview, which has no
        // earlier workbook to keep.
        EXPECT_EQ(m.text.endsWith(q("\nEl libro anterior queda como estaba.")), !c.vistaPrevia) << m.text.toStdString();
        EXPECT_TRUE(abiertos.isEmpty());
    }
    EXPECT_EQ(prueba::leerBytes(destino), QByteArray("anterior"));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{q("existente.xlsx")});
}

TEST_F(Exportacion, PreviewOpensTheWorkbookWithTheDesktopProgram)
{
    const QString destino = prueba::carpetaNueva() + q("/no.xlsx");
    ASSERT_TRUE(ExportarExcel(Sql(q("SELECT Codigo, Importe FROM MOVIMIENTOS")), true, QString(), QString(), destino));
    EXPECT_FALSE(QFile::exists(destino)) << "the preview saves nothing";
    ASSERT_EQ(abiertos.size(), 1);
    const QString abierto = abiertos[0].toLocalFile();
    EXPECT_EQ(abierto, UltimoLibroExportado());
    EXPECT_TRUE(abierto.startsWith(suite::Sistema().CarpetaTemporal()));
    // The header is in row 1 and the ten records in rows 2 to 11, so A11 holds the last code.
    EXPECT_EQ(leer(abierto)[q("celdas")].toObject()[q("A11")].toObject()[q("v")].toString(), q("A10"));
}

TEST_F(Exportacion, TheGridsButtonExportsTheRowsOfItsSearch)
{
    QmDbGrid g;
    g.IniciarPropiedades();
    g.setSQL(q("SELECT ID, Codigo, Cantidad FROM MOVIMIENTOS"));
    g.setPageSize(3);
    g.show();
    g.LoadQmDBGrid();
    auto* buscar = g.findChild<QLineEdit*>(q("txtBuscar"));
    // Row 1 has the code "123" instead of "A1", which leaves A10 as the single match.
    buscar->setText(q("A1"));   // A10 only
    QTest::keyClick(buscar, Qt::Key_Return);
    ASSERT_EQ(g.TotalRegistros(), 1);
    // The button takes the preview route, so the workbook's path is read from the recorded URL.
    g.findChild<QToolButton*>(q("Excel"))->click();
    ASSERT_EQ(abiertos.size(), 1);
    const QJsonObject c = leer(abiertos[0].toLocalFile())[q("celdas")].toObject();
    EXPECT_EQ(c[q("A1")].toObject()[q("v")].toString(), q("Codigo")) << "ID is not exported";
    EXPECT_EQ(c[q("A2")].toObject()[q("v")].toString(), q("A10"));
    // One record and no totals: the sheet ends at row 2.
    EXPECT_FALSE(c.contains(q("A3")));
}
