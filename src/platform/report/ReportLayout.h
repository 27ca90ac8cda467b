#pragma once

#include "platform/base/Currency.h"
#include "platform/report/FormulaValues.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDefinition.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// The picture that a field's bytes hold. The format is read from the first bytes (PNG, JPEG,
// GIF, BMP), so that only that format's reader is asked: with no format given, Qt asks every
// installed image plugin first, and on Debian 13 the Qt PDF module's brings Qt Network, curl
// and GnuTLS with it. Other bytes are left to the readers to recognise. Null when unreadable.
QImage imageFromBytes(const QByteArray& bytes);

// What a report puts on its pages, ready to paint: positions in millimetres
// from the top-left corner of the sheet.
struct LaidOutItem {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QImage image;       // Image: drawn as large as fits its box, keeping its proportions
    // Field, sum and count items: the number or date behind the text (null for
    // texts and blanks), so that a spreadsheet keeps it as a number or a date.
    QVariant value;
    QString format;     // the number or date mask the text was written with
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;      // Text: the size is the one painted, smaller when the text shrank to fit
    // Text: the lines painted, top to bottom, when the text is not painted on one
    // line as it is (it wraps, or has line breaks or tabs of its own); the first
    // line sits where the one line would, centred in the box's height as the form
    // gives it, the others below it (ReportText.h).
    QStringList lines;
    double lineWidth = 0.2;
    bool fill = false;
};

struct LaidOutPage {
    QList<LaidOutItem> items;
    // The texts of the page from top to bottom, left to right (tests, previews).
    QStringList texts() const;
};

struct LaidOutReport {
    QString title;
    QPageLayout pageLayout;
    QList<LaidOutPage> pages;
};

// Lays out a report: the report header, then on every page the page header,
// group headers and footers around the detail rows, the report footer, and the
// page footer at the bottom of every page. Nothing is cut: a text that does not
// fit its box shrinks or wraps (fitText), and its section grows by the lines it
// wraps to: what lies below the text moves down, boxes and lines that reach
// below it stretch. A section that does not fit above the page footer goes to
// the next page (a group header takes its first detail row with it); one taller
// than a page starts where it is and continues on the next pages, broken between
// the lines of its texts, under the page header and the group headers that
// repeat (kMostPagesOfASection pages of it at most: a text longer than that ends
// saying it is cut), each part showing its page's number; what is left of it below
// its last line, blank or the rest of a box, ends on the page. A report header too
// tall to leave the first page header its room comes below it. Nothing is drawn
// outside the margins: the page footer, as its texts grow, ends at the bottom
// margin, and the room of a page is what the page header and footer leave as they
// grow. Sums add in Currency over their section's rows: the group's in a group
// section, the page's in the page footer (a row counts on the page where it
// starts), all rows in the report sections, the rows so far in the detail. Sub-reports given to add() after the main
// report continue on the same pages, under the main report's page header and
// footer. An image item shows a picture file (which must exist) or the bytes of
// a field (nothing when they are Null or empty); a picture that cannot be read
// is an error (RuntimeError), and so is a form whose page header and footer
// leave no room for a line of what it prints. UI thread or any thread (no widgets).
class ReportLayout {
public:
    static constexpr int kMostPagesOfASection = 100;

    ReportLayout(const ReportDefinition& main, FormulaValues formulas, QDateTime printedAt);

    // The main report's rows first, then any sub-reports with theirs.
    void add(const ReportDefinition& def, const Dataset& data);
    LaidOutReport finish();

private:
    struct Scope {
        const ReportDefinition* def = nullptr;
        const Dataset* data = nullptr;
        int row = -1;         // the row whose fields a section shows
        int from = 0;         // rows that its sums and counts cover
        int to = 0;
    };

    // A section's items relative to its top-left corner, and its height once its
    // texts are fitted.
    struct Built {
        QList<LaidOutItem> items;
        double height = 0;
    };

    void openPage();
    void startPage();
    void newPage(double need);
    void finishPage();
    bool fresh() const;
    double sheetBottom() const;
    double pageFooterHeight();
    QList<Built> repeatedHeaders();
    double freshRoom();
    // mainRow: the main report's row that the section shows, counted on the page it starts on.
    void place(const Section& section, const Scope& scope, double keepWith = 0, int mainRow = -1);
    void flow(Built built, int mainRow);
    void emitSection(const Section& section, const Scope& scope);
    Built build(const Section& section, const Scope& scope, double room);
    void put(Built built);
    static QVariant fieldValue(const Scope& scope, int field);
    QString partsText(const QList<TextPart>& parts, const Scope& scope) const;
    bool shown(const ReportItem& item, const Scope& scope) const;
    QString formulaText(const ReportItem& item) const;
    QString itemText(const ReportItem& item, const Scope& scope) const;
    QVariant itemValue(const ReportItem& item, const Scope& scope) const;
    static base::Currency sumOf(const ReportItem& item, const Scope& scope);
    QImage itemImage(const ReportItem& item, const Scope& scope);

    const ReportDefinition& m_main;
    FormulaValues m_formulas;
    QDateTime m_printedAt;
    LaidOutReport m_out;
    QSizeF m_page;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    bool m_pageOpen = false;

    // The main report's rows, for the page header and footer.
    const Dataset* m_mainData = nullptr;
    int m_pageFirstRow = -1;
    int m_pageLastRow = -1;
    int m_pageRow = -1;       // a row that continues on the page from the one before
    int m_nextRow = 0;

    // Open groups of the report being laid out, for repeated headers.
    const ReportDefinition* m_current = nullptr;
    const Dataset* m_currentData = nullptr;
    QList<int> m_groupFrom;
    QList<int> m_groupTo;
    bool m_inDetail = false;

    QHash<QString, QImage> m_imageFiles;   // decoded once however many pages show them
    // A field's picture too (a logo repeated with its header), so that the page writer, which
    // keeps a picture once however often it is drawn, writes it once.
    QHash<QByteArray, QImage> m_imageFields;
};

// A whole report in one call.
LaidOutReport layoutReport(const ReportDefinition& def, const Dataset& data, const FormulaValues& formulas,
                           const QDateTime& printedAt = QDateTime::currentDateTime());

// A value as a report shows it: dates in the short date (or the date mask),
// numbers with the regional separators (or the number mask), texts without
// trailing blanks, rich text as its text (RtfText.h), Null as nothing.
QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero = false);

} // namespace report
