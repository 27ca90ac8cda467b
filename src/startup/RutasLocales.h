#pragma once

#include <QString>

namespace startup {

// Paths of files that the suite's database and settings name the Windows way.

// The local form of a stored path: double quotes removed, "\" turned into "/",
// and a Windows folder listed in the program's settings ([Reportes] Rutas)
// replaced by its local folder (the longest one that matches, letter case
// ignored). Other paths keep their folders.
QString RutaLocal(const QString& ruta);

// The file that the path names, found in any letter case in every part of the
// path (as Windows finds it): its real path, or empty when there is no such
// file. The path passes through RutaLocal first; a file of the program folder
// the user does not have is the installation's (base::CarpetaPrograma::Buscar).
QString BuscarArchivo(const QString& ruta);

} // namespace startup
