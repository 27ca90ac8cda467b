// The HTML export of a laid-out report.

#include "platform/report/ReportFiles.h"

#include "platform/base/Cp1252.h"
#include "platform/base/VbError.h"
#include "platform/report/ReportText.h"

#include <QBuffer>
#include <QHash>
#include <QSaveFile>

namespace report {

namespace {

// QString::number ignores the regional settings: the decimal sign is a point, as CSS and SVG need
// (12.5 gives 12.50mm).
QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }
// Without a unit, for SVG coordinates, where the viewBox makes one unit a millimetre.
QString num(double v) { return QString::number(v, 'f', 2); }

QString box(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4").arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString cssFont(const FontSpec& f)
{
    QString family = f.family;
    family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';')).remove(QLatin1Char('<'));
    return QStringLiteral("font:%1%2%3pt '%4',sans-serif")
        .arg(f.italic ? QStringLiteral("italic ") : QString(), f.bold ? QStringLiteral("bold ") : QString(),
             QString::number(f.size, 'f', 1), family);
}

// Whatever is neither right nor centred, justified text included, counts as left. The words serve
// both text-align and the horizontal part of a picture's object-position.
QString textAlign(Qt::Alignment a)
{
    if (a & Qt::AlignRight) { return QStringLiteral("right"); }
    if (a & Qt::AlignHCenter) { return QStringLiteral("center"); }
    return QStringLiteral("left");
}

// The picture as a data URI; Base64 has no character that needs escaping in the src attribute.
QString pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

void writeHtml(const LaidOutReport& report, const QString& path)
{
    // The full sheet, margins included, because the layout has already moved the items by the
    // margins: their positions count from the sheet's corner.
    const QSizeF sheet = report.pageLayout.fullRect(QPageLayout::Millimeter).size();
    QStringList out;
    out << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>")
        << QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">")
        << QStringLiteral("<TITLE>%1</TITLE>").arg(report.title.toHtmlEscaped()) << QStringLiteral("<STYLE>")
        << QStringLiteral("body { margin: 0; background: #909090; }")
        << QStringLiteral(".page { position: relative; margin: 6mm auto; background: white; overflow: hidden; }")
        << QStringLiteral(".t { position: absolute; white-space: pre; color: black; }")
        << QStringLiteral(".i { position: absolute; object-fit: contain; }")
        << QStringLiteral(".g { position: absolute; left: 0; top: 0; }")
        << QStringLiteral("@page { size: %1 %2; margin: 0; }").arg(mm(sheet.width()), mm(sheet.height()))
        << QStringLiteral("@media print { body { background: none; } .page { margin: 0; page-break-after: always; } }")
        << QStringLiteral("</STYLE>") << QStringLiteral("</HEAD>") << QStringLiteral("<BODY>");

    QHash<qint64, QString> images;   // a logo on every page is written once per page, encoded once
    for (const LaidOutPage& page : report.pages) {
        // Kept apart because a page's lines and boxes share one svg element, wherever they stand
        // among its items.
        QStringList shown;
        QStringList drawing;
        for (const LaidOutItem& it : page.items) {
            switch (it.kind) {
            case LaidOutItem::Kind::Text: {
                if (it.text.isEmpty()) { break; }
                // Lines as the page has them: the block of lines centred where the one line would be.
                QRectF r = it.rect;
                double lineHeightMm = r.height();
                if (!it.lines.isEmpty()) {
                    lineHeightMm = lineHeight(it.font);
                    // The block may be taller than the item's box and then sticks out equally
                    // above and below: three lines of 4 mm in a box 10 mm high at 20 mm make a
                    // block of 12 mm starting at 19 mm.
                    const double block = double(it.lines.size()) * lineHeightMm;
                    r = QRectF(r.left(), r.top() + (r.height() - block) / 2, r.width(), block);
                }
                // A single arg call fills every place in one pass, so a "%1" inside the report's
                // own text is left as it is.
                shown << QStringLiteral("<DIV class=\"t\" style=\"%1;line-height:%2;text-align:%3;%4\">%5</DIV>")
                             .arg(box(r), mm(lineHeightMm), textAlign(it.align), cssFont(it.font),
                                  (it.lines.isEmpty() ? it.text : it.lines.join(QLatin1Char('\n'))).toHtmlEscaped());
                break;
            }
            case LaidOutItem::Kind::Image: {
                if (it.image.isNull()) { break; }
                // Copies of a QImage share their cacheKey until one is changed, so the key finds a
                // repeated picture without comparing pixels. The same picture loaded twice has two
                // keys and is encoded twice.
                auto found = images.find(it.image.cacheKey());
                if (found == images.end()) { found = images.insert(it.image.cacheKey(), pngData(it.image)); }
                // The picture keeps its proportions (object-fit: contain); the item's alignment
                // decides on which side the spare width of its box falls.
                shown << QStringLiteral("<IMG class=\"i\" style=\"%1;object-position:%2 center\" alt=\"\" src=\"%3\">")
                             .arg(box(it.rect), textAlign(it.align), *found);
                break;
            }
            case LaidOutItem::Kind::Line:
                // Drawn from corner to corner, so a line that rises to the right, with a negative
                // height, keeps its slope.
                drawing << QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"black\" stroke-width=\"%5\"/>")
                               .arg(num(it.rect.left()), num(it.rect.top()), num(it.rect.right()), num(it.rect.bottom()),
                                    num(it.lineWidth));
                break;
            case LaidOutItem::Kind::Box:
                drawing << QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"black\" "
                                          "stroke-width=\"%6\"/>")
                               .arg(num(it.rect.left()), num(it.rect.top()), num(it.rect.width()), num(it.rect.height()),
                                    it.fill ? QStringLiteral("#e1e1e1") : QStringLiteral("none"), num(it.lineWidth));
                break;
            }
        }
        out << QStringLiteral("<DIV class=\"page\" style=\"width:%1;height:%2\">").arg(mm(sheet.width()), mm(sheet.height()));
        // Lines and boxes under the texts, as on the printed page.
        if (!drawing.isEmpty()) {
            // The viewBox has the same figures as the size in millimetres, so item coordinates go
            // in unscaled.
            out << QStringLiteral("<svg class=\"g\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">")
                       .arg(mm(sheet.width()), mm(sheet.height()), num(sheet.width()), num(sheet.height()))
                << drawing << QStringLiteral("</svg>");
        }
        // Positioned elements without a z-index are painted in document order, so the texts and
        // pictures must follow the svg to lie over it.
        out << shown;
        out << QStringLiteral("</DIV>");
    }
    out << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");

    QSaveFile file(path);
    // The encoding has to match the charset named in the META line.
    QByteArray bytes = base::Cp1252::encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), base::Cp1252::Missing::HtmlReference);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open
    // or a short write skips the commit, so an earlier export at this path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo escribir el archivo %1.").arg(path),
                           QStringLiteral("ImpresorReportes"));
    }
}

} // namespace report
