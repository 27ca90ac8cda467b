// A program that leaves main() without suite::LiberarInstancias(), as a
// benchmark's or a tool's early return does: it opens the program's connections
// on the SQLite file of its first argument, writes one row through the main one,
// and returns. "sin-aplicacion" as the second argument runs without an
// application object.
#include "suite/Instancias.h"

#include <QApplication>

#include <cstring>
#include <optional>

int main(int argc, char** argv)
{
    if (argc < 2) { return 2; }
    std::optional<QApplication> aplicacion;
    if (argc < 3 || std::strcmp(argv[2], "sin-aplicacion") != 0) { aplicacion.emplace(argc, argv); }
    for (suite::ConexionBaseDatos* c : {&suite::Conexion(), &suite::ConexionEstadisticas()}) {
        c->setServidor(QStringLiteral("SQLite"));
        c->setBaseDatos(QString::fromLocal8Bit(argv[1]));
        if (!c->Conectar(false)) { return 3; }
    }
    suite::Conexion().Ejecutar(QStringLiteral("INSERT INTO SALIDAS (QUIEN) VALUES ('") + QString::fromLocal8Bit(argv[argc - 1])
                               + QStringLiteral("')"));
    return 0;
}
