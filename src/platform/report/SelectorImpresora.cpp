/*
 * Opens the printer dialog over the given parent, or over the active window without one, and keeps
 * the answer.
 */
#include "platform/report/SelectorImpresora.h"

#include "platform/dialogs/PrintDialogs.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>

namespace report {

void SelectorImpresora::Mostrar(QWidget* parent)
{
    m_aceptado = dialogs::printDialogs().choosePrinter(report::currentPrinter(), parent ? parent : QApplication::activeWindow());
}

} // namespace report
