#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QStatusBar;
class QWidget;

namespace startup {

// The look a window gets per Windows user and database. The suite's skin files
// cannot be loaded here; each skin number maps to a style sheet of our own
// that stands for it.
struct Skin {
    int estilo;            // the number stored in the INI file (0: any other value)
    QString recurso;       // the suite's skin resource, relative to the program folder
    QString archivoIni;    // the suite's INI name for that resource
    QString nombre;        // our name of the look
    QString hojaEstilo;    // our Qt style sheet
};
// The skin of a number (any number without a row of its own gets the Office 2007 look).
const Skin& SkinDeEstilo(int estilo);
const QList<Skin>& TablaSkins();

// Reads the skin number of the user and database ("tq812vb.ini", section
// USER_DATABASEStyles, key "Styles", default 4) into sesion().Estilo and gives
// the window that skin's style sheet (its property "Skin" names it).
void AplicarSkin(QWidget* form);

// Gives the window the program's icon and, on a window that is not the MDI
// frame, the toolbar style (property "StyleBar") of its toolbars "Tesela1",
// "TBarRep1" and "Util0011". Every step passes over its failure.
void ConfigurarFormulario(QWidget* form);

// Writes the message into the status bar's MENSAJE panel and, the first time,
// fills the fixed panels SERVER, USUARIO, BASEDEDATOS, CAJA and VERSION; a cash
// register the table does not know is registered on the way. Panels are the
// bar's labels named by their keys (CrearPanelesBarraEstado); a missing one is
// passed over.
void ActualizarBarraEstado(QStatusBar* barra, const QString& mensaje);
// Adds the six keyed panels to a status bar.
void CrearPanelesBarraEstado(QStatusBar* barra);

// The program's icon.
QIcon IconoPrograma();
// "V.1.0.25": the program's version.
QString VersionPrograma();

} // namespace startup
