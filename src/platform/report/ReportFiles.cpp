/*
 * Two helpers for the exports: one sorts a laid-out page's texts and pictures into lines, the
 * other reads a saved report back and sends it to the output its format code selects.
 */
#include "platform/report/ReportFiles.h"

#include "platform/base/VbError.h"
#include "platform/report/ReportOutput.h"

#include <algorithm>

namespace report {

// The lines hold pointers into page.items, so the page must outlive them unchanged.
QList<ReportLine> pageLines(const LaidOutPage& page)
{
    QList<const LaidOutItem*> items;
    for (const LaidOutItem& it : page.items) {
        const bool shown = (it.kind == LaidOutItem::Kind::Text && !it.text.isEmpty())
                           || (it.kind == LaidOutItem::Kind::Image && !it.image.isNull());
        if (shown) { items.append(&it); }
    }
    std::stable_sort(items.begin(), items.end(), [](const LaidOutItem* a, const LaidOutItem* b) {
        return a->rect.top() < b->rect.top();
    });
    QList<ReportLine> lines;
    for (const LaidOutItem* it : items) {
        // Tops are compared with the line's first item, not its latest, so small steps cannot add
        // up: after 10.0, a top of 10.8 joins the line and 11.2 starts another.
        if (lines.isEmpty() || it->rect.top() > lines.last().top + 1.0) {
            lines.append(ReportLine{it->rect.top(), 0, {}});
        }
        ReportLine& line = lines.last();
        line.items.append(it);
        line.height = std::max(line.height, it->rect.bottom() - line.top);
    }
    for (ReportLine& line : lines) {
        std::stable_sort(line.items.begin(), line.items.end(), [](const LaidOutItem* a, const LaidOutItem* b) {
            return a->rect.left() < b->rect.left();
        });
    }
    return lines;
}

void exportSavedReport(const QString& savedPath, int formatCode, const QString& target)
{
    // Read first, so that a bad source throws before any output is made.
    const LaidOutReport pages = readSavedReport(savedPath);
    const std::unique_ptr<ReportOutput> output = fileOutput(formatCode, target);
    output->check();
    output->send(pages, nullptr);
}

} // namespace report
