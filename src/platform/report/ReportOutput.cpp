/*
 * Delivers a laid-out report to a file, a printer or a preview window through one send() call.
 * fileOutput turns a format code into an output; a blank path or unlisted code gives one that
 * throws from both check() and send(), so callers get an error and not a null pointer. The printer
 * and preview outputs hold a reference to a QPrinter, so what they set on it remains after send()
 * returns.
 */
#include "platform/report/ReportOutput.h"

#include "platform/base/VbError.h"
#include "platform/dialogs/PrintDialogs.h"
#include "platform/report/ReportFiles.h"
#include "platform/report/ReportPainter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, text, QStringLiteral("ImpresorReportes"));
}

} // namespace

void PdfOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    Q_UNUSED(parent);
    writePdf(pages, m_path);
}

void FileOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    Q_UNUSED(parent);
    m_writer(pages, m_path);
}

void PrinterOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    // An empty station name leaves the printer as it was. The name is set before the dialog, so it
    // stays set even when the user cancels.
    if (!m_station.isEmpty()) {
        if (QPrinterInfo::printerInfo(m_station).isNull()) {
            fail(QStringLiteral("La impresora «%1» no está instalada.").arg(m_station));
        }
        m_printer.setPrinterName(m_station);
    }
    if (m_ask && !dialogs::printDialogs().choosePrinter(m_printer, parent)) { return; }
    printReport(pages, m_printer);
}

void PreviewOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    m_printer.setPageSize(pages.pageLayout.pageSize());
    m_printer.setPageOrientation(pages.pageLayout.orientation());
    // The callback holds the pages by reference, so it must not be called after send() returns.
    dialogs::printDialogs(dialogs::PreviewWindow::Maximized)
        .preview(m_printer, parent, [&pages](QPrinter* p) { printReport(pages, *p); });
}

void UnavailableOutput::check() const { fail(m_message); }

void UnavailableOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    Q_UNUSED(pages);
    Q_UNUSED(parent);
    fail(m_message);
}

std::unique_ptr<ReportOutput> fileOutput(int formatCode, const QString& path)
{
    if (path.trimmed().isEmpty()) {
        return std::make_unique<UnavailableOutput>(QStringLiteral("Falta el nombre del archivo para exportar el reporte."));
    }
    // The enum's underlying type is int, so casting an unlisted code is well defined: 31 gives a
    // PdfOutput, while 8 matches no case and reaches the refusal below.
    switch (static_cast<ExportFormat>(formatCode)) {
    case ExportFormat::Pdf: return std::make_unique<PdfOutput>(path);
    case ExportFormat::SavedReport: return std::make_unique<FileOutput>(&writeSavedReport, path);
    case ExportFormat::RichText: return std::make_unique<FileOutput>(&writeRtf, path);
    case ExportFormat::Html: return std::make_unique<FileOutput>(&writeHtml, path);
    case ExportFormat::Spreadsheet: return std::make_unique<FileOutput>(&writeSpreadsheet, path);
    }
    return std::make_unique<UnavailableOutput>(
        QStringLiteral("El formato de exportación %1 no está disponible.").arg(formatCode));
}

QPrinter& currentPrinter()
{
    // Never deleted: a printer must not outlive the application object's teardown.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

} // namespace report
