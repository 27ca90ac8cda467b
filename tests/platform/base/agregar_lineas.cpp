// A second copy of the program writing in a folder, for the tests of
// base::CarpetaPrograma: "agregar ARCHIVO N ETIQUETA" appends N lines "ETIQUETA i"
// one at a time, as the FTP list gets its lines; "completa ARCHIVO TEXTO" writes
// the file whole.
#include "platform/base/CarpetaPrograma.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    using base::CarpetaPrograma::Escritura;
    QString error;
    if (argc == 5 && std::strcmp(argv[1], "agregar") == 0) {
        const QString archivo = QFile::decodeName(argv[2]);
        for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
            const QByteArray linea = QByteArray(argv[4]) + ' ' + QByteArray::number(i) + "\r\n";
            if (!base::CarpetaPrograma::Escribir(archivo, linea, Escritura::Agregado, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "completa") == 0) {
        if (!base::CarpetaPrograma::Escribir(QFile::decodeName(argv[2]), argv[3], Escritura::Completa, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "uso: agregar_lineas agregar ARCHIVO N ETIQUETA | completa ARCHIVO TEXTO\n");
    return 2;
}
