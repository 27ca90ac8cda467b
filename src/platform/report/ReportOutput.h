#pragma once

#include "platform/report/ReportLayout.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace report {

// Where a laid-out report goes: a destination of the report printer (screen,
// printer, file) or an export format of the file destination. The report
// printer picks one and checks it before any query runs, then sends it the
// pages. UI thread only.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Throws RuntimeError when the output cannot be served as it was set up.
    virtual void check() const {}
    // Sends the pages on; a dialog the user cancels sends nothing and is no
    // error. Throws RuntimeError when the output cannot be written.
    virtual void send(const LaidOutReport& pages, QWidget* parent) = 0;
};

// A PDF file, replaced when it exists.
class PdfOutput : public ReportOutput {
public:
    explicit PdfOutput(QString path) : m_path(std::move(path)) {}
    void send(const LaidOutReport& pages, QWidget* parent) override;

private:
    QString m_path;
};

// A printer: the station printer when one is named (it must be installed),
// after the printer dialog when asked for.
class PrinterOutput : public ReportOutput {
public:
    PrinterOutput(QPrinter& printer, QString station, bool askPrinter)
        : m_printer(printer), m_station(std::move(station)), m_ask(askPrinter) {}
    void send(const LaidOutReport& pages, QWidget* parent) override;

private:
    QPrinter& m_printer;
    QString m_station;
    bool m_ask;
};

// A preview window on the screen, on the report's sheet.
class PreviewOutput : public ReportOutput {
public:
    explicit PreviewOutput(QPrinter& printer) : m_printer(printer) {}
    void send(const LaidOutReport& pages, QWidget* parent) override;

private:
    QPrinter& m_printer;
};

// A destination or format the program does not serve: refused with its message.
class UnavailableOutput : public ReportOutput {
public:
    explicit UnavailableOutput(QString message) : m_message(std::move(message)) {}
    void check() const override;
    void send(const LaidOutReport& pages, QWidget* parent) override;

private:
    QString m_message;
};

// The export formats of the file destination, by the codes the callers set.
enum class ExportFormat : int { SavedReport = 7, RichText = 15, Html = 22, Spreadsheet = 25, Pdf = 31 };

// The output that writes the report to a file of the given format code; a
// missing file name or a format not served gives an UnavailableOutput.
std::unique_ptr<ReportOutput> fileOutput(int formatCode, const QString& path);

// The printer that the next printed or previewed report goes to: the one last
// chosen in a printer dialog or named by the station settings. One for the program.
QPrinter& currentPrinter();

} // namespace report
