// The spreadsheet export of a laid-out report, through libxlsxwriter.

#include "platform/report/ReportFiles.h"

#include "platform/base/VbError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Names the path the caller asked for, not the scratch file. Being noreturn, it lets the code
// after a check rely on that check.
[[noreturn]] void fail(const QString& path)
{
    throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo escribir el archivo %1.").arg(path),
                       QStringLiteral("ImpresorReportes"));
}

// The places where the report's texts start, a column each: left edges closer
// than this are one column.
constexpr double kSameColumnMm = 1.5;

// The edges come out ascending, as the binary search of columnOf needs. Each left is compared with
// the last edge kept, not with the left before it, so a chain of small steps cannot merge into one
// wide column: 10, 11, 11.4 and 12 give the edges 10 and 12.
QList<double> columnEdges(const LaidOutReport& report)
{
    QList<double> lefts;
    for (const LaidOutPage& page : report.pages) {
        for (const ReportLine& line : pageLines(page)) {
            for (const LaidOutItem* it : line.items) { lefts << it->rect.left(); }
        }
    }
    std::sort(lefts.begin(), lefts.end());
    QList<double> edges;
    for (double x : lefts) {
        if (edges.isEmpty() || x > edges.last() + kSameColumnMm) { edges << x; }
    }
    return edges;
}

// The last edge not beyond left plus half the tolerance. With edges 10 and 12, a left of 11 looks
// up 11.75 and gets column 0, while 11.4 looks up 12.15 and gets column 1, the nearer one.
int columnOf(const QList<double>& edges, double left)
{
    const auto it = std::upper_bound(edges.begin(), edges.end(), left + kSameColumnMm / 2);
    return std::max(0, int(it - edges.begin()) - 1);
}

// A number or date mask of the report as the spreadsheet writes it ("###,##0.00" is valid as it is).
QByteArray excelMask(const LaidOutItem& it)
{
    // The item's own mask goes before the defaults by type; an empty result leaves the cell's
    // number format unset.
    if (!it.format.isEmpty()) { return it.format.toUtf8(); }
    if (it.value.typeId() == QMetaType::QDate) { return "dd/mm/yyyy"; }
    if (it.value.typeId() == QMetaType::QDateTime) { return "dd/mm/yyyy hh:mm"; }
    return {};
}

// One workbook format for each distinct look, instead of one per cell. The formats belong to the
// workbook, which frees them when it is closed, so the pointers kept here must not be used after
// that.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    lxw_format* of(const LaidOutItem& it, const QByteArray& mask)
    {
        // The key must hold whatever is set on the format below; a property set but left out of it
        // would make cells share a wrong format. The mask comes last, so a '|' inside it cannot be
        // confused with a separator.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(it.font.bold)
                                .arg(it.font.italic)
                                .arg(it.font.size)
                                .arg(int(it.align & Qt::AlignHorizontal_Mask))
                                .arg(QString::fromUtf8(mask));
        if (lxw_format* f = m_cache.value(key)) { return f; }
        lxw_format* f = workbook_add_format(m_book);
        if (it.font.bold) { format_set_bold(f); }
        if (it.font.italic) { format_set_italic(f); }
        format_set_font_size(f, it.font.size);
        if (it.align & Qt::AlignRight) {
            format_set_align(f, LXW_ALIGN_RIGHT);
        } else if (it.align & Qt::AlignHCenter) {
            format_set_align(f, LXW_ALIGN_CENTER);
        }
        if (!mask.isEmpty()) { format_set_num_format(f, mask.constData()); }
        m_cache.insert(key, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    QHash<QString, lxw_format*> m_cache;
};

} // namespace

// Finds the columns of the whole report first, then writes a row for each line of each page while
// collecting the column widths, sets the widths, and closes the workbook, which is what produces
// the file.
void writeSpreadsheet(const LaidOutReport& report, const QString& path)
{
    // Written beside the target and put in its place when complete, so that a
    // failure leaves no half workbook and keeps an earlier one.
    const QFileInfo target(path);
    // In the target's own folder, so that the final rename stays on one volume; the random part
    // keeps exports running at the same time apart.
    const QString scratch =
        target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".") +
                                      QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".xlsx"));
    const QByteArray scratchName = QFile::encodeName(scratch);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(scratchName.constData(), &options);
    if (!book) { fail(path); }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Hoja1");
    Formats formats(book);

    // Taken over all pages at once, so that every page shares the same columns.
    const QList<double> edges = columnEdges(report);
    QList<double> widths(edges.size(), 0.0);
    QList<QByteArray> pngs;   // alive until the workbook is closed
    lxw_row_t row = 0;
    for (const LaidOutPage& page : report.pages) {
        for (const ReportLine& line : pageLines(page)) {
            // Row heights are in points, 72 to the inch: a line of 5 mm gets about 14.2, and none
            // gets less than 4 mm.
            worksheet_set_row(sheet, row, std::max(line.height, 4.0) * 72.0 / 25.4, nullptr);
            QHash<int, QString> joined;   // two texts in one cell follow each other
            for (const LaidOutItem* it : line.items) {
                const int col = columnOf(edges, it->rect.left());
                const double next = col + 1 < edges.size() ? edges[col + 1] : it->rect.right();
                // An item widens its column only as far as the next edge. With edges 10 and 40, an
                // item from 10 to 60 asks 30 mm of the first column and runs over the second.
                widths[col] = std::max(widths[col], std::min(next, it->rect.right()) - edges[col]);
                if (it->kind == LaidOutItem::Kind::Image) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    it->image.save(&buffer, "PNG");
                    // The local png ends with this block, so the list keeps the bytes; they stay
                    // where they are as the list grows, because moving a QByteArray does not move
                    // its data.
                    pngs << png;
                    // Pixels at 96 per inch, as the spreadsheet measures them.
                    const QSizeF shown = QSizeF(it->image.size()).scaled(it->rect.size() * 96 / 25.4, Qt::KeepAspectRatio);
                    lxw_image_options io{};
                    // The library takes factors, not sizes. A 400 x 200 picture in a box of 50.8 x
                    // 50.8 mm has 192 x 192 pixels to fit in, shows at 192 x 96 and gets 0.48 both
                    // ways.
                    io.x_scale = shown.width() / it->image.width();
                    io.y_scale = shown.height() / it->image.height();
                    io.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
                    worksheet_insert_image_buffer_opt(sheet, row, lxw_col_t(col),
                                                      reinterpret_cast<const unsigned char*>(pngs.last().constData()),
                                                      size_t(pngs.last().size()), &io);
                    continue;
                }
                const QByteArray mask = excelMask(*it);
                // Stored as a real number, so the spreadsheet can calculate with it, but only
                // while the cell holds no text: writing the number would replace that text, so it
                // is then appended as shown in the report.
                if (it->value.typeId() == QMetaType::Double && !joined.contains(col)) {
                    worksheet_write_number(sheet, row, lxw_col_t(col), it->value.toDouble(), formats.of(*it, mask));
                } else if ((it->value.typeId() == QMetaType::QDate || it->value.typeId() == QMetaType::QDateTime)
                           && !joined.contains(col)) {
                    // A plain date becomes midnight of that day, so the time fields are zero.
                    const QDateTime when = it->value.toDateTime();
                    lxw_datetime dt{when.date().year(), when.date().month(), when.date().day(),
                                    when.time().hour(), when.time().minute(), double(when.time().second())};
                    worksheet_write_datetime(sheet, row, lxw_col_t(col), &dt, formats.of(*it, mask));
                } else {
                    // Creates the entry that the checks above look for. The whole cell is written
                    // again with each added text, "Total" and then "Total neto", and takes the
                    // format of the last one.
                    QString& text = joined[col];
                    text = text.isEmpty() ? it->text : text + QLatin1Char(' ') + it->text;
                    const QByteArray utf8 = text.toUtf8();
                    worksheet_write_string(sheet, row, lxw_col_t(col), utf8.constData(), formats.of(*it, QByteArray()));
                }
            }
            ++row;
        }
        ++row;   // a blank row between pages
    }
    // Done after the rows, when the widths are known: 38 mm gives 20 characters, and no column
    // gets fewer than 2.
    for (int c = 0; c < edges.size(); ++c) {
        // About two millimetres to a character of the default font.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(widths[c] / 1.9, 2.0), nullptr);
    }
    // Closing frees the workbook even when it fails, so neither book nor the formats may be used
    // from here on. The target has not been touched yet.
    if (workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(scratch);
        fail(path);
    }
    // QFile::rename does not overwrite, so an existing target has to go first. If it cannot be
    // removed, the scratch file is deleted and the error is FileAccess, unlike the PathNotFound of
    // fail.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(scratch);
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se puede reemplazar el archivo %1.").arg(path),
                           QStringLiteral("ImpresorReportes"));
    }
    if (!QFile::rename(scratch, path)) {
        QFile::remove(scratch);
        fail(path);
    }
}

} // namespace report
