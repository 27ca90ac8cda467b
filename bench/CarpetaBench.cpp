// Times the start's check of the user's data folder (base::CarpetaPrograma::Revisar)
// with many files in it: the pictures and their thumbnails in IMAGENES, as a clerk
// who sends them collects. Prints the median milliseconds of a start on a folder
// only the user could write in, and of the one start that finds the folder open to
// other accounts (that one looks through every subfolder, once: the folder is
// closed after it).
//   bench_carpeta [FILES]   (default 20000)
#include "platform/base/CarpetaPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianaMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int archivos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    QTemporaryDir dir;
    if (!dir.isValid()) { return 1; }
    const QString usuario = dir.path() + QStringLiteral("/casa/.local/share/Lupario");
    const QString instalacion = dir.path() + QStringLiteral("/usr/share/lupario");
    QDir().mkpath(usuario + QStringLiteral("/IMAGENES/thumbs5"));
    QDir().mkpath(instalacion);
    // Half pictures, half their thumbnails.
    for (int i = 0; i < archivos; ++i) {
        const QString nombre = i % 2 ? QStringLiteral("/IMAGENES/thumbs5/%1.bmp").arg(i / 2) : QStringLiteral("/IMAGENES/%1.jpg").arg(i / 2);
        QFile f(usuario + nombre);
        if (!f.open(QIODevice::WriteOnly)) { return 1; }
        f.write("x");
    }
    const QByteArray carpeta = QFile::encodeName(usuario);
    const auto medir = [&](mode_t modo, int veces) {
        std::vector<double> ms;
        for (int i = 0; i < veces; ++i) {
            ::chmod(carpeta.constData(), modo);
            base::CarpetaPrograma::Fijar(usuario, instalacion, dir.path());
            QElapsedTimer t;
            t.start();
            const auto aviso = base::CarpetaPrograma::Revisar();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (aviso) { std::fprintf(stderr, "%s\n", qPrintable(*aviso)); }
        }
        return medianaMs(ms);
    };
    const double privada = medir(0700, 51);
    const double abierta = medir(0777, 11);
    std::printf("start's check of the data folder, %d files in IMAGENES: %.3f ms (a folder only the user could write in, "
                "median of 51) | %.3f ms (the one start that finds it open to others, median of 11)\n",
                archivos, privada, abierta);
    base::CarpetaPrograma::Fijar(QString());
    return 0;
}
