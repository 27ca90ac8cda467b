#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace browser {

// The dialogs behind print, preview and page set-up, replaceable so that a test
// or an unattended run can answer them. An empty member falls back to the
// standard dialog. While message boxes are scripted (tests) the standard dialogs
// answer Cancel instead of waiting for a user who is not there.
struct PrintDialogs {
    // Lets the user pick and set up the printer; false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
    // Page size, orientation and margins of the printer; false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> pageSetup;
    // Shows a preview; render paints every page on the printer it is handed.
    std::function<void(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render)> preview;

    // QPrintDialog, QPageSetupDialog and QPrintPreviewDialog.
    static PrintDialogs standard();
    // Print and preview go to a PDF file without a dialog; page set-up leaves the
    // printer as it is and answers OK.
    static PrintDialogs toPdf(const QString& path);
};

} // namespace browser
