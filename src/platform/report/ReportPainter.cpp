#include "platform/report/ReportPainter.h"

#include "platform/base/VbError.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

QFont fontOf(const FontSpec& spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    return f;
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

void paintPage(QPainter& painter, const LaidOutPage& page, double unitsPerMm)
{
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
            const QFont font = fontOf(item.font);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(font, painter.device());
            const QString shown = metrics.elidedText(item.text, Qt::ElideRight, r.width());
            painter.drawText(r, int(item.align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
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
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw base::RuntimeError(base::ErrNumber::FileAccess,
                               QStringLiteral("No se pudo pasar a la hoja %1 del reporte %2.").arg(i + 1).arg(report.title),
                               QStringLiteral("ImpresorReportes"));
        }
        paintPage(painter, report.pages[i], unitsPerMm);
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
