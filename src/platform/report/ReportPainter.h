#pragma once

#include "platform/report/ReportLayout.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace report {

// Paints laid-out pages on a paged device (printer, PDF writer, preview) set to
// the report's sheet with no margins; throws RuntimeError when the device
// cannot be painted on.
void paintReport(const LaidOutReport& report, QPagedPaintDevice& device);

// The report as a PDF file; throws RuntimeError when the file cannot be written.
void writePdf(const LaidOutReport& report, const QString& path);

// The report on a printer: the printer takes the report's sheet (size,
// orientation, the whole sheet as paintable area) and keeps the rest of its
// settings (device, copies); throws RuntimeError when the printer refuses.
void printReport(const LaidOutReport& report, QPrinter& printer);

} // namespace report
