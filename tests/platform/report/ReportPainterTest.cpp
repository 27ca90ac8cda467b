/*
 * Checks byte for byte that a report written by writePdf carries the same drawing as one painted
 * with plain QPainter::drawText calls. A LaidOutReport built by hand goes to writePdf, then to a
 * reference loop that paints the same items into a second PDF. pdfStreams takes the streams out of
 * both files, and they are compared in file order. Nothing is rendered, so a difference in
 * resolution, page layout or the order of drawing commands fails the test even where the pages
 * would look alike.
 */
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportText.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The streams of a PDF file as written (deflated), in the order of the file, leaving out
// the metadata (it carries the time of writing): the pages' drawing, fonts and pictures.
QList<QByteArray> pdfStreams(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    const QByteArray pdf = f.readAll();
    QList<QByteArray> streams;
    // The marker is 10 bytes long, so the data begins at at + 10. Each search resumes from the end
    // of the stream just read, so bytes inside a stream are not taken for the start of another. A
    // stream without its end stops the loop and keeps those already found.
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
        const qsizetype begin = at + 10;
        const qsizetype end = pdf.indexOf("\nendstream", begin);
        if (end < 0) { break; }
        at = end;
        const QByteArray data = pdf.mid(begin, end - begin);
        if (!data.contains("<?xpacket")) { streams << data; }
    }
    return streams;
}

// Leaves item.lines untouched, so the item is drawn as a single line from item.text unless the
// caller fills lines afterwards.
report::LaidOutItem textItem(const QRectF& mm, const QString& text, Qt::Alignment align, const report::FontSpec& font)
{
    report::LaidOutItem item;
    item.rect = mm;
    item.text = text;
    item.align = align;
    item.font = font;
    return item;
}

// The lines of a report, those it repeats laid out once, are drawn exactly where
// QPainter::drawText draws a line centred in its box: the same PDF, stream for stream.
TEST(ReportPainter, LinesAreDrawnWhereDrawTextDrawsThem)
{
    const report::FontSpec plain{QStringLiteral("DejaVu Sans"), 9, false, false};
    const report::FontSpec bold{QStringLiteral("DejaVu Sans"), 11, true, false};
    const report::FontSpec italic{QStringLiteral("DejaVu Sans"), 7.25, false, true};
    const QStringList texts = {
        QStringLiteral("12.345.678,90"),
        QStringLiteral("Artículo de D'Angelo"),
        QStringLiteral("con blancos al final   "),
        QStringLiteral("   y al principio"),
        QStringLiteral("tab\tCR\rLF\nfin"),
        QStringLiteral("ajuste ﬁnal AV Wa"),                         // ligature and kerning pairs
        QStringLiteral("e\u0301 n\u0303 a\u0308"),                   // combining marks
        QStringLiteral("emoji \U0001F600 fin"),                      // a surrogate pair, another font
        QStringLiteral("עברית שלום"),                                 // right to left
        QStringLiteral("العربية 123"),
        QStringLiteral("שלום   "),
        QStringLiteral("corto\u009Cvariante larga del texto"),       // length variants
        QStringLiteral(" "),
    };
    report::LaidOutReport laid;
    laid.title = QStringLiteral("Líneas");
    laid.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    report::LaidOutPage page;
    double y = 5;
    for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        for (const report::FontSpec& font : {plain, bold, italic}) {
            for (const QString& text : texts) {
                // The 3 alignments, 3 fonts and 13 texts give 117 items, the last at y = 5 + 116 *
                // 1.9 = 225.4 mm and x = 32.54 mm, still inside an A4 page. Both coordinates move
                // by fractions of a millimetre, so positions that round differently are covered.
                // The boxes overlap, which does not matter to the comparison.
                page.items << textItem(QRectF(10 + y / 10, y, 40.3, 4.7), text, align, font);
                y += 1.9;
            }
        }
    }
    // A wrapped text: its lines under its first, a blank line among them.
    report::LaidOutItem wrapped = textItem(QRectF(60, 20, 35, 5), QStringLiteral("uno dos"), Qt::AlignRight, plain);
    wrapped.lines = QStringList{QStringLiteral("primera línea"), QString(), QStringLiteral("12,50"), QStringLiteral("primera línea")};
    page.items << wrapped;
    laid.pages << page << page;   // every text again on the next page, and one only there
    // Lands among the plain items, so on this page the font must change to bold and back.
    laid.pages.last().items.insert(5, textItem(QRectF(60, 40, 35, 5), QStringLiteral("una vez"), Qt::AlignRight, bold));

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    report::writePdf(laid, ours);

    // The same page drawn line by line with QPainter::drawText, as the painter draws it.
    const QString theirs = dir.filePath(QStringLiteral("theirs.pdf"));
    {
        // The block closes before the files are read: the painter goes first, then the writer, and
        // only then is this PDF complete.
        QPdfWriter writer(theirs);
        writer.setTitle(laid.title);
        writer.setCreator(QStringLiteral("Lupario"));
        writer.setResolution(600);
        writer.setPageLayout(laid.pageLayout);
        QPainter painter(&writer);
        // 600 / 25.4 is about 23.62 units per mm, so x = 10 mm becomes about 236.2.
        const double unitsPerMm = writer.logicalDpiX() / 25.4;
        // A deque keeps its elements in place when emplace_back adds one, so the pointers held in
        // font and shown stay valid; a vector could move them.
        std::deque<std::pair<report::FontSpec, QFont>> fonts;
        for (int p = 0; p < laid.pages.size(); ++p) {
            if (p > 0) { writer.newPage(); }
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QFont* shown = nullptr;
            for (const report::LaidOutItem& item : laid.pages[p].items) {
                const QRectF r(item.rect.x() * unitsPerMm, item.rect.y() * unitsPerMm, item.rect.width() * unitsPerMm,
                               item.rect.height() * unitsPerMm);
                // The family is left out of the match, which holds only while every item uses the
                // same one, as here.
                const auto found = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) {
                    return f.first.size == item.font.size && f.first.bold == item.font.bold && f.first.italic == item.font.italic;
                });
                const QFont* font = nullptr;
                if (found != fonts.end()) {
                    font = &found->second;
                } else {
                    QFont f(item.font.family);
                    f.setPointSizeF(item.font.size);
                    f.setBold(item.font.bold);
                    f.setItalic(item.font.italic);
                    font = &fonts.emplace_back(item.font, f).second;
                }
                // setFont is called only on a change, and again for the first item of each page
                // because shown starts there as null.
                if (font != shown) {
                    painter.setFont(*font);
                    shown = font;
                }
                painter.setPen(Qt::black);
                const int flags = int(item.align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip;
                const auto line = [&](const QString& text, double middle, double height) {
                    painter.drawText(QRectF(r.left(), middle - height / 2, r.width(), height), flags, text);
                };
                if (item.lines.isEmpty()) {
                    line(item.text, r.center().y(), r.height());
                    continue;
                }
                const double step = report::lineHeight(item.font) * unitsPerMm;
                // Centres the block of lines on the box. With the 4 lines of the wrapped item, the
                // middles fall at -1.5, -0.5, +0.5 and +1.5 steps from the centre, and the blank
                // second line still takes its step.
                const double first = r.center().y() - (item.lines.size() - 1) * step / 2;
                for (qsizetype i = 0; i < item.lines.size(); ++i) { line(item.lines[i], first + i * step, step); }
            }
        }
    }

    const QList<QByteArray> a = pdfStreams(ours);
    const QList<QByteArray> b = pdfStreams(theirs);
    // pdfStreams gives an empty list when a file cannot be opened, and two empty lists would
    // compare equal. The size check after it keeps b[i] within range.
    ASSERT_GE(a.size(), 2);
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) { EXPECT_EQ(a[i], b[i]) << "stream " << i; }
}

} // namespace
