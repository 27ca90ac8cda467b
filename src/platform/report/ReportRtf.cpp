// The RTF export of a laid-out report: lines of text at tab stops, for a word processor.

#include "platform/report/ReportFiles.h"

#include "platform/base/Cp1252.h"
#include "platform/base/VbError.h"

#include <QBuffer>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// RTF lengths are twips, 1440 to the inch, and an inch is 25.4 mm: a sheet 210 mm wide comes out
// as 11906.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

int twips(double mm) { return int(std::lround(mm * kTwipsPerMm)); }

// Text as RTF: its control characters escaped, the code page's characters as \'hh, others as \uN?.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The blank ends the control word and is swallowed by the reader; without it the
            // letters that follow would join the word.
            out += "\\tab ";
        } else if (u < 0x20) {
            // Line breaks and other control characters become blanks, so an item stays within its
            // paragraph.
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // Encoded one character at a time. A '?' coming back is taken to mean that the code
            // page lacks the character; a real '?' is below 0x80 and has already been written
            // above.
            const QByteArray b = base::Cp1252::encode(QString(c));
            if (b.size() == 1 && b[0] != '?') {
                out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
    return out;
}

// Numbers the font families by order of first use. The number is the position in m_names, and both
// the text's \f and the table rely on it, so names are only appended.
class Fonts {
public:
    int index(const QString& family)
    {
        const qsizetype i = m_names.indexOf(family);
        if (i >= 0) { return int(i); }
        m_names << family;
        return int(m_names.size() - 1);
    }
    // Complete only after the whole body has been built, since index() adds families while the
    // runs are written.
    QByteArray table() const
    {
        QByteArray t = "{\\fonttbl";
        for (int i = 0; i < m_names.size(); ++i) {
            t += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset0 " + rtfText(m_names[i]) + ";}";
        }
        return t + "}";
    }

private:
    QStringList m_names;
};

// The picture as hexadecimal PNG: \picw and \pich give its pixels, the goals its size on paper in
// twips, the largest that fits the box in proportion. A 400 x 200 picture in a box of 50 x 50 mm
// shows at 50 x 25 mm, goals 2835 and 1417.
QByteArray picture(const QImage& image, const QRectF& box)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QSizeF shown = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
                     + "\\picwgoal" + QByteArray::number(twips(shown.width())) + "\\pichgoal"
                     + QByteArray::number(twips(shown.height())) + "\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) { out += hex.mid(i, 128) + "\r\n"; }
    return out + "}";
}

} // namespace

// Builds the body first and the header after it, because the font table needs the families met in
// the body; then writes the document in one go. Each line becomes a paragraph whose items are
// placed by tab stops.
void writeRtf(const LaidOutReport& report, const QString& path)
{
    const QSizeF sheet = report.pageLayout.fullRect(QPageLayout::Millimeter).size();
    // The margins are where the report's items begin, so that the tab stops keep their places.
    double left = sheet.width();
    double top = sheet.height();
    for (const LaidOutPage& page : report.pages) {
        for (const LaidOutItem& it : page.items) {
            left = std::min(left, it.rect.left());
            top = std::min(top, it.rect.top());
        }
    }
    // Between nothing and a quarter of the sheet. A report without items leaves left at the
    // sheet's full width, which this brings down to the quarter: 52.5 mm of 210.
    left = std::clamp(left, 0.0, sheet.width() / 4);
    top = std::clamp(top, 0.0, sheet.height() / 4);

    Fonts fonts;
    QByteArray body;
    for (int p = 0; p < report.pages.size(); ++p) {
        if (p > 0) { body += "\\page\r\n"; }
        // Starts again at the top margin on each page, so that the first line's space before is
        // measured from there.
        double bottom = top;
        for (const ReportLine& line : pageLines(report.pages[p])) {
            QByteArray tabs;
            QByteArray runs;
            double at = 0;   // where the text of the line has reached, roughly
            for (const LaidOutItem* it : line.items) {
                const double x = it->rect.left() - left;
                double stop = x;
                QByteArray kind;
                if (it->kind == LaidOutItem::Kind::Text && (it->align & Qt::AlignRight)) {
                    stop = it->rect.right() - left;
                    kind = "\\tqr";
                } else if (it->kind == LaidOutItem::Kind::Text && (it->align & Qt::AlignHCenter)) {
                    stop = it->rect.center().x() - left;
                    kind = "\\tqc";
                }
                // Each \tx goes with one \tab, so the tabs of the line meet their stops in order.
                // An item starting within half a millimetre of the text so far gets neither and
                // simply follows it; an item at the left margin needs none.
                if (stop > at + 0.5) {
                    tabs += kind + "\\tx" + QByteArray::number(twips(stop));
                    runs += "\\tab";
                }
                if (it->kind == LaidOutItem::Kind::Image) {
                    runs += picture(it->image, it->rect);
                    at = x + it->rect.width();
                } else {
                    const FontSpec& f = it->font;
                    // \fs counts half points: 9.5 points is \fs19. The braces keep font, bold and
                    // italic to this item, and the blank ends the last control word.
                    runs += "{\\f" + QByteArray::number(fonts.index(f.family)) + "\\fs"
                            + QByteArray::number(int(std::lround(f.size * 2))) + (f.bold ? "\\b" : "") + (f.italic ? "\\i" : "")
                            + ' ' + rtfText(it->text) + '}';
                    // Takes a character as about half the font size wide, 0.18 mm per point: ten
                    // characters at 10 points count as 18 mm.
                    at = std::max(stop, x) + it->text.size() * f.size * 0.18;
                }
            }
            const int before = twips(std::max(0.0, line.top - bottom));
            // \pard drops the tab stops of the paragraph before. A negative \sl is an exact line
            // height, where a positive one could grow; the minimum of 1 mm keeps it from being
            // zero, which would mean automatic height.
            body += "\\pard\\plain" + tabs + "\\sb" + QByteArray::number(before) + "\\sl-"
                    + QByteArray::number(twips(std::max(line.height, 1.0))) + "\\slmult0 " + runs + "\\par\r\n";
            bottom = line.top + line.height;
        }
    }

    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n" + fonts.table() + "\r\n";
    doc += "{\\info{\\title " + rtfText(report.title) + "}}\r\n";
    // fullRect already follows the orientation, so width and height are not swapped here for a
    // landscape sheet.
    doc += "\\paperw" + QByteArray::number(twips(sheet.width())) + "\\paperh" + QByteArray::number(twips(sheet.height()))
           + "\\margl" + QByteArray::number(twips(left)) + "\\margr" + QByteArray::number(twips(left)) + "\\margt"
           + QByteArray::number(twips(top)) + "\\margb" + QByteArray::number(twips(top))
           + (report.pageLayout.orientation() == QPageLayout::Landscape ? "\\landscape" : "") + "\r\n";
    doc += body + "}\r\n";

    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any of the three steps leaves an earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(doc) != doc.size() || !file.commit()) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo escribir el archivo %1.").arg(path),
                           QStringLiteral("ImpresorReportes"));
    }
}

} // namespace report
