/*
 * Passes PNG bytes to the external zbarimg through a temporary file and returns its standard
 * output as text.
 */
#include "DecodificarQR.h"

#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

QString DecodificarQR(const QByteArray& png)
{
    QTemporaryFile archivo(QStringLiteral("qr-XXXXXX.png"));
    if (!archivo.open()) {
        ADD_FAILURE() << "cannot write the picture";
        return {};
    }
    archivo.write(png);
    // Closing flushes the buffered bytes before zbarimg reads them; the file itself stays until
    // archivo is destroyed.
    archivo.close();
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), archivo.fileName()});
    // Also false when the program could not start, not just after 60 seconds.
    if (!zbar.waitForFinished(60000)) {
        ADD_FAILURE() << "zbarimg did not run: " << zbar.errorString().toStdString();
        return {};
    }
    // zbarimg ends its text with a line break of its own.
    QString texto = QString::fromUtf8(zbar.readAllStandardOutput());
    if (texto.endsWith(QLatin1Char('\n'))) { texto.chop(1); }
    return texto;
}
