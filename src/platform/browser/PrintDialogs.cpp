/*
 * Supplies two sets of answers for printing: real Qt dialogs, or a fixed PDF path that asks
 * nobody. Both work on the caller's QPrinter, so whatever is chosen stays set on it after the
 * call.
 */
#include "platform/browser/PrintDialogs.h"

#include "platform/dialogs/MessageService.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace browser {

namespace {

bool scripted() { return ui::MessageService::instance().scripted(); }

void printToFile(QPrinter& printer, const QString& path)
{
    // WebBrowser::print() looks at this format and a non-empty file name to let the engine write
    // the PDF directly.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace

PrintDialogs PrintDialogs::standard()
{
    PrintDialogs d;
    d.choosePrinter = [](QPrinter& printer, QWidget* parent) {
        // Asked at each call, so scripting switched on after standard() still counts.
        if (scripted()) { return false; }
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.pageSetup = [](QPrinter& printer, QWidget* parent) {
        if (scripted()) { return false; }
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.preview = [](QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) {
        if (scripted()) { return; }
        QPrintPreviewDialog dialog(&printer, parent);
        // Holding render by reference is enough: exec() blocks until the dialog closes, and the
        // connection ends with the dialog.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&render](QPrinter* p) { render(p); });
        dialog.exec();
    };
    return d;
}

PrintDialogs PrintDialogs::toPdf(const QString& path)
{
    PrintDialogs d;
    // The path is copied into the function, which outlives this call.
    d.choosePrinter = [path](QPrinter& printer, QWidget*) {
        printToFile(printer, path);
        return true;
    };
    d.pageSetup = [](QPrinter&, QWidget*) { return true; };
    d.preview = [path](QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& render) {
        printToFile(printer, path);
        render(&printer);
    };
    return d;
}

} // namespace browser
