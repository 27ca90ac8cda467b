#include "platform/report/ReportOutput.h"

#include "platform/base/VbError.h"
#include "platform/dialogs/PrintDialogs.h"
#include "platform/report/ReportPainter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw RuntimeError(ErrNumber::InvalidProcedureCall, text, QStringLiteral("ImpresorReportes"));
}

} // namespace

void PdfOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    Q_UNUSED(parent);
    writePdf(pages, m_path);
}

void PrinterOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    if (!m_station.isEmpty()) {
        if (QPrinterInfo::printerInfo(m_station).isNull()) {
            fail(QStringLiteral("La impresora «%1» no está instalada.").arg(m_station));
        }
        m_printer.setPrinterName(m_station);
    }
    if (m_ask && !ui::printDialogs().choosePrinter(m_printer, parent)) { return; }
    printReport(pages, m_printer);
}

void PreviewOutput::send(const LaidOutReport& pages, QWidget* parent)
{
    m_printer.setPageSize(pages.pageLayout.pageSize());
    m_printer.setPageOrientation(pages.pageLayout.orientation());
    ui::printDialogs(ui::PreviewWindow::Maximized)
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
    switch (static_cast<ExportFormat>(formatCode)) {
    case ExportFormat::Pdf: return std::make_unique<PdfOutput>(path);
    case ExportFormat::SavedReport:
    case ExportFormat::RichText:
    case ExportFormat::Html:
    case ExportFormat::Spreadsheet:
        break;   // not written by this program yet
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
