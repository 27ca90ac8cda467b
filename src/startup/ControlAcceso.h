#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// Writes the access-log row of this start into Control_Acceso (machine, user,
// program, menu task, time) and keeps its ID in sesion().IdControlAcceso. An
// empty NombreProceso logs the program's own name. Shows nothing of its own.
void RegistrarAcceso(const QString& NombreProceso);
// Stamps the logout time into the row of sesion().IdControlAcceso, once.
void RegistrarEgreso();
// The shutdown: RegistrarEgreso, then the program-wide service objects are
// released. The caller ends the program afterwards.
void TerminarAplicacion();

// The suite's sibling programs the access log knows by name (executable names,
// letter case ignored).
struct ProgramaHermano {
    QString nombre;
    QString registrarComo;   // program name logged instead; empty keeps the name
    bool sinTarea = false;   // logged without a menu task
    bool sinRegistro = false; // not logged at all (the backup program)
};
const QList<ProgramaHermano>& ProgramasHermanos();

} // namespace startup
