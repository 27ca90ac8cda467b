#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace report {

// The dialogs of report printing, replaceable so that tests (and unattended
// runs) answer them. An empty member falls back to the standard dialog; while
// message boxes are scripted (tests) the standard dialogs answer Cancel
// instead of waiting for a user who is not there.
struct PrintDialogs {
    // Lets the user pick and set up a printer; false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
    // Shows a preview of a report; render paints every page on the printer it is handed.
    std::function<void(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render)> preview;

    static PrintDialogs standard();   // QPrintDialog and QPrintPreviewDialog
};

// The dialogs reports use; tests replace them (setPrintDialogs(PrintDialogs{}) restores the standard ones).
PrintDialogs printDialogs();
void setPrintDialogs(PrintDialogs dialogs);

// The printer that the next printed report goes to: the one last chosen in a
// printer dialog or named by the station settings. One for the program.
QPrinter& currentPrinter();

} // namespace report
