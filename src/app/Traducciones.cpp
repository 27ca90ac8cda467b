/*
 * Installs Qt's own translations for a locale, with Spanish as the fallback. The base catalogue
 * settles the language, and the web engine's follows it.
 */
#include "app/Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace app {

QString CargarTraducciones(const QLocale& lugar)
{
    // They live as long as the application, which keeps only their addresses.
    static QTranslator qt;
    static QTranslator webEngine;
    // Both are taken out first, so a failed load leaves no earlier language in use; on the first
    // call this does nothing.
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&webEngine);

    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString separador = QStringLiteral("_");
    QLocale elegido = lugar;
    if (!qt.load(elegido, QStringLiteral("qt"), separador, carpeta)) {
        elegido = QLocale(QLocale::Spanish);
        if (!qt.load(elegido, QStringLiteral("qt"), separador, carpeta)) {
            qWarning("Qt's translations are missing from %s (Debian package qt6-translations-l10n): its dialogs stay in English",
                     qPrintable(carpeta));
            return {};
        }
    }
    QCoreApplication::installTranslator(&qt);
    // Uses the language that loaded above, not the one asked for, so the two never differ; this
    // catalogue may be missing.
    if (webEngine.load(elegido, QStringLiteral("qtwebengine"), separador, carpeta)) { QCoreApplication::installTranslator(&webEngine); }
    return qt.filePath();
}

} // namespace app
