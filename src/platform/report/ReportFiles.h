#pragma once

#include "platform/report/ReportLayout.h"

#include <QList>
#include <QString>

namespace report {

// The export files of a laid-out report. Each writer replaces the file when it
// exists and throws RuntimeError when it cannot be written.

// HTML: one sheet per page, every item where the report puts it (millimetres),
// pictures inside the file; Windows-1252 with CR LF line ends, characters the
// code page lacks as numeric references.
void writeHtml(const LaidOutReport& report, const QString& path);

// RTF for a word processor: one paragraph per line of the report, its texts at
// tab stops where the report places them (right or centred where they are
// aligned so), in their font; pictures where they stand; a page break between pages.
void writeRtf(const LaidOutReport& report, const QString& path);

// A spreadsheet workbook (.xlsx, whatever the file's name says): one row per line
// of the report, one column per place where the report's texts start; numbers and
// dates stay numbers and dates with the report's mask, pictures are placed over
// their cells. Pages follow one another on one sheet.
void writeSpreadsheet(const LaidOutReport& report, const QString& path);

// The saved report: the laid-out report itself, pages, texts, values and pictures,
// in a file of its own (JSON) that needs neither the database nor the report's
// definition to be shown, printed or exported again.
void writeSavedReport(const LaidOutReport& report, const QString& path);
// Reads a saved report; throws RuntimeError when the file is not one.
LaidOutReport readSavedReport(const QString& path);
// Whether the file is a saved report (not a report definition).
bool isSavedReport(const QString& path);

// Exports a saved report to a file of another format (the codes of ExportFormat:
// 31 PDF, 22 HTML, 15 RTF, 25 spreadsheet, 7 saved report); throws RuntimeError
// when the source is no saved report, the format is not served or the target
// cannot be written.
void exportSavedReport(const QString& savedPath, int formatCode, const QString& target);

// The lines of a page as a word processor or a spreadsheet takes them: the text
// and picture items whose tops lie within a millimetre of the line's first one,
// left to right.
struct ReportLine {
    double top = 0;
    double height = 0;
    QList<const LaidOutItem*> items;
};
QList<ReportLine> pageLines(const LaidOutPage& page);

} // namespace report
