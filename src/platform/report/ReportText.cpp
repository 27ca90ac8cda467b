#include "platform/report/ReportText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <limits>
#include <memory>

namespace report {

namespace {

// Pages are measured as a PDF of 600 dpi draws them; a printer of another
// resolution differs by a hair, and nothing painted is clipped.
constexpr double kDpi = 600;
constexpr double kMmPerPx = 25.4 / kDpi;

const QImage& referenceDevice()
{
    thread_local const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = int(std::lround(kDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

struct FontKey {
    QString family;
    double size;
    bool bold;
    bool italic;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed = 0) { return qHashMulti(seed, k.family, k.size, k.bold, k.italic); }

struct Measured {
    explicit Measured(const QFont& f) : font(f), metrics(f, &referenceDevice()) {}
    QFont font;
    QFontMetricsF metrics;
    QHash<char16_t, double> advances;   // px, one character alone
};

Measured& measured(const FontSpec& spec)
{
    thread_local QHash<FontKey, std::shared_ptr<Measured>> fonts;
    const FontKey key{spec.family, spec.size, spec.bold, spec.italic};
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        QFont f(spec.family);
        f.setPointSizeF(spec.size);
        f.setBold(spec.bold);
        f.setItalic(spec.italic);
        found = fonts.insert(key, std::make_shared<Measured>(f));
    }
    return **found;
}

// Whether a text of one line fits a width (px), and its width when it was
// measured: the sum of its characters' advances decides most texts without
// shaping them (kerning and ligatures change a width by far less than the
// margins), and stops as soon as the text is far too wide; a text near the edge
// is shaped.
bool fitsWidth(Measured& m, QStringView text, double width, double* measuredWidth = nullptr)
{
    double sum = 0;
    bool plain = true;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.isMark()) {
            plain = false;
            break;
        }
        auto a = m.advances.constFind(c.unicode());
        if (a == m.advances.constEnd()) { a = m.advances.insert(c.unicode(), m.metrics.horizontalAdvance(c)); }
        sum += *a;
        if (sum > width * 1.1 + 1) {
            if (measuredWidth) { *measuredWidth = 0; }
            return false;
        }
    }
    if (plain && sum * 1.03 + 1 <= width) { return true; }
    const double exact = m.metrics.horizontalAdvance(text.toString());
    if (measuredWidth) { *measuredWidth = exact; }
    return exact <= width + 1e-6;
}

// The width of a text of one line (px): the sum of its characters' advances, or
// its shaped width when it has marks or surrogates.
double naturalWidth(Measured& m, QStringView text)
{
    double sum = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.isMark()) { return m.metrics.horizontalAdvance(text.toString()); }
        auto a = m.advances.constFind(c.unicode());
        if (a == m.advances.constEnd()) { a = m.advances.insert(c.unicode(), m.metrics.horizontalAdvance(c)); }
        sum += *a;
    }
    return sum;
}

QString expandTabs(QString line) { return line.replace(QLatin1Char('\t'), QStringLiteral("    ")); }

QStringView rightTrimmed(QStringView s)
{
    while (!s.isEmpty() && s.back().isSpace()) { s.chop(1); }
    return s;
}

// The text between line breaks: CR LF, LF or CR.
QStringList paragraphsOf(const QString& text)
{
    QStringList out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) { continue; }
        out << text.mid(from, i - from);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) { ++i; }
        from = i + 1;
    }
    out << text.mid(from);
    return out;
}

// The lines of one paragraph at a width (px), at most limit of them; *more is set
// when text is left over.
QStringList wrap(Measured& m, const QString& paragraph, double width, qsizetype limit, bool* more)
{
    *more = false;
    // A paragraph far longer than the lines can hold (a text of megabytes) is laid
    // out only as far as they reach: no character is narrower than a fifth of the
    // font's size.
    const double narrowest = std::max(1.0, m.metrics.height() / 5.0);
    const qsizetype reach = qsizetype(std::min(double(paragraph.size()), double(limit) * (std::ceil(width / narrowest) + 1) + 1));
    const QString part = paragraph.left(reach);
    if (part.isEmpty() || (reach == paragraph.size() && fitsWidth(m, part, width))) { return {paragraph}; }
    QTextLayout layout(part, m.font, &referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qsizetype end = 0;
    layout.beginLayout();
    while (lines.size() < limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) { break; }
        line.setLineWidth(width);
        lines << rightTrimmed(QStringView(part).mid(line.textStart(), line.textLength())).toString();
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    *more = end < paragraph.size();
    return lines;
}

} // namespace

double textWidth(const FontSpec& font, QStringView text)
{
    return measured(font).metrics.horizontalAdvance(text.toString()) * kMmPerPx;
}

double lineHeight(const FontSpec& font) { return measured(font).metrics.lineSpacing() * kMmPerPx; }

QString cutNote() { return QStringLiteral("[texto cortado: no cabe en una hoja]"); }

FittedText fitText(const QString& text, const FontSpec& font, const QSizeF& box, bool shrinkable, double maxHeight)
{
    FittedText fitted;
    fitted.size = font.size;
    // A box of no width has no room to fit a text in: the text shows on one line.
    if (text.isEmpty() || box.width() <= 0) { return fitted; }
    Measured& m = measured(font);
    const double width = box.width() / kMmPerPx;
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t'));
    if (oneLine) {
        double full = 0;
        if (fitsWidth(m, text, width, &full)) { return fitted; }
        // A word too long to fit at the smallest size is not measured in full.
        const double narrowest = std::max(1.0, m.metrics.height() / 5.0);
        if (shrinkable && full <= 0 && double(text.size()) * narrowest * kSmallestShrink <= width) { full = naturalWidth(m, text); }
        if (shrinkable && full > 0) {
            // Quarter points: a few sizes, each font read once. The first size tried is
            // the one the width asks for, so a few steps find it; a font whose metrics
            // misbehave gives up after a bounded number and wraps.
            constexpr int kMostSizes = 64;
            int tried = 0;
            for (double size = std::floor(font.size * width / full * 4) / 4;
                 size >= font.size * kSmallestShrink - 1e-9 && tried < kMostSizes; size -= 0.25, ++tried) {
                FontSpec smaller = font;
                smaller.size = size;
                if (fitsWidth(measured(smaller), text, width)) {
                    fitted.size = size;
                    return fitted;
                }
            }
        }
    }

    // A line of no height (or a size whose metrics overflow) takes no room.
    const double measuredLine = lineHeight(font);
    const double line = std::isfinite(measuredLine) && measuredLine > 0 ? measuredLine : 0;
    const qsizetype unlimited = std::numeric_limits<qsizetype>::max() / 2;
    const double fitting = line > 0 ? std::floor((maxHeight - box.height()) / line + 1e-6) + 1 : INFINITY;
    const qsizetype limit = maxHeight <= 0 || !std::isfinite(maxHeight) || !(fitting < double(unlimited))
        ? unlimited
        : std::max<qsizetype>(1, qsizetype(fitting));
    QStringList paragraphs = paragraphsOf(text);
    while (paragraphs.size() > 1 && rightTrimmed(paragraphs.last()).isEmpty()) { paragraphs.removeLast(); }
    bool more = false;
    for (qsizetype p = 0; p < paragraphs.size() && !more; ++p) {
        const qsizetype room = limit + 1 - fitted.lines.size();   // one line more tells that some are left out
        if (room <= 0) {
            more = true;
            break;
        }
        fitted.lines += wrap(m, expandTabs(paragraphs[p]), width, room, &more);
    }
    if (more || fitted.lines.size() > limit) {
        bool noteMore = false;
        const QStringList note = wrap(m, cutNote(), width, limit, &noteMore);
        fitted.lines = fitted.lines.mid(0, std::max<qsizetype>(0, limit - note.size())) + note;
        fitted.cut = true;
    }
    fitted.growth = double(std::max<qsizetype>(0, fitted.lines.size() - 1)) * line;
    return fitted;
}

} // namespace report
