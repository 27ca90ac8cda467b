#include "platform/report/SelectorImpresora.h"

#include "platform/report/PrintDialogs.h"

#include <QApplication>

void SelectorImpresora::Mostrar(QWidget* parent)
{
    m_aceptado = report::printDialogs().choosePrinter(report::currentPrinter(),
                                                       parent ? parent : QApplication::activeWindow());
}
