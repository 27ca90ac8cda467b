// lupario-protegerclave --nueva-clave FILE   writes a new random key file (mode 0640)
// lupario-protegerclave FILE                 reads a password from standard input (one
//                                            line) and prints its protected form for
//                                            the settings table, made with the key in FILE
// Its messages are Spanish, as its manual page.
#include "platform/secrets/ValorProtegido.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

#include <cstdio>

namespace {

// As the manual page says it.
int uso()
{
    std::fputs("uso: lupario-protegerclave --nueva-clave archivo\n"
               "     lupario-protegerclave archivo < contraseña\n"
               "Con --nueva-clave escribe una clave nueva al azar en archivo; con un archivo de\n"
               "clave, escribe la forma protegida de la contraseña que lee de la entrada\n"
               "estándar, la que se guarda en la tabla de configuración.\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--nueva-clave")) {
        if (QFileInfo::exists(args[1])) {
            std::fprintf(stderr, "lupario-protegerclave: %s ya existe: los valores guardados con la clave anterior no se podrían leer\n",
                         qPrintable(args[1]));
            return 1;
        }
        const mode_t anterior = ::umask(027);
        QFile f(args[1]);
        const bool ok = f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            && f.write(secrets::ClaveEnTexto(secrets::NuevaClave()).toLatin1() + "\n") > 0 && f.flush();
        ::umask(anterior);
        if (!ok) {
            std::fprintf(stderr, "lupario-protegerclave: no se puede escribir %s: %s\n", qPrintable(args[1]), qPrintable(f.errorString()));
            return 1;
        }
        return 0;
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) { return uso(); }
    QString error;
    const auto clave = secrets::LeerArchivoClave(args[0], &error);
    if (!clave) {
        std::fprintf(stderr, "lupario-protegerclave: %s\n", qPrintable(error));
        return 1;
    }
    QTextStream entrada(stdin);
    const QString secreto = entrada.readLine();
    std::printf("%s\n", qPrintable(secrets::Proteger(secreto, *clave)));
    return 0;
}
