/*
 * Holds one program-wide set of print dialogs and one printer created on first use.
 * setPrintDialogs() swaps the stored set, and printDialogs() hands out a copy with its gaps
 * filled.
 */
#include "platform/report/PrintDialogs.h"

#include "platform/dialogs/MessageService.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {

bool scripted() { return ui::MessageService::instance().scripted(); }

PrintDialogs& installed()
{
    static PrintDialogs dialogs;
    return dialogs;
}

} // namespace

PrintDialogs PrintDialogs::standard()
{
    PrintDialogs d;
    d.choosePrinter = [](QPrinter& printer, QWidget* parent) {
        // Asked on each call, so switching scripting on also affects a set obtained earlier.
        if (scripted()) { return false; }
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.preview = [](QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) {
        if (scripted()) { return; }
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        // Capturing render by reference holds because exec() blocks: the dialog and its connection
        // are gone before this lambda returns.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&render](QPrinter* p) { render(p); });
        dialog.exec();
    };
    return d;
}

PrintDialogs printDialogs()
{
    // Works on a copy, so the stored set keeps its empty members.
    PrintDialogs d = installed();
    const PrintDialogs standard = PrintDialogs::standard();
    if (!d.choosePrinter) { d.choosePrinter = standard.choosePrinter; }
    if (!d.preview) { d.preview = standard.preview; }
    return d;
}

void setPrintDialogs(PrintDialogs dialogs) { installed() = std::move(dialogs); }

QPrinter& currentPrinter()
{
    // Never deleted: a printer must not outlive the application object's teardown.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

} // namespace report
