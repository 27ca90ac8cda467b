// lupario-consultas: writes the default lookup definitions ("consultas.qmx") that
// the installation ships, with the program's own routine, for the install rules.
// The programs read it when the user's folder has no copy of its own, or when they
// do not use that folder.
#include "lookups/ArchivoConsultas.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: lupario-consultas ARCHIVO\n");
        return 2;
    }
    const QString archivo = QFile::decodeName(argv[1]);
    // The defaults alone: the routine appends to a file that is there.
    QFile::remove(archivo);
    try {
        lookups::CrearConsultasPredeterminadas(archivo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lupario-consultas: %s\n", e.what());
        return 1;
    }
    return 0;
}
