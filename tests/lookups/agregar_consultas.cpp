// A second copy of the program adding lookup definitions, for the tests of
// lookups::AgregarRegConsulta: "agregar_consultas ARCHIVO N ETIQUETA" appends N
// records, one at a time, whose views are "ETIQUETA_i".
#include "lookups/ArchivoConsultas.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: agregar_consultas ARCHIVO N ETIQUETA\n");
        return 2;
    }
    const QString archivo = QFile::decodeName(argv[1]);
    try {
        for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
            lookups::RegConsulta r;
            r.Nombre = QString::fromLocal8Bit(argv[3]);
            r.Vista = r.Nombre + QLatin1Char('_') + QString::number(i);
            r.Campos = QStringLiteral("|CODIGO|");
            lookups::AgregarRegConsulta(archivo, r);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
