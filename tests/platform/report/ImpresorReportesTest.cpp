/*
 * Drives the report printer from end to end against an SQLite source filled with a few entries,
 * and reads back what it produces. The fixture gives each test a folder with its own copy of the
 * entry report, sets the source and puts the standard dialogs in place; a test then picks a
 * destination, prints and checks the text of the resulting file. Printer and preview output is
 * caught by replacing the program-wide dialogs with lambdas that write a PDF, so those must be
 * reset after use. Exports are checked through small readers for RTF and workbooks, and a table of
 * failures checks error numbers and messages. Settings on the printer object last from one print
 * to the next, and several tests build on that.
 */
#include "platform/report/ImpresorReportes.h"
#include "platform/dialogs/PrintDialogs.h"
#include "platform/report/SelectorImpresora.h"

#include "platform/base/Cp1252.h"
#include "platform/base/VbError.h"
#include "platform/report/ReportFiles.h"

#include "PdfText.h"
#include "fakes/SqliteSource.h"
#include "support/ServidorPython.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QPrinter>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <cctype>

namespace {

// A file that cannot be opened gives empty bytes, so a missing export shows up as failed content
// checks in the caller.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two entries of one voucher (42 and 43) and one of another voucher.
const char* const kEntries = R"(
CREATE TABLE MV_ASIENTOS (TC TEXT, SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, SECUENCIA INTEGER, FECHA DATETIME,
  CUENTA TEXT, [DEBE-HABER] TEXT, IMPORTE MONEY, DETALLE TEXT, PERIODO TEXT, MES_OPERATIVO INTEGER, [NUMERO ASIENTO] INTEGER);
CREATE TABLE MA_CUENTAS (CODIGO TEXT, DESCRIPCION TEXT);
INSERT INTO MA_CUENTAS VALUES ('2110100015', 'Distribuidora Sur SA'), ('5110200001', 'Diferencias de precio'),
  ('1150100001', 'IVA Crédito Fiscal'), ('1110100001', 'Caja');
INSERT INTO MV_ASIENTOS VALUES
  ('NCPE', '0001', '00000123', 'A', 1, '2024-03-15 00:00:00', '2110100015', 'D', 1234.5, 'Diferencia de precio', '2024', 3, 42),
  ('NCPE', '0001', '00000123', 'A', 2, '2024-03-15 00:00:00', '5110200001', 'H', 1000, 'Diferencia de precio', '2024', 3, 42),
  ('NCPE', '0001', '00000123', 'A', 3, '2024-03-15 00:00:00', '1150100001', 'h', 234.5, 'Diferencia de precio', '2024', 3, 42),
  ('NCPE', '0001', '00000123', 'A', 1, '2024-03-15 00:00:00', '1110100001', 'D', 77.77, 'Otro asiento', '2024', 3, 43),
  ('NCPE', '0001', '00000999', 'A', 1, '2024-03-15 00:00:00', '1110100001', 'D', 55.55, 'Otro comprobante', '2024', 3, 42);
)";

// The selection formula of the entry print for entry 42.
const QString kEntry42 = QStringLiteral(
    "{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
    "{MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
    "{MV_ASIENTOS.NUMERO ASIENTO} = 42");

// The password in this text is there to be searched for: it must not turn up in the SQL or in an
// error description.
const QString kConnectionText = QStringLiteral("DSN=EMPRESA; UID=ana; PWD=secreta");

// Shared state of the print tests. The source records the queries it receives, so a test can check
// the SQL as well as the pages.
class Impresor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder name for each test keeps the output of one test from satisfying the checks
        // of another.
        folder = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(folder);
        // The report is copied, not used in place, so that tests can write further definitions and
        // their output beside it.
        ASSERT_TRUE(QFile::copy(testdb::sourceDir() + QStringLiteral("/reports/Asientos.rpt"), folder + QStringLiteral("/Asientos.rpt")));
        source = std::make_shared<SqliteSource>(QString::fromUtf8(kEntries));
        motor.setCarpetaReportes(folder);
        motor.setOrigenDatos(source);
        dialogs::setPrintDialogs(dialogs::PrintDialogs{});
    }
    // Dialogs set by a test may hold the fixture or the test's locals; they must be dropped before
    // those are destroyed.
    void TearDown() override { dialogs::setPrintDialogs(dialogs::PrintDialogs{}); }

    QString pdfPath(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // Sends the next prints to a PDF file. The format code is given as text here, while the export
    // test passes an integer; both forms have to work. The settings stay until changed, so a test
    // may call this once and print several times.
    void toFile(const QString& pdf)
    {
        motor.setDestino(motor.DestinoArchivo());
        motor.OpcionExportacion(QStringLiteral("PrintFileName"), pdf);
        motor.OpcionExportacion(QStringLiteral("PrintFileType"), QStringLiteral("31"));
    }

    // Prints entry 42 as the entry print does.
    void printEntry42()
    {
        motor.Imprimir(QStringLiteral("Asientos"), QStringList{QString()}, kEntry42, kConnectionText,
                       QStringLiteral("EMPRESA = 'Acme SA'"), QStringLiteral("ENQUEMONEDA = '1'"));
    }

    // Printer dialogs that send the printer to a PDF file and count their calls.
    void printersTo(const QString& pdf, bool accept = true)
    {
        dialogs::PrintDialogs d;
        // The path and the answer are captured by value because the lambda is called after this
        // function has returned; the fixture is captured for its counter.
        d.choosePrinter = [this, pdf, accept](QPrinter& printer, QWidget*) {
            // Counted before the answer is looked at, so cancelled dialogs count too.
            ++printerDialogs;
            if (!accept) { return false; }
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        dialogs::setPrintDialogs(d);
    }

    QString folder;
    std::shared_ptr<SqliteSource> source;
    report::ImpresorReportes motor;
    int printerDialogs = 0;
};

// Checks the values as the report formats them: 1234.5 is expected as 1.234,50 and the stored
// 2024-03-15 as 15/03/2024. A failed check prints the whole text, since the missing piece alone
// says little about what was printed.
void expectEntry42(const QString& text)
{
    for (const QString& expected :
         {QStringLiteral("Acme SA"), QStringLiteral("Asiento Contable"), QStringLiteral("NCPE 0001-00000123 A"),
          QStringLiteral("15/03/2024"), QStringLiteral("Distribuidora Sur SA"), QStringLiteral("Diferencias de precio"),
          QStringLiteral("IVA Crédito Fiscal"), QStringLiteral("1.234,50"), QStringLiteral("1.000,00"),
          QStringLiteral("234,50"), QStringLiteral("Página 1 de 1")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n--- in:\n" << text.toStdString();
    }
    // Neither the other entry of the voucher nor the other voucher.
    EXPECT_FALSE(text.contains(QStringLiteral("77,77")));
    EXPECT_FALSE(text.contains(QStringLiteral("55,55")));
}

TEST_F(Impresor, PrintsTheSelectedEntryToAPdfFile)
{
    const QString pdf = pdfPath(QStringLiteral("asiento.pdf"));
    toFile(pdf);
    printEntry42();
    expectEntry42(pdfText(pdf));

    // The selection reached the database as bound values; the connection text went nowhere.
    ASSERT_EQ(source->queries.size(), 1);
    // Exactly one query was asserted above, which makes this index valid.
    const SqliteSource::Call& q = source->queries[0];
    EXPECT_TRUE(q.sql.contains(QStringLiteral("WHERE (MV_ASIENTOS.[PERIODO] = ? AND MV_ASIENTOS.[TC] = ?")));
    // The caller gave no sort list, so this order comes from the report definition itself.
    EXPECT_TRUE(q.sql.endsWith(QStringLiteral("ORDER BY MV_ASIENTOS.[NUMERO ASIENTO], MV_ASIENTOS.[SECUENCIA]")));
    // Quoted literals of the formula are bound as strings, which keeps the zeros of '0001', and
    // the unquoted 3 and 42 as 64-bit integers. The values follow the order of the conditions in
    // the formula.
    EXPECT_EQ(q.params, (QVariantList{QStringLiteral("2024"), QStringLiteral("NCPE"), QStringLiteral("0001"),
                                      QStringLiteral("00000123"), QStringLiteral("A"), qlonglong(3), qlonglong(42)}));
    EXPECT_FALSE(q.sql.contains(QStringLiteral("secreta")));
}

TEST_F(Impresor, ThePrinterChosenInTheSelectorPrintsTheNextReport)
{
    const QString pdf = pdfPath(QStringLiteral("impresora.pdf"));
    printersTo(pdf);
    // With asking switched off, the print has to take over the printer that the selector accepted,
    // format and file name included.
    motor.setPedirImpresora(false);
    report::SelectorImpresora selector;
    selector.Mostrar();
    ASSERT_TRUE(selector.Aceptado());
    motor.setDestino(motor.DestinoImpresora());
    printEntry42();
    EXPECT_EQ(printerDialogs, 1);   // the selector's; the report printer did not ask again
    expectEntry42(pdfText(pdf));
}

TEST_F(Impresor, AskingForThePrinterAndCancellingPrintsNothing)
{
    const QString pdf = pdfPath(QStringLiteral("cancelado.pdf"));
    // The dialog answers cancel and leaves the printer untouched.
    printersTo(pdf, false);
    report::SelectorImpresora selector;
    selector.Mostrar();
    EXPECT_FALSE(selector.Aceptado());

    motor.setDestino(motor.DestinoImpresora());
    motor.setPedirImpresora(true);
    // Cancelling is a normal outcome for the caller: the print returns without an error and
    // without output.
    EXPECT_NO_THROW(printEntry42());
    // One call came from the selector and one from the print itself.
    EXPECT_EQ(printerDialogs, 2);
    EXPECT_FALSE(QFile::exists(pdf));

    // Asked and confirmed: printed.
    printersTo(pdf);
    // Asking is still switched on from above; only the dialog's answer has changed.
    printEntry42();
    expectEntry42(pdfText(pdf));
}

TEST_F(Impresor, TheScreenShowsAPreviewOfTheReport)
{
    const QString pdf = pdfPath(QStringLiteral("pantalla.pdf"));
    int previews = 0;
    dialogs::PrintDialogs d;
    d.preview = [&](QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& render) {
        ++previews;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        render(&printer);
    };
    dialogs::setPrintDialogs(d);
    motor.setDestino(motor.DestinoPantalla());
    printEntry42();
    EXPECT_EQ(previews, 1);
    expectEntry42(pdfText(pdf));

    // Code 0 shows it too.
    QFile::remove(pdf);
    motor.setDestino(0);
    printEntry42();
    EXPECT_EQ(previews, 2);
    // The file was removed before this print, so the text can only come from the second preview.
    expectEntry42(pdfText(pdf));

    // The standard preview of a scripted run shows nothing and returns.
    dialogs::setPrintDialogs(dialogs::PrintDialogs{});
    // The default dialogs replace a lambda that refers to locals of this test; the count of
    // previews is no longer touched.
    motor.setDestino(0);
    EXPECT_NO_THROW(printEntry42());
}

TEST_F(Impresor, LoadedFormulasHoldUntilReplacedAndAPrintsOwnOnesWin)
{
    const QString pdf = pdfPath(QStringLiteral("formulas.pdf"));
    toFile(pdf);
    // The empty text is dropped, as the list read back on the next line has a single formula.
    motor.CargarFormulas({QStringLiteral("EMPRESA = 'Cargada SRL'"), QString()}, 0);
    EXPECT_EQ(motor.FormulasCargadas(), QStringList{QStringLiteral("EMPRESA = 'Cargada SRL'")});
    // A formula passed with the print beats the loaded one of the same name, for this print alone.
    motor.Imprimir(QStringLiteral("Asientos"), {}, kEntry42, kConnectionText, QStringLiteral("EMPRESA = 'Pasada SA'"));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Pasada SA")));
    // No formulas are passed, so the loaded value must come back. The name in lower case also has
    // to find Asientos.rpt.
    motor.Imprimir(QStringLiteral("asientos"), {}, kEntry42, kConnectionText);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Cargada SRL")));
    // Both prints write to the same path; the earlier value must be gone from the file.
    EXPECT_FALSE(text.contains(QStringLiteral("Pasada SA")));
}

TEST_F(Impresor, SortListAndSubReports)
{
    // A sub-report of the same selection.
    QFile notes(folder + QStringLiteral("/Notas.rpt"));
    // The definition is written into the report folder, where the sub-report is looked up by its
    // name without the extension.
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(R"({ "report": "Notas",
      "query": { "tables": ["MV_ASIENTOS"], "from": "MV_ASIENTOS", "fields": ["MV_ASIENTOS.CUENTA", "MV_ASIENTOS.IMPORTE"] },
      "reportHeader": { "height": 8, "items": [ { "type": "text", "text": "Notas del asiento", "w": 80, "h": 6 } ] },
      "reportFooter": { "height": 8, "items": [ { "type": "count", "w": 20, "h": 6 },
                                                { "type": "text", "text": "renglones", "x": 20, "w": 40, "h": 6 } ] } })");
    // Closing flushes the buffered text; the printer opens the same file by itself during the
    // print below.
    notes.close();
    const QString pdf = pdfPath(QStringLiteral("orden.pdf"));
    toFile(pdf);
    // The leading "-" asks for descending order, and the empty entry after it adds no sort field.
    motor.Imprimir(QStringLiteral("Asientos"), {QStringLiteral("-{MV_ASIENTOS.SECUENCIA}"), QString()}, kEntry42,
                   kConnectionText, QStringLiteral("EMPRESA = 'Acme SA'"), {}, {}, {}, {}, QStringLiteral("Notas"), {}, {});
    // One query for the main report and one for the sub-report, in that order.
    ASSERT_EQ(source->queries.size(), 2);
    // The caller's sort field goes after the report's NUMERO ASIENTO and before its own SECUENCIA.
    // Placed last, it would have no effect, because the ascending SECUENCIA would already have
    // decided the order.
    EXPECT_TRUE(source->queries[0].sql.endsWith(
        QStringLiteral("ORDER BY MV_ASIENTOS.[NUMERO ASIENTO], MV_ASIENTOS.[SECUENCIA] DESC, MV_ASIENTOS.[SECUENCIA]")));
    const QString text = pdfText(pdf);
    const qsizetype third = text.indexOf(QStringLiteral("IVA Crédito Fiscal"));
    const qsizetype first = text.indexOf(QStringLiteral("Distribuidora Sur SA"));
    // A text that is not found has index -1, which would pass the comparison below as the smaller
    // one; both must be found first.
    ASSERT_GE(third, 0);
    ASSERT_GE(first, 0);
    EXPECT_LT(third, first);   // descending sequence
    EXPECT_TRUE(text.contains(QStringLiteral("Notas del asiento")));
    // The table holds five rows and the selection keeps three, so a count of 3 shows that the
    // sub-report was limited by the main report's selection.
    EXPECT_TRUE(pdfText(pdf, true).contains(QRegularExpression(QStringLiteral("\\b3 +renglones"))));
}

// The paper size and orientation of a definition must reach both kinds of output, although neither
// the file settings nor the printer dialog mentions them.
TEST_F(Impresor, TheSheetOfTheReportGoesToPrinterAndFile)
{
    QFile wide(folder + QStringLiteral("/Apaisado.rpt"));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.write(R"({ "report": "Apaisado", "page": { "size": "A5", "orientation": "landscape" },
      "query": { "tables": ["MA_CUENTAS"], "from": "MA_CUENTAS", "fields": ["MA_CUENTAS.CODIGO", "MA_CUENTAS.DESCRIPCION"],
                 "orderBy": ["MA_CUENTAS.CODIGO"] },
      "detail": { "height": 6, "items": [ { "type": "field", "field": "MA_CUENTAS.CODIGO", "w": 30, "h": 5 },
                                          { "type": "field", "field": "MA_CUENTAS.DESCRIPCION", "x": 30, "w": 80, "h": 5 } ] } })");
    wide.close();
    // A5 on its side is 210 x 148 mm, which is 595.3 x 419.5 points at 72 to the inch; the pattern
    // accepts 419 or 420, with or without decimals.
    const QRegularExpression a5Landscape(QStringLiteral("Page size: +595(\\.\\d+)? x 4(19|20)(\\.\\d+)? pts"));

    const QString file = pdfPath(QStringLiteral("apaisado-archivo.pdf"));
    toFile(file);
    // An empty selection prints all rows of the table. The name in capitals must find
    // Apaisado.rpt.
    motor.Imprimir(QStringLiteral("APAISADO"), {}, QString(), kConnectionText);
    EXPECT_TRUE(pdfInfo(file).contains(a5Landscape)) << pdfInfo(file).toStdString();

    const QString printed = pdfPath(QStringLiteral("apaisado-impresora.pdf"));
    printersTo(printed);
    motor.setDestino(motor.DestinoImpresora());
    motor.setPedirImpresora(true);
    motor.Imprimir(QStringLiteral("Apaisado"), {}, QString(), kConnectionText);
    EXPECT_TRUE(pdfInfo(printed).contains(a5Landscape)) << pdfInfo(printed).toStdString();
    const QString text = pdfText(printed, true);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1110100001 +Caja")))) << text.toStdString();
    // The fixture inserts 2110100015 first; finding it after 1110100001 shows that the
    // definition's orderBy was applied.
    EXPECT_LT(text.indexOf(QStringLiteral("1110100001")), text.indexOf(QStringLiteral("2110100015")));
}

// The texts of an RTF file: control words dropped, hex and unicode escapes read,
// the picture, font and information groups left out.
QString rtfText(const QByteArray& rtf)
{
    QString out;
    // A stack with one flag for each open group, on top of a base entry that keeps last() valid
    // outside the groups. True means that the text of the group is dropped.
    QList<bool> skip{false};
    QByteArray hexBytes;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // Compared at the brace itself, since the control word that follows it tells the kind
            // of group.
            const bool skipped = rtf.mid(i, 9) == "{\\fonttbl" || rtf.mid(i, 6) == "{\\pict" || rtf.mid(i, 6) == "{\\info";
            // A group inside a skipped one is skipped as well, whatever it starts with.
            skip.append(skip.last() || skipped);
        } else if (c == '}') {
            // Leaving a group brings back the flag of the group around it.
            skip.removeLast();
        } else if (c == '\\') {
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                if (!skip.last()) { out += QLatin1Char(n); }
                // Steps over the escaped character, which would otherwise be read as a control
                // word or as the start or end of a group.
                ++i;
            } else if (n == '\'') {
                // The two hex digits are one Windows-1252 byte: \'e9 gives "é".
                if (!skip.last()) { out += base::Cp1252::decode(QByteArray::fromHex(rtf.mid(i + 2, 2))); }
                // The escape is four characters long; three are skipped here and the loop adds the
                // fourth, also when the text is dropped.
                i += 3;
            } else {
                qsizetype j = i + 1;
                while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) { ++j; }
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < rtf.size() && rtf[k] == '-') { ++k; }
                while (k < rtf.size() && std::isdigit(uchar(rtf[k]))) { ++k; }
                const QByteArray arg = rtf.mid(j, k - j);
                // One space ends the control word and is not text; a second one would be.
                if (k < rtf.size() && rtf[k] == ' ') { ++k; }
                if (!skip.last()) {
                    if (word == "par" || word == "page") { out += QLatin1Char('\n'); }
                    if (word == "tab") { out += QLatin1Char('\t'); }
                    if (word == "u") {
                        // The argument is a signed 16-bit number, so code units above 32767 are
                        // written as negatives; the cast turns -257 back into 65279. The value
                        // 28450 is the character 漢.
                        out += QChar(ushort(arg.toShort()));
                        // The question mark is the substitute for readers without Unicode support
                        // and must not appear beside the real character.
                        if (k < rtf.size() && rtf[k] == '?') { ++k; }
                    }
                }
                // k is the first character after the control word; the loop's own increment moves
                // on to it.
                i = k - 1;
            }
        } else if (c != '\r' && c != '\n' && !skip.last()) {
            out += QLatin1Char(c);
        }
    }
    return out;
}

// The cells of the first sheet of a workbook, as openpyxl reads them: one line
// per cell, "A1<TAB>type<TAB>value<TAB>number format".
QStringList workbookCells(const QString& file)
{
    // openpyxl goes by the file's extension; the writer does not.
    const QString xlsx = file + QStringLiteral(".xlsx");
    // QFile::copy does not overwrite, so a leftover copy would make it fail.
    QFile::remove(xlsx);
    // The marker comes back as if it were a cell, and the caller's failed checks then print it.
    if (!QFile::copy(file, xlsx)) { return {QStringLiteral("<no copy>")}; }
    QProcess p;
    // The file path goes to the script as an argument, so it needs no quoting inside the Python
    // text. Cells without a value are not printed.
    p.start(prueba::Python(),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "for row in ws.iter_rows():\n"
                            "    for c in row:\n"
                            "        if c.value is not None:\n"
                            "            print('%s\\t%s\\t%s\\t%s' % (c.coordinate, type(c.value).__name__, c.value, c.number_format))\n"),
             xlsx});
    // A script that fails or takes over a minute gives its error output in place of the cells,
    // which explains the failed checks.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) { return {QString::fromUtf8(p.readAllStandardError())}; }
    // The output ends with a line break; the empty part after it is not a cell.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(Impresor, TheExportFormatsCarryTheReport)
{
    // Prints entry 42 in the given format and returns the path of the file, so that each format
    // can be read back in one expression.
    const auto exportTo = [this](const QString& name, int code) {
        const QString path = pdfPath(name);
        motor.setDestino(motor.DestinoArchivo());
        motor.OpcionExportacion(QStringLiteral("PrintFileName"), path);
        motor.OpcionExportacion(QStringLiteral("PrintFileType"), code);
        // A character Windows-1252 lacks, and markup that must stay text.
        motor.Imprimir(QStringLiteral("Asientos"), QStringList{QString()}, kEntry42, kConnectionText,
                       QStringLiteral("EMPRESA = 'Acme SA <b>漢</b>'"), QStringLiteral("ENQUEMONEDA = '1'"));
        return path;
    };

    const QByteArray html = fileBytes(exportTo(QStringLiteral("asiento.htm"), 22));
    const QString page = base::Cp1252::decode(html);
    EXPECT_TRUE(html.contains("charset=windows-1252"));
    // The character is written as a numeric entity because the page is in Windows-1252, and the
    // angle brackets are escaped so that a browser shows them as text.
    EXPECT_TRUE(html.contains("Acme SA &lt;b&gt;&#28450;&lt;/b&gt;")) << page.toStdString();
    // The literal is split because a hex escape takes all hex digits that follow: in one piece,
    // the "d" would become part of it.
    EXPECT_TRUE(html.contains("Cr\xe9" "dito"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(html.count("\n"), html.count("\r\n"));
    QString shown = page;
    // The tags go first and the escaped brackets are turned back afterwards; the other way round,
    // the "<b>" of the company name would be removed as a tag.
    shown.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    expectEntry42(shown);

    const QString rtf = rtfText(fileBytes(exportTo(QStringLiteral("asiento.rtf"), 15)));
    // The same checks as for the PDF: amounts and dates are texts in this format and carry the
    // report's formatting.
    expectEntry42(rtf);
    EXPECT_TRUE(rtf.contains(QStringLiteral("Acme SA <b>漢</b>"))) << rtf.toStdString();
    // One line of the entry, its texts at their tab stops.
    EXPECT_TRUE(rtf.contains(QStringLiteral("2110100015\tDistribuidora Sur SA\t1.234,50\n"))) << rtf.toStdString();

    const QStringList cells = workbookCells(exportTo(QStringLiteral("asiento.xls"), 25));
    const QString all = cells.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("\tstr\tDistribuidora Sur SA\t"))) << all.toStdString();
    // Amounts stay numbers with the report's mask; the date stays a date.
    EXPECT_TRUE(all.contains(QStringLiteral("\tfloat\t1234.5\t###,##0.00"))) << all.toStdString();
    // Python's type name shows that the cell is read as a date; the format column holds the mask
    // that displays it as day, month and year.
    EXPECT_TRUE(all.contains(QStringLiteral("\tdatetime\t2024-03-15 00:00:00\tdd/mm/yyyy"))) << all.toStdString();
    // Written with a point because the script prints the raw number, not the formatted amount. It
    // belongs to entry 43.
    EXPECT_FALSE(all.contains(QStringLiteral("77.77")));
}

TEST_F(Impresor, ASavedReportPrintsAndExportsWithoutTheDatabase)
{
    const QString saved = pdfPath(QStringLiteral("asiento1.RPT"));
    // The first print still has the database and writes the saved report, which the rest of the
    // test works from.
    motor.setDestino(motor.DestinoArchivo());
    motor.OpcionExportacion(QStringLiteral("PrintFileName"), saved);
    motor.OpcionExportacion(QStringLiteral("PrintFileType"), 7);
    printEntry42();
    // The remaining checks need this file, so the test stops here if it is not a saved report.
    ASSERT_TRUE(report::isSavedReport(saved));
    // Both files have the same extension apart from letter case, so the answer has to come from
    // their content.
    EXPECT_FALSE(report::isSavedReport(folder + QStringLiteral("/Asientos.rpt")));

    // No database: the saved pages are all there is.
    motor.setOrigenDatos(nullptr);
    const QString pdf = pdfPath(QStringLiteral("asiento1.PDF"));
    // A free function that takes just the two paths and the format code; it needs no report
    // printer and no data source.
    report::exportSavedReport(saved, 31, pdf);
    expectEntry42(pdfText(pdf));
    // A4 upright is 595.3 x 841.9 points, hence 841 or 842 for the height: the sheet is kept in
    // the saved report.
    EXPECT_EQ(pdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))), true) << pdfInfo(pdf).toStdString();

    const QString again = pdfPath(QStringLiteral("otra.pdf"));
    toFile(again);
    // The full path of the saved file takes the place of a report name. Neither selection nor
    // formulas are passed, yet the company name must appear, as it is part of the saved pages.
    motor.Imprimir(saved, QStringList{QString()}, QString(), kConnectionText);
    expectEntry42(pdfText(again));

    // A report definition is no saved report.
    try {
        report::exportSavedReport(folder + QStringLiteral("/Asientos.rpt"), 31, pdfPath(QStringLiteral("x.pdf")));
        // Reached only if nothing was thrown, which would be the error here.
        FAIL() << "exported";
    } catch (const base::RuntimeError& e) {
        EXPECT_TRUE(e.err().Description.contains(QStringLiteral("no es un reporte guardado"))) << e.what();
    }
}

// One way for a print to fail: how to bring it about, and the error number and a part of the
// message that must come of it.
struct Failure {
    const char* what;
    // Changes the settings of a printer object that is already set up to write a PDF; cases that
    // fail by their arguments leave it alone.
    std::function<void(report::ImpresorReportes&)> arrange;
    QString report;
    QString selection;
    long number;
    QString message;
    // The default value lets the cases without a sub-report leave out this last member.
    QString subreport = {};
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.what; }

// The parameter comes in through WithParamInterface because Impresor is already a test class;
// TestWithParam would add a second Test base.
class ImpresorFailures : public Impresor, public ::testing::WithParamInterface<Failure> {};

TEST_P(ImpresorFailures, RaiseAClearError)
{
    const Failure& f = GetParam();
    // Set before arrange runs, so that a case can override the destination, the format or the file
    // name.
    toFile(pdfPath(QStringLiteral("error.pdf")));
    f.arrange(motor);
    try {
        // The sub-report goes one argument further on than in SortListAndSubReports; the missing
        // sub-report must be noticed in this place too. An empty one asks for nothing.
        motor.Imprimir(f.report, {}, f.selection, kConnectionText, {}, {}, {}, {}, {}, {}, f.subreport);
        FAIL() << "printed";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Number, f.number) << e.what();
        EXPECT_TRUE(e.err().Description.contains(f.message)) << e.what();
        // Errors may reach the user's screen, so the password of the connection text must not be
        // in them.
        EXPECT_FALSE(e.err().Description.contains(QStringLiteral("secreta")));
    }
    // A failed print leaves no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(pdfPath(QStringLiteral("error.pdf"))));
}

const auto nothing = [](report::ImpresorReportes&) {};

// The numbers tell apart who refuses. A table the report does not read is an invalid call, found
// from the formula; an unknown column of a known table is a database error. A selection without
// rows is an error as well, not an empty report.
INSTANTIATE_TEST_SUITE_P(
    ImpresorReportes, ImpresorFailures,
    ::testing::Values(
        Failure{"missing report", nothing, QStringLiteral("Balance"), kEntry42, base::ErrNumber::FileNotFound,
                QStringLiteral("No se encuentra el reporte «Balance»")},
        Failure{"missing sub-report", nothing, QStringLiteral("Asientos"), kEntry42, base::ErrNumber::FileNotFound,
                QStringLiteral("No se encuentra el subreporte «NoExiste» del reporte Asientos"), QStringLiteral("NoExiste")},
        Failure{"formula", nothing, QStringLiteral("Asientos"), QStringLiteral("{MV_ASIENTOS.TC} = "),
                base::ErrNumber::InvalidProcedureCall, QStringLiteral("Fórmula de selección no válida")},
        Failure{"unknown table", nothing, QStringLiteral("Asientos"), QStringLiteral("{MV_CPTE.TC} = 'FC'"),
                base::ErrNumber::InvalidProcedureCall, QStringLiteral("no lee la tabla «MV_CPTE»")},
        Failure{"a selection that finds no rows", nothing, QStringLiteral("Asientos"),
                QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = 99"), base::ErrNumber::NoCurrentRecord,
                QStringLiteral("La selección del reporte Asientos no encontró filas")},
        Failure{"refused by the database", nothing, QStringLiteral("Asientos"), QStringLiteral("{MV_ASIENTOS.NOEXISTE} = 1"),
                base::ErrNumber::DatabaseError, QStringLiteral("NOEXISTE")},
        Failure{"mail", [](report::ImpresorReportes& m) { m.setDestino(m.DestinoCorreo()); }, QStringLiteral("Asientos"), kEntry42,
                base::ErrNumber::InvalidProcedureCall, QStringLiteral("correo no está disponible")},
        Failure{"unknown destination", [](report::ImpresorReportes& m) { m.setDestino(9); }, QStringLiteral("Asientos"), kEntry42,
                base::ErrNumber::InvalidProcedureCall, QStringLiteral("Destino de impresión desconocido: 9")},
        Failure{"unknown export format", [](report::ImpresorReportes& m) { m.OpcionExportacion(QStringLiteral("PrintFileType"), 99); },
                QStringLiteral("Asientos"), kEntry42, base::ErrNumber::InvalidProcedureCall,
                QStringLiteral("formato de exportación 99 no está disponible")},
        Failure{"no file name", [](report::ImpresorReportes& m) { m.OpcionExportacion(QStringLiteral("PrintFileName"), QString()); },
                QStringLiteral("Asientos"), kEntry42, base::ErrNumber::InvalidProcedureCall, QStringLiteral("Falta el nombre del archivo")},
        Failure{"no data source", [](report::ImpresorReportes& m) { m.setOrigenDatos(nullptr); }, QStringLiteral("Asientos"), kEntry42,
                base::ErrNumber::ConnectionClosed, QStringLiteral("no tiene de dónde leer los datos")},
        Failure{"printer not installed",
                [](report::ImpresorReportes& m) {
                    // The destination has to change from file to printer, or the printer settings
                    // below would not matter. The printer is named through its name, device and
                    // port, and the message must quote the name.
                    m.setDestino(m.DestinoImpresora());
                    m.setImpresoraNombre(QStringLiteral("Comandera Cocina"));
                    m.setImpresoraDispositivo(QStringLiteral("Comandera Cocina"));
                    m.setImpresoraPuerto(QStringLiteral("COM1"));
                },
                QStringLiteral("Asientos"), kEntry42, base::ErrNumber::InvalidProcedureCall,
                QStringLiteral("La impresora «Comandera Cocina» no está instalada")}));

TEST(SelectorImpresoraScripted, TheStandardDialogAnswersCancelInTests)
{
    // With the standard dialogs in a test run, the selector returns at once and counts as
    // cancelled, so no test waits for a user.
    dialogs::setPrintDialogs(dialogs::PrintDialogs{});
    report::SelectorImpresora selector;
    selector.Mostrar();
    EXPECT_FALSE(selector.Aceptado());
}

TEST(ImpresorReportesState, DestinationCodesAreDistinctAndSettingsStay)
{
    report::ImpresorReportes m;
    const QList<int> codes{m.DestinoPantalla(), m.DestinoImpresora(), m.DestinoArchivo(), m.DestinoCorreo()};
    // A set drops duplicates, so a size of 4 means that no two destinations share a code.
    EXPECT_EQ(QSet<int>(codes.begin(), codes.end()).size(), 4);
    // Zero is not one of the named codes, although a print with it shows the preview; code that
    // compares with DestinoPantalla() has to allow for that.
    EXPECT_FALSE(codes.contains(0));
    // The screen is the destination of a new object.
    EXPECT_EQ(m.Destino(), m.DestinoPantalla());
    m.setDestino(m.DestinoImpresora());
    // OpcionFinal and ValorFinal are two names for one value: the 10 set through the first is read
    // through the second, and the 30 the other way round.
    m.setOpcionFinal(10);
    EXPECT_EQ(m.Destino(), m.DestinoImpresora());
    EXPECT_EQ(m.ValorFinal(), 10);
    m.setValorFinal(30);
    EXPECT_EQ(m.OpcionFinal(), 30);
}

} // namespace
