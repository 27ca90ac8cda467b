#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace dialogs {

enum class PreviewWindow { Normal, Maximized };

// The dialogs behind printing (printer choice, page set-up, preview), for the
// browser's pages and the report engine alike. The program installs one set,
// which tests and unattended runs replace so that they answer them; an empty
// member falls back to the standard dialog. While message boxes are scripted
// (tests) the standard dialogs answer Cancel instead of waiting for a user who
// is not there.
struct PrintDialogs {
    // Lets the user pick and set up the printer; false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
    // Page size, orientation and margins of the printer; false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> pageSetup;
    // Shows a preview; render paints every page on the printer it is handed.
    std::function<void(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render)> preview;

    // QPrintDialog, QPageSetupDialog and QPrintPreviewDialog.
    static PrintDialogs standard(PreviewWindow window = PreviewWindow::Normal);
    // Print and preview go to a PDF file without a dialog; page set-up leaves the
    // printer as it is and answers OK.
    static PrintDialogs toPdf(const QString& path);
    // These dialogs, each empty member taken from fallback.
    PrintDialogs over(const PrintDialogs& fallback) const;
};

// The installed dialogs over the standard ones (whose preview opens as asked).
PrintDialogs printDialogs(PreviewWindow window = PreviewWindow::Normal);
// Installs the program's dialogs; PrintDialogs{} restores the standard ones.
void setPrintDialogs(PrintDialogs dialogs);

} // namespace dialogs
