#pragma once

#include <QByteArray>
#include <QString>

// The text of the QR code in a picture, read back by zbarimg (zbar-tools); empty when it finds
// none. A failure to run zbarimg fails the test.
QString DecodificarQR(const QByteArray& png);
