/*
 * Supplies the dialogs used for printing as a set of replaceable functions. Callers get a copy of
 * the installed set, with its empty members filled from the standard Qt dialogs; toPdf builds a
 * set that writes to a file and asks nothing. The standard functions look at the message boxes'
 * scripted flag when they are called, not when the set is built.
 */
#include "platform/dialogs/PrintDialogs.h"

#include "platform/dialogs/MessageService.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace dialogs {

namespace {

bool scripted() { return MessageService::instance().scripted(); }

PrintDialogs& installed()
{
    // Starts with its members empty, so the standard dialogs apply until setPrintDialogs is
    // called.
    static PrintDialogs dialogs;
    return dialogs;
}

void printToFile(QPrinter& printer, const QString& path)
{
    // Both settings change the caller's printer and stay on it after the call.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace

PrintDialogs PrintDialogs::standard(PreviewWindow window)
{
    PrintDialogs d;
    d.choosePrinter = [](QPrinter& printer, QWidget* parent) {
        if (scripted()) { return false; }
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.pageSetup = [](QPrinter& printer, QWidget* parent) {
        if (scripted()) { return false; }
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.preview = [window](QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) {
        if (scripted()) { return; }
        QPrintPreviewDialog dialog(&printer, parent);
        if (window == PreviewWindow::Maximized) { dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized); }
        // Capturing render by reference is enough, because exec() blocks and the dialog is gone
        // before the caller's function object can be.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&render](QPrinter* p) { render(p); });
        dialog.exec();
    };
    return d;
}

PrintDialogs PrintDialogs::toPdf(const QString& path)
{
    PrintDialogs d;
    d.choosePrinter = [path](QPrinter& printer, QWidget*) {
        printToFile(printer, path);
        return true;
    };
    d.pageSetup = [](QPrinter&, QWidget*) { return true; };
    d.preview = [path](QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& render) {
        // The printer has to point at the file before render starts painting on it.
        printToFile(printer, path);
        render(&printer);
    };
    return d;
}

PrintDialogs PrintDialogs::over(const PrintDialogs& fallback) const
{
    // Works on a copy, so neither this set nor the fallback changes.
    PrintDialogs d = *this;
    if (!d.choosePrinter) { d.choosePrinter = fallback.choosePrinter; }
    if (!d.pageSetup) { d.pageSetup = fallback.pageSetup; }
    if (!d.preview) { d.preview = fallback.preview; }
    return d;
}

PrintDialogs printDialogs(PreviewWindow window) { return installed().over(PrintDialogs::standard(window)); }

void setPrintDialogs(PrintDialogs dialogs) { installed() = std::move(dialogs); }

} // namespace dialogs
