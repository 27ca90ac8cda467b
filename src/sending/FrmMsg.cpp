/*
 * Builds the status window with placeholder texts and an empty bar, which others then write
 * through the public pointers. The controls are children of the window and are deleted with it.
 */
#include "sending/FrmMsg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace sending {

FrmMsg::FrmMsg(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("Transferencia FTP"));
    auto* capa = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    // The bar takes percentages; QProgressBar ignores a value outside this range.
    pb->setRange(0, 100);
    pb->setValue(0);
    capa->addWidget(Label1);
    capa->addWidget(lbllinea1);
    capa->addWidget(pb);
    resize(420, 120);
}

} // namespace sending
