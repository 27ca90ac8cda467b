#include "platform/report/ReportPainter.h"

#include "platform/base/VbError.h"
#include "platform/report/ReportText.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <deque>
#include <mutex>

#include <malloc.h>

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

// One line of text in the width from left, placed by the alignment and centred on
// the height middle; never clipped.
void drawLine(QPainter& painter, const QString& text, double left, double width, double middle, double height,
              Qt::Alignment align)
{
    painter.drawText(QRectF(left, middle - height / 2, width, height),
                     int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, text);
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

void paintPage(QPainter& painter, const LaidOutPage& page, double unitsPerMm, Fonts& fonts)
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
                drawLine(painter, item.text, r.left(), r.width(), r.center().y(), r.height(), item.align);
                break;
            }
            // The first line where the one line would be, the others below it.
            const double step = lineHeight(item.font) * unitsPerMm;
            const double first = r.center().y() - (item.lines.size() - 1) * step / 2;
            for (qsizetype i = 0; i < item.lines.size(); ++i) {
                drawLine(painter, item.lines[i], r.left(), r.width(), first + i * step, step, item.align);
            }
            break;
        }
        case LaidOutItem::Kind::Image:
            if (!item.image.isNull()) { painter.drawImage(fittedRect(item.image.size(), r, item.align), item.image); }
            break;
        }
    }
}

// Qt's PDF engine, which printers print through too, deflates each page through
// two buffers of 16 MB that it takes and frees page by page. The C library would
// give that memory back to the system at each free, and every page would fault
// it in anew; kept in the process instead (blocks up to 32 MB from the heap, up
// to 64 MB of it left free there), what a page touches is there for the next.
void keepPageBuffers()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

} // namespace

void paintReport(const LaidOutReport& report, QPagedPaintDevice& device)
{
    keepPageBuffers();
    QPainter painter;
    if (!painter.begin(&device)) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se puede imprimir el reporte %1.").arg(report.title),
                           QStringLiteral("ImpresorReportes"));
    }
    const double unitsPerMm = device.logicalDpiX() / 25.4;
    Fonts fonts;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw base::RuntimeError(base::ErrNumber::FileAccess,
                               QStringLiteral("No se pudo pasar a la hoja %1 del reporte %2.").arg(i + 1).arg(report.title),
                               QStringLiteral("ImpresorReportes"));
        }
        paintPage(painter, report.pages[i], unitsPerMm, fonts);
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
