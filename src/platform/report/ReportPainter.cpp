#include "platform/report/ReportPainter.h"

#include "platform/base/VbError.h"
#include "platform/report/ReportText.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <deque>
#include <memory>
#include <unordered_map>

namespace report {

namespace {

// The fonts of a print, each made once.
class Fonts {
public:
    const QFont& of(const FontSpec& spec)
    {
        const auto same = [&spec](const FontSpec& s) {
            return s.size == spec.size && s.bold == spec.bold && s.italic == spec.italic && s.family == spec.family;
        };
        if (m_last && same(m_last->spec)) { return m_last->font; }
        for (Entry& e : m_fonts) {
            if (same(e.spec)) {
                m_last = &e;
                return e.font;
            }
        }
        QFont f(spec.family);
        f.setPointSizeF(spec.size);
        f.setBold(spec.bold);
        f.setItalic(spec.italic);
        m_last = &m_fonts.emplace_back(Entry{spec, f});
        return m_last->font;
    }

private:
    struct Entry {
        FontSpec spec;
        QFont font;
    };
    std::deque<Entry> m_fonts;
    Entry* m_last = nullptr;
};

// The lines of a print drawn as
// QPainter::drawText(box, align | AlignVCenter | TextSingleLine | TextDontClip)
// draws them: on one line, moved by the alignment, centred on the box's height,
// never clipped. A report repeats its amounts, codes and units row after row:
// a line it shows more than once is laid out once and drawn from that layout at
// the same point.
class Lines {
public:
    explicit Lines(const LaidOutReport& report)
    {
        for (const LaidOutPage& page : report.pages) {
            for (const LaidOutItem& item : page.items) {
                if (item.kind != LaidOutItem::Kind::Text) { continue; }
                if (item.lines.isEmpty()) {
                    ++m_times[item.text];
                } else {
                    for (const QString& line : item.lines) { ++m_times[line]; }
                }
            }
        }
    }

    // painter's font is font (an entry of Fonts, which lives as long as the print).
    void draw(QPainter& painter, const QFont& font, const QString& text, const QRectF& box, Qt::Alignment align)
    {
        if (text.isEmpty()) { return; }
        // A text of length variants (U+009C between them) is drawText's own.
        if (m_times.value(text) < 2 || text.contains(QChar(0x9C))) {
            painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, text);
            return;
        }
        if (m_laid.size() >= kMostKept) { m_laid.clear(); }
        std::unique_ptr<QTextLayout>& laid = m_laid[Key{&font, text}];
        if (!laid) { laid = layOut(painter.font(), painter.layoutDirection(), text); }
        const QTextLine line = laid->lineAt(0);
        double x = 0;
        if (align & Qt::AlignRight) {
            x = box.width() - line.horizontalAdvance();
        } else if (align & Qt::AlignHCenter) {
            x = (box.width() - line.horizontalAdvance()) / 2;
        }
        const double y = (box.height() - (line.ascent() + line.descent())) / 2;
        line.draw(&painter, QPointF(box.x() + x, box.y() + y));
    }

private:
    // A long report of distinct texts keeps no more than this many.
    static constexpr std::size_t kMostKept = 8192;

    struct Key {
        const QFont* font;
        QString text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return qHashMulti(0, k.font, k.text); }
    };

    static std::unique_ptr<QTextLayout> layOut(const QFont& font, Qt::LayoutDirection direction, QString text)
    {
        // On one line: line breaks and tabs are blanks.
        for (QChar& c : text) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) { c = QLatin1Char(' '); }
        }
        auto layout = std::make_unique<QTextLayout>(text, font);
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(direction);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        return layout;
    }

    QHash<QString, int> m_times;   // how many times the report shows a line
    std::unordered_map<Key, std::unique_ptr<QTextLayout>, KeyHash> m_laid;
};

// The box of one line of a text box: its width, centred on middle.
QRectF lineBox(const QRectF& box, double middle, double height)
{
    return QRectF(box.left(), middle - height / 2, box.width(), height);
}

// A picture in its box: as large as fits, keeping its proportions, placed by
// the horizontal alignment and centred vertically.
QRectF fittedRect(const QSizeF& picture, const QRectF& box, Qt::Alignment align)
{
    if (picture.isEmpty()) { return {}; }
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    double x = box.left();
    if (align & Qt::AlignRight) {
        x = box.right() - size.width();
    } else if (align & Qt::AlignHCenter) {
        x = box.left() + (box.width() - size.width()) / 2;
    }
    return QRectF(QPointF(x, box.top() + (box.height() - size.height()) / 2), size);
}

void paintPage(QPainter& painter, const LaidOutPage& page, double unitsPerMm, Fonts& fonts, Lines& lines)
{
    const QFont* shown = nullptr;   // the painter's font, set only when it changes
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto toDevice = [unitsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * unitsPerMm, mm.y() * unitsPerMm, mm.width() * unitsPerMm, mm.height() * unitsPerMm);
    };
    for (const LaidOutItem& item : page.items) {
        const QRectF r = toDevice(item.rect);
        switch (item.kind) {
        case LaidOutItem::Kind::Line:
        case LaidOutItem::Kind::Box: {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(item.lineWidth * unitsPerMm, 1.0));
            painter.setPen(pen);
            if (item.kind == LaidOutItem::Kind::Line) {
                painter.drawLine(r.topLeft(), r.bottomRight());
            } else {
                painter.setBrush(item.fill ? QBrush(QColor(225, 225, 225)) : QBrush(Qt::NoBrush));
                painter.drawRect(r);
                painter.setBrush(Qt::NoBrush);
            }
            break;
        }
        case LaidOutItem::Kind::Text: {
            if (item.text.isEmpty()) { break; }
            const QFont& font = fonts.of(item.font);
            if (&font != shown) {
                painter.setFont(font);
                shown = &font;
            }
            painter.setPen(Qt::black);
            if (item.lines.isEmpty()) {
                lines.draw(painter, font, item.text, lineBox(r, r.center().y(), r.height()), item.align);
                break;
            }
            // The first line where the one line would be, the others below it.
            const double step = lineHeight(item.font) * unitsPerMm;
            const double first = r.center().y() - (item.lines.size() - 1) * step / 2;
            for (qsizetype i = 0; i < item.lines.size(); ++i) {
                lines.draw(painter, font, item.lines[i], lineBox(r, first + i * step, step), item.align);
            }
            break;
        }
        case LaidOutItem::Kind::Image:
            if (!item.image.isNull()) { painter.drawImage(fittedRect(item.image.size(), r, item.align), item.image); }
            break;
        }
    }
}

} // namespace

void paintReport(const LaidOutReport& report, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se puede imprimir el reporte %1.").arg(report.title),
                           QStringLiteral("ImpresorReportes"));
    }
    const double unitsPerMm = device.logicalDpiX() / 25.4;
    Fonts fonts;
    Lines lines(report);
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw base::RuntimeError(base::ErrNumber::FileAccess,
                               QStringLiteral("No se pudo pasar a la hoja %1 del reporte %2.").arg(i + 1).arg(report.title),
                               QStringLiteral("ImpresorReportes"));
        }
        paintPage(painter, report.pages[i], unitsPerMm, fonts, lines);
    }
    if (!painter.end()) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se pudo terminar el reporte %1.").arg(report.title),
                           QStringLiteral("ImpresorReportes"));
    }
}

void writePdf(const LaidOutReport& report, const QString& path)
{
    if (QFile::exists(path) && !QFile::remove(path)) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se puede reemplazar el archivo %1.").arg(path),
                           QStringLiteral("ImpresorReportes"));
    }
    {
        QPdfWriter writer(path);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Lupario"));
        writer.setResolution(600);
        writer.setPageLayout(report.pageLayout);
        paintReport(report, writer);
    }
    // The writer reports nothing when the file could not be written.
    if (!QFile::exists(path) || QFile(path).size() == 0) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo escribir el archivo %1.").arg(path),
                           QStringLiteral("ImpresorReportes"));
    }
}

void printReport(const LaidOutReport& report, QPrinter& printer)
{
    // Size and orientation one by one: a whole layout with no margins may be
    // refused by a printer that cannot print to the edge, and then nothing of
    // it would apply. The full page puts the origin at the corner of the sheet.
    printer.setFullPage(true);
    printer.setPageSize(report.pageLayout.pageSize());
    printer.setPageOrientation(report.pageLayout.orientation());
    printer.setDocName(report.title);
    paintReport(report, printer);
}

} // namespace report
