#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace skin {

// The windows were laid out, in twips, and the pages' style sheet written for the
// Windows faces of their time; on this platform each of those faces that is missing
// is drawn with an installed font of the same character widths, so the captions fit
// the room the layouts give them and the pages' columns keep their width.
struct Equivalencia {
    QString familia;       // the face the layouts or the pages name ("MS Sans Serif", "Verdana")
    QString instalada;     // the installed font that takes its place (scripts/setup installs it)
};
const QList<Equivalencia>& TablaEquivalencias();

// The face the windows use unless they say otherwise: MS Sans Serif, 8.25 points.
inline constexpr const char* kFamiliaDialogo = "MS Sans Serif";
inline constexpr double kPuntosDialogo = 8.25;

// A face as the layouts name it, drawn with its installed equivalent at that point
// size. Glyphs are hinted vertically only, so the advance widths stay the font's
// own (full hinting rounds each glyph and widens a caption by a pixel every few letters).
QFont Letra(const QString& familia = QLatin1String(kFamiliaDialogo), double puntos = kPuntosDialogo, bool negrita = false);
// The dialog face in bold, at the dialog size or another.
QFont LetraNegrita(double puntos = kPuntosDialogo);

// Once, after the application object exists and before any web view: every face
// of the table that the system lacks resolves to its equivalent wherever a widget,
// a report or a page asks for it by name (fontconfig rules of the program's own),
// the application font becomes the dialog face and the widget style the one the
// layouts are measured in. Both programs and the tests call it, so all see the
// same letters.
void InstalarAspecto();

// The installed font a face is drawn with: its equivalent from the table, or the
// face itself when the table does not name it.
QString FamiliaInstalada(const QString& familia);

// The installed family a face resolves to now ("Liberation Sans"); a font missing
// from the system resolves to some other family, which the tests notice.
QString FamiliaResuelta(const QFont& letra);

} // namespace skin
