/*
 * Builds a small notification window with fixed positions and lets callers change its texts. Each
 * relabelling sets the labels first and then emits Rotulado, so a listener already reads the new
 * texts. The bar is written directly through its pointer and emits nothing here.
 */
#include "sending/FrmNotificacionRecepcioon.h"

#include <QLabel>
#include <QProgressBar>

namespace sending {

namespace {

// Designed in twips; 15 twips to the pixel.
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

} // namespace

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    // Needed besides the no-focus flag: showing the window must not take activation from the one
    // in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Recepcionando..."));
    LblTitulo = new QLabel(QStringLiteral("Recepcionando información de Puntos de Venta"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    // Divided by 15 this is x 0, y 8, 417 wide and 17 high, in pixels.
    LblTitulo->setGeometry(twips(0, 120, 6255, 255));
    LblInfo = new QLabel(QStringLiteral("..."), this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(twips(0, 360, 6255, 735));
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblInfo->setWordWrap(true);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setGeometry(twips(0, 1200, 6255, 615));
    // Gives 419 by 122 pixels, slightly more than the controls cover.
    resize(6285 / 15, 1830 / 15);
}

void FrmNotificacionRecepcioon::Rotular(const QString& caption, const QString& titulo, const QString& info)
{
    setWindowTitle(caption);
    LblTitulo->setText(titulo);
    LblInfo->setText(info);
    emit Rotulado();
}

void FrmNotificacionRecepcioon::RotularInfo(const QString& info)
{
    LblInfo->setText(info);
    emit Rotulado();
}

} // namespace sending
