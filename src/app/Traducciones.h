#pragma once

#include <QLocale>
#include <QString>

namespace app {

// Qt's own texts (the standard buttons, the file, print and page set-up
// dialogs, the print preview, the page's context menu) in the language of the
// given locale, or in Spanish, the program's language, when Qt has none for it
// (a "C" locale, for one). Call again to change it. Returns the file loaded,
// empty when even Spanish is missing (Qt's English texts stay).
QString CargarTraducciones(const QLocale& lugar = QLocale::system());

} // namespace app
