/*
 * Builds report definitions and datasets in memory, lays them out with layoutReport and compares
 * the resulting pages with hand-computed texts, millimetre rectangles and page counts. Small
 * builders supply the definitions and rows, and the tests read the pages either directly as items
 * or after writePdf through text and images taken back from the PDF. The definitions use small
 * sheets and section heights in round millimetres, so page breaks can be worked out on paper;
 * changing a height or a row count moves the breaks that several tests expect. The later tests use
 * numbered sentences, so that a piece lost, repeated or reordered at a page break shows up. At the
 * end a parameterized test checks how single values are formatted.
 */
#include "platform/report/ReportFiles.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportText.h"

#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/VbError.h"

#include "PdfText.h"
#include "support/TestDb.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using report::Dataset;
using report::FormulaValues;
using report::LaidOutReport;
using report::ReportDefinition;

// A 100 x 100 mm sheet with 10 mm margins: page header 10..20, page footer
// 80..90, so six 10 mm sections fit between them.
ReportDefinition listing(bool newPage = false)
{
    // The only placeholder is %1, which receives newPage as a bare JSON true or false. Another
    // percent sign followed by a digit in this text would be taken for a placeholder by arg. The
    // sum in pageFooter covers the rows of its page, while the same item in the group footer
    // covers the group and in reportFooter the whole report.
    const QString json = QStringLiteral(R"({
      "report": "Listado",
      "page": { "size": { "width": 100, "height": 100 }, "margins": [10, 10, 10, 10] },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CTA", "T.IMPORTE"] },
      "pageHeader": { "height": 10, "items": [
        { "type": "text", "text": "Listado {@TITULO}", "w": 50, "h": 5 },
        { "type": "text", "text": "Hoja {#PageNumber}/{#TotalPages}", "x": 50, "w": 30, "h": 5, "align": "right" } ] },
      "groups": [ { "field": "T.CTA", "repeatHeader": true, "newPage": %1,
        "header": { "height": 10, "items": [ { "type": "text", "text": "Cuenta {T.CTA}", "w": 50, "h": 5 } ] },
        "footer": { "height": 10, "items": [
          { "type": "text", "text": "Subtotal", "w": 20, "h": 5 },
          { "type": "count", "x": 20, "w": 10, "h": 5 },
          { "type": "sum", "field": "T.IMPORTE", "format": "###,##0.00", "x": 40, "w": 40, "h": 5, "align": "right" } ] } } ],
      "detail": { "height": 10, "items": [
        { "type": "field", "field": "T.CTA", "w": 20, "h": 5 },
        { "type": "field", "field": "T.IMPORTE", "format": "###,##0.00", "blankWhenZero": true, "x": 40, "w": 40, "h": 5, "align": "right" },
        { "type": "line", "y": 9, "w": 80, "h": 0 } ] },
      "reportFooter": { "height": 10, "items": [
        { "type": "text", "text": "Total general", "w": 30, "h": 5 },
        { "type": "sum", "field": "T.IMPORTE", "format": "###,##0.00", "x": 40, "w": 40, "h": 5, "align": "right" } ] },
      "pageFooter": { "height": 10, "items": [
        { "type": "text", "text": "Pie {#PageNumber}", "y": 2, "w": 30, "h": 5 },
        { "type": "sum", "field": "T.IMPORTE", "format": "###,##0.00", "x": 40, "y": 2, "w": 40, "h": 5, "align": "right" } ] }
    })").arg(newPage ? QStringLiteral("true") : QStringLiteral("false"));
    return ReportDefinition::parse(json.toUtf8(), QStringLiteral("listado"));
}

// Columns carry the bare names CTA and IMPORTE while the definition asks for T.CTA and T.IMPORTE.
// The order within each pair must follow the order of the column list. An empty list gives a
// dataset with columns but no rows.
Dataset rows(const QList<std::pair<QString, double>>& values)
{
    Dataset d;
    d.columns = {QStringLiteral("CTA"), QStringLiteral("IMPORTE")};
    for (const auto& [cta, amount] : values) { d.rows.append({cta, amount}); }
    return d;
}

// The counts are chosen for the 60 mm body of listing(). Group A takes a header, three rows and a
// footer, 50 mm. Group B takes a header and five rows, exactly 60 mm, which pushes its footer to
// another page. The zero amount in B exercises blankWhenZero and is still counted as a row.
const QList<std::pair<QString, double>> kTwoAccounts = {
    {QStringLiteral("A"), 0.10}, {QStringLiteral("A"), 0.20}, {QStringLiteral("a "), 1234567.89},   // same group as "A"
    {QStringLiteral("B"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("B"), 3}, {QStringLiteral("B"), 0}, {QStringLiteral("B"), 4},
};

// Gives the {@TITULO} placeholder of the page header its value, written as a name, an equals sign
// and a quoted text.
FormulaValues titled() { return FormulaValues(QStringList{QStringLiteral("TITULO = 'Prueba'")}); }

// The whole text list of each page is compared, so order matters too: page header, body sections
// from top to bottom, page footer. The first page already reads 1/3, so the total of pages has to
// be known before the header texts are final.
TEST(ReportLayout, BreaksPagesNumbersThemAndTotalsByGroupPageAndReport)
{
    const ReportDefinition def = listing();
    const LaidOutReport out = report::layoutReport(def, rows(kTwoAccounts), titled());
    // Has to stop the test when it fails, because the checks below index pages 0 to 2.
    ASSERT_EQ(out.pages.size(), 3);

    // Page 1: group A whole; group B's header would leave no room for a row.
    EXPECT_EQ(out.pages[0].texts(),
              (QStringList{QStringLiteral("Listado Prueba"), QStringLiteral("Hoja 1/3"), QStringLiteral("Cuenta A"),
                           QStringLiteral("A"), QStringLiteral("0,10"), QStringLiteral("A"), QStringLiteral("0,20"),
                           QStringLiteral("a"), QStringLiteral("1.234.567,89"), QStringLiteral("Subtotal"), QStringLiteral("3"),
                           QStringLiteral("1.234.568,19"), QStringLiteral("Pie 1"), QStringLiteral("1.234.568,19")}));
    // Page 2: group B's rows; a zero amount is left blank; its footer does not fit.
    EXPECT_EQ(out.pages[1].texts(),
              (QStringList{QStringLiteral("Listado Prueba"), QStringLiteral("Hoja 2/3"), QStringLiteral("Cuenta B"),
                           QStringLiteral("B"), QStringLiteral("1,00"), QStringLiteral("B"), QStringLiteral("2,00"),
                           QStringLiteral("B"), QStringLiteral("3,00"), QStringLiteral("B"), QStringLiteral("B"),
                           QStringLiteral("4,00"), QStringLiteral("Pie 2"), QStringLiteral("10,00")}));
    // Page 3: the group's header again, its footer, the report footer; no rows, so the page total is 0.
    EXPECT_EQ(out.pages[2].texts(),
              (QStringList{QStringLiteral("Listado Prueba"), QStringLiteral("Hoja 3/3"), QStringLiteral("Cuenta B"),
                           QStringLiteral("Subtotal"), QStringLiteral("5"), QStringLiteral("10,00"),
                           QStringLiteral("Total general"), QStringLiteral("1.234.578,19"), QStringLiteral("Pie 3"),
                           QStringLiteral("0,00")}));
}

// An item's x counts from the left margin and its y from the top of its section. The amount 0,10
// has x 40, so it lies at 10 + 40 = 50, and its row starts after the 10 mm margin, the 10 mm page
// header and the 10 mm group header, at 30.
TEST(ReportLayout, PositionsAreMillimetresOnTheSheet)
{
    const LaidOutReport out = report::layoutReport(listing(), rows(kTwoAccounts), titled());
    EXPECT_NEAR(out.pageLayout.fullRect(QPageLayout::Millimeter).width(), 100, 0.01);
    // Returns the rectangle of the first item with exactly this text. When there is none it
    // returns an empty rectangle, which differs from the expected ones and so fails the
    // comparison.
    const auto find = [&](int page, const QString& text) {
        for (const auto& item : out.pages[page].items) {
            if (item.text == text) { return item.rect; }
        }
        return QRectF();
    };
    EXPECT_EQ(find(0, QStringLiteral("Listado Prueba")), QRectF(10, 10, 50, 5));
    EXPECT_EQ(find(0, QStringLiteral("Cuenta A")), QRectF(10, 20, 50, 5));
    EXPECT_EQ(find(0, QStringLiteral("0,10")), QRectF(50, 30, 40, 5));
    EXPECT_EQ(find(0, QStringLiteral("Pie 1")), QRectF(10, 82, 30, 5));   // the page footer sits at the bottom
    // The last page holds only three body sections, 30 of 60 mm, yet its footer is as low as on
    // the full page: it is placed from the bottom margin and does not follow the last section.
    EXPECT_EQ(find(0, QStringLiteral("Pie 1")).top(), find(2, QStringLiteral("Pie 3")).top());
    int lines = 0;
    // The items are searched by kind because a line has no text to find it by. Only the detail
    // section defines a line, so headers and footers add none to the count.
    for (const auto& item : out.pages[0].items) {
        if (item.kind == report::LaidOutItem::Kind::Line) {
            ++lines;
            EXPECT_EQ(item.rect.width(), 80);
        }
    }
    EXPECT_EQ(lines, 3);   // one per detail row
}

// Each group needs 30 mm here: header, row and footer. Without newPage, A and B would share the
// first 60 mm body and the report would have two pages. Three pages also show that the first group
// does not force a break, which would leave an empty page in front of it.
TEST(ReportLayout, NewPageStartsEveryGroupAfterTheFirstOnItsOwnPage)
{
    const LaidOutReport out = report::layoutReport(listing(true), rows({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2},
                                                                        {QStringLiteral("C"), 3}}),
                                                   titled());
    ASSERT_EQ(out.pages.size(), 3);
    EXPECT_TRUE(out.pages[0].texts().contains(QStringLiteral("Cuenta A")));
    EXPECT_TRUE(out.pages[1].texts().contains(QStringLiteral("Cuenta B")));
    // The first two texts of a page are those of the page header, so taking two from index 2
    // proves that the group header comes right below it, followed by its row.
    EXPECT_EQ(out.pages[2].texts().mid(2, 2), (QStringList{QStringLiteral("Cuenta C"), QStringLiteral("C")}));
    EXPECT_TRUE(out.pages[2].texts().contains(QStringLiteral("Total general")));
}

// Amounts print rounded once, half away from zero, as their digits read (1,2750 is 1,28 though
// the double is 1.27499...); a total is the sum of the amounts as the data holds them, rounded once.
TEST(ReportLayout, RowsAndTheirTotalsPrintAmountsAsTheyRead)
{
    // The exact sum is 1.275 + 1.275 - 0.004 = 2.546, which prints as 2,55. Adding the printed
    // amounts instead would give 1.28 + 1.28 - 0.00 = 2,56. The third row also shows that
    // blankWhenZero looks at the value and not at the rounded text: -0.004 is not zero, so it
    // prints 0,00, and without a minus sign.
    const LaidOutReport out = report::layoutReport(
        listing(), rows({{QStringLiteral("A"), 1.275}, {QStringLiteral("A"), 1.275}, {QStringLiteral("A"), -0.004}}), titled());
    // Header, three rows, subtotal and report footer make six sections, which fill the body
    // exactly. One more row would move the end of the report to a second page.
    ASSERT_EQ(out.pages.size(), 1);
    EXPECT_EQ(out.pages[0].texts(),
              (QStringList{QStringLiteral("Listado Prueba"), QStringLiteral("Hoja 1/1"), QStringLiteral("Cuenta A"),
                           QStringLiteral("A"), QStringLiteral("1,28"), QStringLiteral("A"), QStringLiteral("1,28"),
                           QStringLiteral("A"), QStringLiteral("0,00"), QStringLiteral("Subtotal"), QStringLiteral("3"),
                           QStringLiteral("2,55"), QStringLiteral("Total general"), QStringLiteral("2,55"),
                           QStringLiteral("Pie 1"), QStringLiteral("2,55")}));
    const QString pdf = testdb::scratchDir() + QStringLiteral("/redondeo.pdf");
    report::writePdf(out, pdf);
    const QString shown = pdfText(pdf);
    // Looks for the same texts in the written PDF: 1,28 in two rows, and 2,55 in the subtotal, the
    // general total and the page footer.
    EXPECT_EQ(shown.count(QStringLiteral("1,28")), 2) << shown.toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("2,55")), 3) << shown.toStdString();
}

// Without rows there is no group, so neither a group header nor a subtotal appears, while the
// report footer and the page footer still print their sums as 0,00. FormulaValues is empty too:
// {@TITULO} becomes an empty text, and the blank before it stays in "Listado ".
TEST(ReportLayout, NoRowsGivesOnePageWithHeadersAndZeroTotals)
{
    const LaidOutReport out = report::layoutReport(listing(), rows({}), FormulaValues());
    ASSERT_EQ(out.pages.size(), 1);
    EXPECT_EQ(out.pages[0].texts(),
              (QStringList{QStringLiteral("Listado "), QStringLiteral("Hoja 1/1"), QStringLiteral("Total general"),
                           QStringLiteral("0,00"), QStringLiteral("Pie 1"), QStringLiteral("0,00")}));
}

TEST(ReportLayout, TotalsAreExactMoney)
{
    // A thousand lines of 0,01 and one of 0,07: doubles would drift, Currency does not.
    QList<std::pair<QString, double>> many;
    // A thousand times 0.01 is 10.00, and the row added after the loop makes the total 10.07. That
    // row is alone on the last page, so the page footer there shows 0,07 and a match for 10,07 can
    // only come from the subtotal or the general total.
    for (int i = 0; i < 1000; ++i) { many.append({QStringLiteral("A"), 0.01}); }
    many.append({QStringLiteral("A"), 0.07});
    const LaidOutReport out = report::layoutReport(listing(), rows(many), titled());
    EXPECT_TRUE(out.pages.last().texts().contains(QStringLiteral("10,07")));
    // Five rows a page under the repeated group header: 201 pages, the last with
    // one row and both footers.
    EXPECT_EQ(out.pages.size(), 201);
    // The group began 200 pages earlier, so its header is on this page only through repeatHeader,
    // and it must be there just once.
    EXPECT_EQ(out.pages.last().texts().count(QStringLiteral("Cuenta A")), 1);
}

// The entry report with one entry of three lines, printed on 20/03/2024.
LaidOutReport entryReport()
{
    // Loads the definition from the reports folder of the source tree, not a copy made for the
    // test. A change to that report therefore reaches both tests that use this function.
    const ReportDefinition def = ReportDefinition::load(testdb::sourceDir() + QStringLiteral("/reports/Asientos.rpt"));
    Dataset data;
    const QDateTime date(QDate(2024, 3, 15), QTime(0, 0));
    // Builds one row of 14 values. The first nine describe the entry and are the same in every
    // row; the sequence, account, name, debit and credit vary. Only rows is filled in below and
    // columns is left alone, so the order of the values here matters and must not be changed on
    // its own.
    const auto line = [&](int seq, const char* account, const char* name, double debit, double credit) {
        return QVariantList{qlonglong(42), date, QStringLiteral("2024"), qlonglong(3), QStringLiteral("NCPE"),
                            QStringLiteral("0001"), QStringLiteral("00000123"), QStringLiteral("A"),
                            QStringLiteral("Diferencia de precio"), qlonglong(seq), QString::fromUtf8(account),
                            QString::fromUtf8(name), debit, credit};
    };
    // The entry balances: one debit of 1234.5 against credits of 1000 and 234.5. That is why
    // 1.234,50 is expected three times, once in the debit line and once in each total.
    data.rows = {line(1, "2110100015", "Distribuidora Sur SA", 1234.5, 0), line(2, "5110200001", "Diferencias de precio", 0, 1000),
                 line(3, "1150100001", "IVA Crédito Fiscal", 0, 234.5)};
    // The moment of printing is passed in instead of being read from the clock, so the issue date
    // on the page, and with it the comparison against a stored text, is the same on any day.
    return report::layoutReport(
        def, data, FormulaValues(QStringList{QStringLiteral("EMPRESA = 'Acme SA'"), QStringLiteral("ENQUEMONEDA = '1'")}),
        QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
}

// The comparison is with whole item texts, not parts of them. "NCPE 0001-00000123 A" therefore has
// to be one item joined from four columns, and "2024 - Mes 3" one joined from two.
TEST(ReportLayout, TheEntryReportShowsAnEntry)
{
    const LaidOutReport out = entryReport();
    ASSERT_EQ(out.pages.size(), 1);
    const QStringList texts = out.pages[0].texts();
    for (const QString& expected :
         {QStringLiteral("Acme SA"), QStringLiteral("Asiento Contable"), QStringLiteral("Emitido el 20/03/2024"),
          QStringLiteral("42"), QStringLiteral("15/03/2024"), QStringLiteral("2024 - Mes 3"),
          QStringLiteral("NCPE 0001-00000123 A"), QStringLiteral("Diferencia de precio"), QStringLiteral("2110100015"),
          QStringLiteral("IVA Crédito Fiscal"), QStringLiteral("1.234,50"), QStringLiteral("1.000,00"), QStringLiteral("234,50"),
          QStringLiteral("Totales"), QStringLiteral("Página 1 de 1")}) {
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " not in " << texts.join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(texts.count(QStringLiteral("1.234,50")), 3);   // the debit line and both totals
}

// Everything the painter draws of the entry report, one line an item, compared
// with the layout the program printed before its report outputs became objects.
TEST(ReportLayout, TheEntryReportIsLaidOutItemByItemAsBefore)
{
    // Each item becomes one line with its page, kind, position, size, alignment, font, line width,
    // fill and text. Items keep the order they have on the page, so a changed drawing order fails
    // the comparison as much as a moved item does.
    const LaidOutReport out = entryReport();
    QStringList lines;
    const QSizeF sheet = out.pageLayout.fullRect(QPageLayout::Millimeter).size();
    lines << QStringLiteral("%1 %2x%3 mm %4").arg(out.title).arg(sheet.width(), 0, 'f', 1).arg(sheet.height(), 0, 'f', 1)
                 .arg(out.pageLayout.orientation());
    for (int p = 0; p < out.pages.size(); ++p) {
        for (const report::LaidOutItem& it : out.pages[p].items) {
            // Kind and alignment are written as integers, so renumbering either enum changes this
            // output even if the drawing stays the same. The item's text goes in with the last arg
            // call, together with the fill mark, so a percent sign and digit inside it are not
            // replaced as a placeholder.
            lines << QStringLiteral("%1 %2 %3,%4 %5x%6 a%7 %8 %9%10%11 w%12%13 \"%14\"")
                         .arg(p + 1)
                         .arg(int(it.kind))
                         .arg(it.rect.x(), 0, 'f', 2).arg(it.rect.y(), 0, 'f', 2)
                         .arg(it.rect.width(), 0, 'f', 2).arg(it.rect.height(), 0, 'f', 2)
                         .arg(int(it.align))
                         .arg(it.font.family).arg(it.font.size)
                         .arg(it.font.bold ? QStringLiteral("b") : QString(), it.font.italic ? QStringLiteral("i") : QString())
                         .arg(it.lineWidth)
                         .arg(it.fill ? QStringLiteral(" fill") : QString(), it.text);
        }
    }
    QFile before(testdb::sourceDir() + QStringLiteral("/tests/platform/report/fixtures/Asientos-entrada.txt"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly)) << before.fileName().toStdString();
    // Every line ends in a line feed, the last one included. The stored text is opened without
    // text mode, so its line ends are compared byte for byte, and carriage returns in it would
    // make the test fail.
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(before.readAll()));
}

// A listing of a code, a description and an amount per row, 5 mm rows with a line between
// the columns: what the painter gets for texts that do not fit their boxes.
ReportDefinition narrowColumns()
{
    // There are no page or group sections, so the first row starts right at the top margin, y 10,
    // and the body runs to 90. The upright line spans the whole row, while the horizontal one lies
    // on its bottom edge at y 5; a row that grows has to stretch the first and move the second.
    return ReportDefinition::parse(QStringLiteral(R"({
      "report": "Columnas",
      "page": { "size": { "width": 100, "height": 100 }, "margins": [10, 10, 10, 10] },
      "font": { "family": "DejaVu Sans", "size": 9 },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CODIGO", "T.TEXTO", "T.IMPORTE"] },
      "detail": { "height": 5, "items": [
        { "type": "field", "field": "T.CODIGO", "w": 20, "h": 5 },
        { "type": "field", "field": "T.TEXTO", "x": 20, "w": 40, "h": 5 },
        { "type": "line", "x": 60, "w": 0, "h": 5 },
        { "type": "field", "field": "T.IMPORTE", "x": 60, "w": 20, "h": 5, "align": "right" },
        { "type": "line", "y": 5, "w": 80, "h": 0 } ] }
    })").toUtf8(), QStringLiteral("columnas"));
}

// The values stay variants, so the amount can be a number or a ready-made text. Some tests use a
// text to get one too wide for its 20 mm box.
Dataset threeColumns(const QList<QVariantList>& values)
{
    Dataset d;
    d.columns = {QStringLiteral("CODIGO"), QStringLiteral("TEXTO"), QStringLiteral("IMPORTE")};
    for (const QVariantList& v : values) { d.rows.append(v); }
    return d;
}

// Returns the first text item whose whole text matches, or nullptr. The pointer leads into the
// page's own list, so the report must outlive it and a temporary report must not be passed. A text
// that fits on one page keeps its original form here even when wrapped; one split over pages holds
// only its piece, with line feeds between the lines.
const report::LaidOutItem* itemWithText(const report::LaidOutPage& page, const QString& text)
{
    for (const report::LaidOutItem& it : page.items) {
        if (it.kind == report::LaidOutItem::Kind::Text && it.text == text) { return &it; }
    }
    return nullptr;
}

// A text of words wraps over the lines it needs and its row grows: the next row moves down,
// the line between the columns and the one under the row stretch and move; codes and amounts
// keep to one line in a smaller font. Nothing gets an ellipsis.
TEST(ReportLayout, TextsWrapOrShrinkAndTheirRowGrows)
{
    // The first row brings together a sentence that can wrap at its blanks and a code and an
    // amount that have none. The second row is short, and its position shows by how much the first
    // one grew.
    const QString largo = QStringLiteral("Armado y regulación de la grifería con llave 3/4 de D'Angelo y revisión general");
    const LaidOutReport out = report::layoutReport(
        narrowColumns(),
        threeColumns({{QStringLiteral("GRI-MONO-COC"), largo, QStringLiteral("999.999.999,99")},
                      {QStringLiteral("FLETE"), QStringLiteral("Flete"), 10.0}}),
        FormulaValues());
    ASSERT_EQ(out.pages.size(), 1);
    const report::LaidOutPage& page = out.pages[0];
    const report::LaidOutItem* texto = itemWithText(page, largo);
    ASSERT_NE(texto, nullptr);
    ASSERT_GE(texto->lines.size(), 2);
    EXPECT_EQ(texto->lines.join(QLatin1Char(' ')), largo);
    EXPECT_EQ(texto->font.size, 9);
    const double linea = report::lineHeight(texto->font);
    // The 5 mm box already has room for the first line, so the row grows by one line height for
    // each further line. If the text takes three lines of 4 mm, the growth is 8 mm and the row
    // becomes 13 mm high.
    const double crece = double(texto->lines.size() - 1) * linea;
    EXPECT_NEAR(texto->rect.height(), 5 + crece, 1e-6);
    for (const QString& l : texto->lines) { EXPECT_LE(report::textWidth(texto->font, l), 40 + 1e-6) << l.toStdString(); }

    // An empty lines list means the item is painted as one line from its text. The font must be
    // smaller than the 9 of the definition, but not below the share of it that kSmallestShrink
    // allows, and the text must then fit its width.
    for (const char* palabra : {"GRI-MONO-COC", "999.999.999,99"}) {
        const report::LaidOutItem* it = itemWithText(page, QString::fromUtf8(palabra));
        ASSERT_NE(it, nullptr) << palabra;
        EXPECT_TRUE(it->lines.isEmpty()) << palabra;
        EXPECT_LT(it->font.size, 9) << palabra;
        EXPECT_GE(it->font.size, 9 * report::kSmallestShrink) << palabra;
        EXPECT_LE(report::textWidth(it->font, it->text), it->rect.width() + 1e-6) << palabra;
        EXPECT_NEAR(it->rect.top(), 10, 1e-6) << "beside the text, in place";
    }
    const report::LaidOutItem* siguiente = itemWithText(page, QStringLiteral("FLETE"));
    ASSERT_NE(siguiente, nullptr);
    // The next row would start at 10 + 5 = 15 if nothing had grown; the growth of the first row is
    // added to that.
    EXPECT_NEAR(siguiente->rect.top(), 15 + crece, 1e-6);
    QList<QRectF> lineas;
    for (const report::LaidOutItem& it : page.items) {
        if (it.kind == report::LaidOutItem::Kind::Line) { lineas << it.rect; }
    }
    // Two rows with two lines each, in the order of the definition. Index 0 is therefore the
    // column line of the first row and index 1 the line under it.
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_NEAR(lineas[0].height(), 5 + crece, 1e-6) << "the column line reaches the row's bottom";
    EXPECT_NEAR(lineas[1].top(), 15 + crece, 1e-6) << "the line under the row moves with it";
    for (const QString& t : page.texts()) { EXPECT_FALSE(t.contains(QChar(0x2026))) << t.toStdString(); }
}

// A saved report keeps a wrapped text's lines and a shrunk one's size: printed again it shows
// them whole.
TEST(ReportLayout, ASavedReportKeepsWrappedAndShrunkTexts)
{
    const QString largo = QStringLiteral("Armado y regulación de la grifería con llave 3/4 de D'Angelo y revisión general");
    const LaidOutReport out = report::layoutReport(
        narrowColumns(), threeColumns({{QStringLiteral("GRI-MONO-COC"), largo, QStringLiteral("999.999.999,99")}}), FormulaValues());
    const QString saved = testdb::scratchDir() + QStringLiteral("/columnas-guardado.rpt");
    report::writeSavedReport(out, saved);
    // Kept in a variable of its own because the item pointers taken below lead into its pages.
    const LaidOutReport again = report::readSavedReport(saved);
    ASSERT_EQ(again.pages.size(), 1);
    const report::LaidOutItem* texto = itemWithText(again.pages[0], largo);
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->lines, itemWithText(out.pages[0], largo)->lines);
    EXPECT_EQ(itemWithText(again.pages[0], QStringLiteral("GRI-MONO-COC"))->font.size,
              itemWithText(out.pages[0], QStringLiteral("GRI-MONO-COC"))->font.size);
    const QString pdf = testdb::scratchDir() + QStringLiteral("/columnas-guardado.pdf");
    // The PDF is written from the report that was read back, so a wrapped line or a font size lost
    // in saving would show in the printed text as well.
    report::writePdf(again, pdf);
    const QString shown = pdfText(pdf, true);
    for (const QString& line : texto->lines) { EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.toStdString(); }
    EXPECT_TRUE(shown.contains(QStringLiteral("GRI-MONO-COC")) && shown.contains(QStringLiteral("999.999.999,99"))) << shown.toStdString();
}

// Where an item is drawn (mm): a text of lines where its lines are painted.
QRectF painted(const report::LaidOutItem& it)
{
    // The lines are taken as one block centred vertically on the rectangle. With a rectangle from
    // 10 to 20, two lines and a 4 mm step, the centre is 15, the first line is centred at 13 and
    // the block runs from 11 to 19. It can be taller than the rectangle, and that is what the
    // margin checks have to see. Normalizing first keeps top and bottom in order.
    QRectF r = it.rect.normalized();
    if (!it.lines.isEmpty()) {
        const double step = report::lineHeight(it.font);
        const double first = r.center().y() - double(it.lines.size() - 1) * step / 2;
        r = QRectF(r.left(), first - step / 2, r.width(), double(it.lines.size()) * step);
    }
    return r;
}

// Every text, line, box and picture of a page lies within the area (mm).
QString outside(const LaidOutReport& out, const QRectF& area)
{
    // Describes the first item that sticks out by more than a rounding error, or returns an empty
    // text when none does. Callers compare with an empty QString, so a failure prints the page,
    // the beginning of the text and its position.
    for (qsizetype p = 0; p < out.pages.size(); ++p) {
        for (const report::LaidOutItem& it : out.pages[p].items) {
            const QRectF r = painted(it);
            if (r.left() < area.left() - 1e-6 || r.right() > area.right() + 1e-6 || r.top() < area.top() - 1e-6 ||
                r.bottom() > area.bottom() + 1e-6) {
                return QStringLiteral("page %1: \"%2\" at %3..%4 mm").arg(p + 1).arg(it.text.left(40)).arg(r.top()).arg(r.bottom());
            }
        }
    }
    return {};
}

// A text longer than a page holds starts where its row does and continues on the next pages,
// broken between its lines; one of megabytes is laid out (at once) over a hundred pages at most,
// its last line there saying it is cut (a hundred pages' height of lines: a page holds whole
// lines only, so some pages more).
TEST(ReportLayout, ATextTallerThanThePageContinuesOnTheNextPagesUpToACap)
{
    QString largo = QStringLiteral("Comienzo");
    // Eight characters repeated 524,288 times, after a first word that marks the beginning so the
    // test can tell that the start was kept.
    largo += QStringLiteral(" palabra").repeated(1 << 19);   // 4 MB
    const LaidOutReport out = report::layoutReport(narrowColumns(), threeColumns({{QStringLiteral("A"), largo, 1.0},
                                                                                  {QStringLiteral("B"), QStringLiteral("después"), 2.0}}),
                                                   FormulaValues());
    ASSERT_GT(out.pages.size(), 50);
    ASSERT_LE(out.pages.size(), report::ReportLayout::kMostPagesOfASection * 11 / 10);
    EXPECT_EQ(outside(out, QRectF(10, 10, 80, 80)), QString());
    QStringList lines;
    int lastPage = -1;
    for (qsizetype p = 0; p < out.pages.size(); ++p) {
        for (const report::LaidOutItem& it : out.pages[p].items) {
            // Only the long text has lines here; the codes, the amounts and the short text of the
            // second row fit on one line and are skipped. What is collected is thus the long text
            // alone, in page order.
            if (it.kind != report::LaidOutItem::Kind::Text || it.lines.isEmpty()) { continue; }
            EXPECT_EQ(it.text, it.lines.join(QLatin1Char('\n'))) << "every output shows what the page shows";
            lines += it.lines;
            lastPage = int(p);
        }
    }
    ASSERT_GT(lines.size(), 1000);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Comienzo palabra")));
    const QString all = lines.join(QLatin1Char(' '));
    // The note about the cut must appear once, at the very end, and not on each page where the
    // text breaks off and continues.
    EXPECT_EQ(all.count(QStringLiteral("[texto")), 1);
    EXPECT_TRUE(all.endsWith(QStringLiteral(" palabra ") + report::cutNote())) << all.right(200).toStdString();
    // The cut text ends on the last page, and the check below finds the second row there too: a
    // row that follows a long one uses the room left under it and does not start a new page.
    EXPECT_EQ(lastPage, out.pages.size() - 1) << "the note ends the text, on the page before the next row's";
    EXPECT_TRUE(out.pages.last().texts().contains(QStringLiteral("después")));
}

// A 100 x 120 mm sheet whose page header and footer wrap to several lines, around a detail
// text three pages long: the text continues from page to page under the header as it grew,
// the footer ends at the bottom margin, and nothing is drawn in the margins.
TEST(ReportLayout, GrownPageHeaderAndFooterKeepEverythingWithinTheMargins)
{
    // The header text and the footer text each need more than their 5 mm. The header's line lies
    // below its text and has to move down as the text grows, while the footer's line lies above
    // its text and rises with the top of the section. The body between them shrinks by both
    // growths.
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral(R"({
      "report": "Condiciones",
      "page": { "size": { "width": 100, "height": 120 }, "margins": [10, 10, 10, 10] },
      "font": { "family": "DejaVu Sans", "size": 9 },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CODIGO", "T.TEXTO", "T.IMPORTE"] },
      "pageHeader": { "height": 6, "items": [
        { "type": "text", "text": "Ferretería Industrial del Centro S.R.L. - condiciones generales de venta y de garantía de los equipos entregados", "w": 80, "h": 5 },
        { "type": "line", "y": 5.5, "w": 80, "h": 0 } ] },
      "detail": { "height": 5, "items": [
        { "type": "field", "field": "T.CODIGO", "w": 15, "h": 5 },
        { "type": "field", "field": "T.TEXTO", "x": 15, "w": 50, "h": 5 },
        { "type": "field", "field": "T.IMPORTE", "format": "###,##0.00", "x": 65, "w": 15, "h": 5, "align": "right" } ] },
      "pageFooter": { "height": 6, "items": [
        { "type": "line", "y": 0.5, "w": 80, "h": 0 },
        { "type": "text", "text": "Documento no válido como factura. Los precios incluyen IVA y se mantienen por diez días hábiles desde su emisión. Hoja {#PageNumber} de {#TotalPages}", "y": 1, "w": 80, "h": 5, "font": { "size": 8 } } ] }
    })").toUtf8(), QStringLiteral("condiciones"));
    // The sentences are numbered so that the numbers read back from the PDF prove that each one
    // was printed once and in order across the page breaks.
    QStringList frases;
    for (int i = 1; i <= 90; ++i) { frases << QStringLiteral("Frase %1 de las condiciones.").arg(i); }
    const LaidOutReport out = report::layoutReport(def, threeColumns({{QStringLiteral("A1"), QStringLiteral("Primero"), 10.0},
                                                                      {QStringLiteral("A2"), frases.join(QLatin1Char(' ')), 20.0},
                                                                      {QStringLiteral("A3"), QStringLiteral("Último"), 30.0}}),
                                                   FormulaValues());
    ASSERT_GE(out.pages.size(), 3);
    EXPECT_EQ(outside(out, QRectF(10, 10, 80, 100)), QString());

    const QString pdf = testdb::scratchDir() + QStringLiteral("/condiciones.pdf");
    report::writePdf(out, pdf);
    // The laid-out rectangles were checked above; this looks at the pages as drawn, where glyphs
    // could still reach past their rectangles. The same 100 must go to both helpers, so that
    // pixels and millimetres agree.
    const QList<QImage> hojas = pdfPageImages(pdf, 100);
    ASSERT_EQ(hojas.size(), out.pages.size());
    for (qsizetype p = 0; p < hojas.size(); ++p) { EXPECT_EQ(inkOutside(hojas[p], QRectF(10, 10, 80, 100), 100), QString()) << p + 1; }
    const QStringList textos = pdfText(pdf).split(QLatin1Char('\f'));
    QList<int> leidas;
    for (qsizetype p = 0; p < out.pages.size(); ++p) {
        // The pages of the PDF text are separated by form feeds. Collapsing blanks and line ends
        // puts wrapped lines together again, so a phrase is found wherever it was broken. A page
        // that is missing gives an empty text and fails the checks.
        const QString hoja = textos.value(p).simplified();
        EXPECT_TRUE(hoja.contains(QStringLiteral("condiciones generales de venta y de garantía de los equipos entregados"))) << hoja.toStdString();
        EXPECT_TRUE(hoja.contains(QStringLiteral("Hoja %1 de %2").arg(p + 1).arg(out.pages.size()))) << hoja.toStdString();
        static const QRegularExpression frase(QStringLiteral("Frase (\\d+) de las condiciones\\."));
        // The search runs page by page, so a sentence counts only when it is whole on one page.
        for (auto m = frase.globalMatch(hoja); m.hasNext();) { leidas << m.next().captured(1).toInt(); }
    }
    QList<int> todas;
    for (int i = 1; i <= 90; ++i) { todas << i; }
    EXPECT_EQ(leidas, todas);
    const QString ultima = textos.value(out.pages.size() - 1);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Último")) && ultima.contains(QStringLiteral("30,00"))) << ultima.toStdString();
    EXPECT_TRUE(textos.value(0).contains(QStringLiteral("Primero")) && textos.value(0).contains(QStringLiteral("20,00")))
        << "the long row starts on the first page";
}

// The text of each page of a report printed to PDF, blanks and line ends as single blanks.
QStringList pdfPages(const LaidOutReport& out, const QString& name)
{
    // Taking as many pieces as the report has pages drops what follows the last form feed. If the
    // PDF has fewer pages the list comes out shorter, which is why the caller checks its size
    // before indexing.
    const QString pdf = testdb::scratchDir() + QLatin1Char('/') + name + QStringLiteral(".pdf");
    report::writePdf(out, pdf);
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    pages = pages.mid(0, out.pages.size());
    for (QString& p : pages) { p = p.simplified(); }
    return pages;
}

// Every page shows its own number wherever the form puts it: in the page header and footer, and
// in a detail and a report footer that continue over pages, on the pages they continue on too
// (the end of a long text, a text below it).
TEST(ReportLayout, EveryPageShowsItsOwnNumberInSectionsThatContinue)
{
    // In the detail and the report footer the page number stands behind a text of any length, or
    // in an item below one. Its value depends on the page where that part finally lands, so it can
    // only be filled in once the breaks are decided.
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral(R"({
      "report": "Numerada",
      "page": { "size": { "width": 100, "height": 100 }, "margins": [10, 10, 10, 10] },
      "font": { "family": "DejaVu Sans", "size": 9 },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CODIGO", "T.TEXTO", "T.IMPORTE"] },
      "pageHeader": { "height": 6, "items": [ { "type": "text", "text": "Encabezado, hoja {#PageNumber} de {#TotalPages}", "w": 80, "h": 5 } ] },
      "detail": { "height": 10, "items": [
        { "type": "field", "field": "T.CODIGO", "w": 15, "h": 5 },
        { "type": "text", "text": "{T.TEXTO}, hoja {#PageNumber} de {#TotalPages}", "x": 15, "w": 65, "h": 5 },
        { "type": "text", "text": "Cierre de {T.CODIGO}, hoja {#PageNumber} de {#TotalPages}", "y": 5, "w": 80, "h": 5 } ] },
      "reportFooter": { "height": 10, "items": [
        { "type": "text", "text": "{@NOTA}, hoja {#PageNumber} de {#TotalPages}", "w": 80, "h": 5 },
        { "type": "text", "text": "Fin, hoja {#PageNumber} de {#TotalPages}", "y": 5, "w": 80, "h": 5 } ] },
      "pageFooter": { "height": 6, "items": [ { "type": "text", "text": "Pie, hoja {#PageNumber} de {#TotalPages}", "y": 1, "w": 80, "h": 5 } ] }
    })").toUtf8(), QStringLiteral("numerada"));
    QStringList frases;
    QStringList notas;
    for (int i = 1; i <= 60; ++i) { frases << QStringLiteral("Frase %1 de las condiciones").arg(i); }
    for (int i = 1; i <= 50; ++i) { notas << QStringLiteral("Nota %1 del informe").arg(i); }
    const LaidOutReport out = report::layoutReport(
        def,
        threeColumns({{QStringLiteral("A1"), QStringLiteral("Primero"), 1.0},
                      {QStringLiteral("A2"), frases.join(QStringLiteral(" y ")), 2.0},
                      {QStringLiteral("A3"), QStringLiteral("Último"), 3.0}}),
        FormulaValues(QStringList{QStringLiteral("NOTA = '%1'").arg(notas.join(QStringLiteral(" y ")))}));
    // The expected total comes from the layout itself, since the exact count depends on the font's
    // measures. At least four pages are needed for both long sections to continue.
    const qsizetype n = out.pages.size();
    ASSERT_GE(n, 4);
    const QStringList hojas = pdfPages(out, QStringLiteral("numerada"));
    ASSERT_EQ(hojas.size(), n);
    // Each alternative is what stands right before the number: the fixed labels, the short texts,
    // or the last word of a long text. "condiciones" is the end of row A2 and "informe" the end of
    // the report footer's note.
    static const QRegularExpression numero(QStringLiteral("(Encabezado|Pie|Cierre de A\\d|Fin|Primero|Último|condiciones|informe), hoja (\\d+) de (\\d+)"));
    QStringList vistos;
    for (qsizetype p = 0; p < n; ++p) {
        for (auto m = numero.globalMatch(hojas[p]); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            vistos << hit.captured(1);
            EXPECT_EQ(hit.captured(2) + QLatin1Char('/') + hit.captured(3), QStringLiteral("%1/%2").arg(p + 1).arg(n))
                << hit.captured(0).toStdString() << " on page " << p + 1;
        }
    }
    // The page header and footer must be seen on every page. Everything else must carry its number
    // once in the whole report, so a text split over pages does not repeat its ending on each
    // piece.
    EXPECT_EQ(vistos.count(QStringLiteral("Encabezado")), n);
    EXPECT_EQ(vistos.count(QStringLiteral("Pie")), n);
    for (const char* una : {"Primero", "condiciones", "Último", "Cierre de A1", "Cierre de A2", "Cierre de A3", "informe", "Fin"}) {
        EXPECT_EQ(vistos.count(QString::fromUtf8(una)), 1) << una;
    }
    // These two checks make sure that the case being tested happened. If the row or the footer
    // fitted on one page, all the numbers above could be right without anything having continued.
    EXPECT_FALSE(hojas[0].contains(QStringLiteral("Cierre de A2"))) << "the long row continues on another page";
    EXPECT_FALSE(hojas[n - 1].contains(QStringLiteral("Nota 1 del informe"))) << "the report footer continues on the last page";
}

// A row of a long text in a box taller than the text: when the text's last line is on the page,
// the row ends there, its box cut at the bottom; no page holds only the blank under the text and
// the rest of the box.
TEST(ReportLayout, WhatIsLeftOfASectionBelowItsTextsMakesNoPageOfItsOwn)
{
    // The body is 60 mm high, from 20 to 80. The box is 12 mm and the text 5 mm, so 7 mm of box
    // always remain under the text, however far it grows. That remainder is what could spill over
    // to a page with nothing to read on it.
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral(R"({
      "report": "Recuadro",
      "page": { "size": { "width": 100, "height": 100 }, "margins": [10, 10, 10, 10] },
      "font": { "family": "DejaVu Sans", "size": 9 },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CODIGO", "T.TEXTO", "T.IMPORTE"] },
      "pageHeader": { "height": 10, "items": [ { "type": "text", "text": "Encabezado", "w": 80, "h": 5 } ] },
      "detail": { "height": 12, "items": [
        { "type": "field", "field": "T.TEXTO", "w": 80, "h": 5 },
        { "type": "box", "w": 80, "h": 12 } ] },
      "pageFooter": { "height": 10, "items": [ { "type": "text", "text": "Pie", "w": 80, "h": 5 } ] }
    })").toUtf8(), QStringLiteral("recuadro"));
    // From a text whose last line is well above the page's bottom to one that continues.
    for (int notas = 28; notas <= 40; ++notas) {
        // Adding one note at a time moves the end of the text down in small steps, so that it
        // passes through the last millimetres of the page whatever the exact line height is.
        QStringList frases;
        for (int i = 1; i <= notas; ++i) { frases << QStringLiteral("Nota %1 del informe").arg(i); }
        const LaidOutReport out = report::layoutReport(
            def, threeColumns({{QStringLiteral("A"), frases.join(QStringLiteral(" y ")), 1.0}}), FormulaValues());
        EXPECT_EQ(outside(out, QRectF(10, 10, 80, 80)), QString()) << notas;
        QStringList leido;
        for (qsizetype p = 0; p < out.pages.size(); ++p) {
            const QStringList textos = out.pages[p].texts();
            // The box adds nothing to texts(), so a page with only its header and footer has
            // exactly two. The header comes first and the footer last; taking both away leaves the
            // piece of the long text.
            EXPECT_GT(textos.size(), 2) << notas << " notes: page " << p + 1 << " shows only its header and footer";
            leido += textos.mid(1, textos.size() - 2);
        }
        // A piece of a split text has line feeds between its lines. Simplifying turns them into
        // blanks, so the pieces joined together must equal the text that went in.
        EXPECT_EQ(leido.join(QLatin1Char(' ')).simplified(), frases.join(QStringLiteral(" y "))) << notas;
    }
}

// A report header from a line to more than a page: it comes before the page header on the first
// page while both fit there, and otherwise continues below the page header as any section does;
// the row goes where there is room for it; nothing is lost, cut or drawn over the page footer.
TEST(ReportLayout, AReportHeaderOfAnyLengthContinuesAndLeavesRoomForThePageHeader)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral(R"({
      "report": "Portada",
      "page": { "size": { "width": 100, "height": 100 }, "margins": [10, 10, 10, 10] },
      "font": { "family": "DejaVu Sans", "size": 9 },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CODIGO", "T.TEXTO", "T.IMPORTE"] },
      "reportHeader": { "height": 10, "items": [ { "type": "text", "text": "{@NOTA}", "w": 80, "h": 5 } ] },
      "pageHeader": { "height": 10, "items": [ { "type": "text", "text": "Encabezado {#PageNumber}", "w": 80, "h": 5 } ] },
      "detail": { "height": 5, "items": [ { "type": "field", "field": "T.TEXTO", "w": 80, "h": 5 } ] },
      "pageFooter": { "height": 10, "items": [ { "type": "text", "text": "Pie {#PageNumber}", "w": 80, "h": 5 } ] }
    })").toUtf8(), QStringLiteral("portada"));
    QList<int> largos;
    // Lengths from 1 to 40 in steps of one take the end of the report header past each limit:
    // beside the page header, no longer beside it, and over to the next page. The 200 notes are
    // far more than one page holds.
    for (int k = 1; k <= 40; ++k) { largos << k; }
    largos << 200;
    for (const int k : largos) {
        QStringList notas;
        for (int i = 1; i <= k; ++i) { notas << QStringLiteral("Nota %1 del informe").arg(i); }
        LaidOutReport out;
        // A layout that throws counts as a failure for this length only, and the loop goes on, so
        // one run shows every length that fails.
        try {
            out = report::layoutReport(def, threeColumns({{QStringLiteral("A"), QStringLiteral("renglón"), 1.0}}),
                                       FormulaValues(QStringList{QStringLiteral("NOTA = '%1'").arg(notas.join(QStringLiteral(" y ")))}));
        } catch (const base::RuntimeError& e) {
            ADD_FAILURE() << k << " notes: " << e.what();
            continue;
        }
        EXPECT_EQ(outside(out, QRectF(10, 10, 80, 80)), QString()) << k;
        QStringList leido;
        int renglones = 0;
        for (qsizetype p = 0; p < out.pages.size(); ++p) {
            const QString encabezado = QStringLiteral("Encabezado %1").arg(p + 1);
            const QString pie = QStringLiteral("Pie %1").arg(p + 1);
            for (const report::LaidOutItem& it : out.pages[p].items) {
                if (it.text == pie) { continue; }
                // The page footer starts at 80, so everything else has to end there. The footer
                // itself was skipped above, since it lies below that limit by design.
                EXPECT_LE(painted(it).bottom(), 80 + 1e-6) << k << " notes, page " << p + 1 << ": \"" << it.text.left(30).toStdString() << "\" over the footer";
                if (it.text == QStringLiteral("renglón")) {
                    ++renglones;
                } else if (it.text != encabezado) {
                    // What is neither footer, page header nor the row can only be a piece of the
                    // report header, collected in page order for the comparison after the loop.
                    leido << it.text;
                }
            }
            EXPECT_EQ(out.pages[p].texts().count(encabezado), 1) << k << " notes, page " << p + 1;
            EXPECT_EQ(out.pages[p].texts().count(pie), 1) << k << " notes, page " << p + 1;
        }
        EXPECT_EQ(renglones, 1) << k;
        EXPECT_EQ(leido.join(QLatin1Char(' ')).simplified(), notas.join(QStringLiteral(" y "))) << k;
    }
}

// A sheet whose page header and footer, as they grow, leave no room for a line of the detail
// prints nothing and says why, instead of drawing off the sheet or making pages without end.
TEST(ReportLayout, AFormThatLeavesNoRoomForALineIsAnError)
{
    // The sheet is 40 mm high with 5 mm margins above and below, which leaves 30. Taking off the
    // page header and footer as defined leaves 20 for the detail, so the form looks fine until the
    // header text, wrapped in a box only 40 mm wide, grows over that room. The error can therefore
    // only be found while laying out, not from the heights in the definition.
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral(R"({
      "report": "SinLugar",
      "page": { "size": { "width": 100, "height": 40 }, "margins": [10, 5, 10, 5] },
      "font": { "family": "DejaVu Sans", "size": 9 },
      "query": { "tables": ["T"], "from": "T", "fields": ["T.CODIGO", "T.TEXTO", "T.IMPORTE"] },
      "pageHeader": { "height": 5, "items": [
        { "type": "text", "text": "Un encabezado que ocupa varias líneas de la hoja porque su texto es largo, tan largo que llena todo el lugar que deja el pie de página y no queda nada", "w": 40, "h": 5 } ] },
      "detail": { "height": 5, "items": [ { "type": "field", "field": "T.TEXTO", "w": 80, "h": 5 } ] },
      "pageFooter": { "height": 5, "items": [ { "type": "text", "text": "Pie de página", "w": 80, "h": 5 } ] }
    })").toUtf8(), QStringLiteral("sinlugar"));
    try {
        report::layoutReport(def, threeColumns({{QStringLiteral("A"), QStringLiteral("renglón"), 1.0}}), FormulaValues());
        // Reached only when layoutReport returns, which is the failure here: without this line a
        // layout that did not throw would pass.
        ADD_FAILURE() << "laid out";
    } catch (const base::RuntimeError& e) {
        // The report is named in the message by its "report" property, not by the lower-case name
        // given to parse.
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("El reporte SinLugar no cabe en su hoja"))) << e.what();
    }
}

struct Shown {
    QVariant value;
    QString format;
    bool blankWhenZero;
    QString expected;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// Shown. It makes a failing case show its expected text instead of the bytes of the struct.
void PrintTo(const Shown& s, std::ostream* os) { *os << s.expected.toStdString(); }

class FormatValue : public ::testing::TestWithParam<Shown> {};

TEST_P(FormatValue, AsTheRegionalSettingsSay)
{
    const Shown& s = GetParam();
    EXPECT_EQ(report::formatValue(s.value, s.format, s.blankWhenZero), s.expected);
}

// Commas and points in a format only mark the places of the separators; the regional settings
// choose the characters, so 1234.5 prints as 1.234,50. With no format, a date drops its time and a
// number has no thousands separator. Currency counts in ten-thousandths: raw 12345 is 1.2345,
// printed 1,23. Trailing blanks go and leading ones stay. A text in RTF is reduced to its plain
// words, with the paragraph ends turned into blanks. An invalid variant and a null string both
// give an empty text.
INSTANTIATE_TEST_SUITE_P(
    ReportLayout, FormatValue,
    ::testing::Values(Shown{QVariant(), QString(), false, QString()},
                      Shown{QVariant(QMetaType::fromType<QString>()), QString(), false, QString()},
                      Shown{QDateTime(QDate(2024, 3, 5), QTime(10, 30)), QString(), false, QStringLiteral("05/03/2024")},
                      Shown{QDateTime(QDate(2024, 3, 5), QTime(10, 30)), QStringLiteral("dd/mm/yyyy hh:nn"), false,
                            QStringLiteral("05/03/2024 10:30")},
                      Shown{QDate(2024, 12, 31), QStringLiteral("yyyy-mm-dd"), false, QStringLiteral("2024-12-31")},
                      Shown{1234.5, QStringLiteral("###,##0.00"), false, QStringLiteral("1.234,50")},
                      Shown{-1234.5, QStringLiteral("###,##0.00"), false, QStringLiteral("-1.234,50")},
                      Shown{1234.5, QString(), false, QStringLiteral("1234,5")},
                      Shown{0.0, QStringLiteral("###,##0.00"), true, QString()},
                      Shown{0.0, QStringLiteral("###,##0.00"), false, QStringLiteral("0,00")},
                      Shown{qlonglong(7), QStringLiteral("0000"), false, QStringLiteral("0007")},
                      Shown{QVariant::fromValue(base::Currency::fromRaw(12345)), QStringLiteral("0.00"), false, QStringLiteral("1,23")},
                      Shown{QStringLiteral("FC  "), QString(), false, QStringLiteral("FC")},
                      Shown{QStringLiteral("  codigo"), QString(), false, QStringLiteral("  codigo")},
                      Shown{QStringLiteral("{\\rtf1\\ansi\\deff0 Armado y regulaci\\u243?n\r\n Revisar\\par\r\n}"), QString(), false,
                            QStringLiteral("Armado y regulación Revisar")},
                      Shown{true, QString(), false, QStringLiteral("Verdadero")}));

} // namespace
