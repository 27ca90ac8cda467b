// FTP transfers against a local pyftpdlib server: a large file up and down
// through the FTP session class (with the FTP window's progress handler, and
// the simple transfers without one) next to the curl program on the same
// server, and an unattended run of many small files from a list file next to
// the same files through the session alone.
//   bench_ftp [--mb N] [--files N] [--repeat N]
// Every side is timed from before its login to the end of its transfer (curl
// as a whole process, which logs in too). The sides run in turn N times
// (default 7) and the medians are compared: the machine is shared, so a burst
// of load falls on all sides alike.

#include "sending/BarraAvance.h"
#include "sending/SWFTPc.h"
#include "sending/cFTP.h"
#include "sending/frmMainFTP.h"
#include "platform/secrets/AlmacenSecretos.h"
#include "startup/Sesion.h"
#include "support/ServidorFtp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void escribirArchivo(const QString& ruta, qint64 bytes)
{
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bloque.data()), bloque.size() / 4);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (qint64 escritos = 0; escritos < bytes; escritos += bloque.size()) { f.write(bloque.constData(), std::min<qint64>(bloque.size(), bytes - escritos)); }
}

// Seconds of one run of the curl program, or -1 when it failed.
double curl(const QStringList& argumentos)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("curl"), argumentos);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int megas = 512;
    int archivos = 1000;
    int repetir = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--mb")) { megas = args[i + 1].toInt(); }
        if (args[i] == QLatin1String("--files")) { archivos = args[i + 1].toInt(); }
        if (args[i] == QLatin1String("--repeat")) { repetir = args[i + 1].toInt(); }
    }

    ServidorFtp servidor;
    if (!servidor.Activo()) {
        std::fprintf(stderr, "bench: the FTP server did not start: %s\n", qPrintable(servidor.Error()));
        return 1;
    }
    QTemporaryDir trabajo;
    const QString grande = trabajo.filePath(QStringLiteral("grande.bin"));
    const qint64 bytes = qint64(megas) << 20;
    escribirArchivo(grande, bytes);
    const QString base = QStringLiteral("ftp://127.0.0.1:%1/").arg(servidor.Puerto());
    const QString cuenta = ServidorFtp::Usuario() + QLatin1Char(':') + ServidorFtp::Clave();
    const double mb = bytes / 1048576.0;

    secrets::setAlmacen(std::make_unique<secrets::AlmacenEnMemoria>(false));
    sending::frmMainFTP ventana;
    // A session logged in, with the FTP window's own handler (bars of the window and of the status window).
    auto sesion = [&](bool conManejador) {
        auto ftp = std::make_unique<sending::cFTP>();
        ftp->SetModePassive();
        ftp->SetTransferBinary();
        if (conManejador) {
            QObject::connect(ftp.get(), &sending::cFTP::FileTransferProgress, &ventana, &sending::frmMainFTP::FileTransferProgress);
        }
        if (!ftp->OpenConnection(QStringLiteral("127.0.0.1"), ServidorFtp::Usuario(), ServidorFtp::Clave(), QString::number(servidor.Puerto()))) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(ftp->GetLastErrorMessage()));
            std::exit(1);
        }
        return ftp;
    };
    // With events: the block transfers and the window's handler. Without: the
    // session's simple transfers, which raise no events and move no bar. The
    // login is timed, as curl's is.
    auto medirSubida = [&](bool conEventos) {
        QElapsedTimer t;
        t.start();
        auto ftp = sesion(conEventos);
        const bool ok = conEventos ? ftp->FTPUploadFile(grande, QStringLiteral("ours.bin"))
                                   : ftp->SimpleFTPPutFile(grande, QStringLiteral("ours.bin"));
        if (!ok) { std::fprintf(stderr, "bench: %s\n", qPrintable(ftp->GetLastErrorMessage())); }
        return t.elapsed() / 1000.0;
    };
    auto medirBajada = [&](bool conEventos) {
        const QString destino = trabajo.filePath(QStringLiteral("ours-vuelta.bin"));
        QElapsedTimer t;
        t.start();
        auto ftp = sesion(conEventos);
        const bool ok = conEventos ? ftp->FTPDownloadFile(destino, QStringLiteral("ours.bin"))
                                   : ftp->SimpleFTPGetFile(destino, QStringLiteral("ours.bin"));
        if (!ok) { std::fprintf(stderr, "bench: %s\n", qPrintable(ftp->GetLastErrorMessage())); }
        return t.elapsed() / 1000.0;
    };

    QList<double> curlSube, curlBaja, sube, subeSin, baja, bajaSin;
    for (int i = 0; i < repetir; ++i) {
        curlSube << curl({QStringLiteral("-sS"), QStringLiteral("-T"), grande, QStringLiteral("--user"), cuenta, base + QStringLiteral("curl.bin")});
        sube << medirSubida(true);
        subeSin << medirSubida(false);
        curlBaja << curl({QStringLiteral("-sS"), QStringLiteral("-o"), trabajo.filePath(QStringLiteral("curl-vuelta.bin")),
                          QStringLiteral("--user"), cuenta, base + QStringLiteral("curl.bin")});
        baja << medirBajada(true);
        bajaSin << medirBajada(false);
    }

    auto linea = [&](const char* que, const QList<double>& curlS, const QList<double>& conS, const QList<double>& sinS) {
        const double c = mediana(curlS), con = mediana(conS), sin = mediana(sinS);
        std::printf("%s %.0f MB: curl %.3f s (%.0f MB/s) | cFTP %.3f s (%.0f MB/s, %.0f%% of curl's rate) | "
                    "without events %.3f s (%.0f%% of curl's rate) | events and handler cost %+.1f%% (medians of %d, login included)\n",
                    que, mb, c, mb / c, con, mb / con, 100.0 * c / con, sin, 100.0 * c / sin, 100.0 * (con - sin) / sin, repetir);
    };
    linea("upload  ", curlSube, sube, subeSin);
    linea("download", curlBaja, baja, bajaSin);
    std::printf("progress events per transfer: %lld\n", static_cast<long long>(bytes / 255 + 1));
    // The event path alone, without the network (steadier than the difference
    // of two transfers on a busy machine): the session's bar plus the handler.
    {
        auto ftp = sesion(true);
        QProgressBar propia;
        sending::FijarRangoAvance(&propia, bytes);
        QElapsedTimer t;
        t.start();
        // As the session's block loop does: its bar where a change can show, every block reported.
        const qint64 paso = std::max<qint64>(255, bytes / 1000);
        qint64 proxima = 0;
        for (qint64 v = 255; v + 255 <= bytes; v += 255) {
            if (v >= proxima) {
                sending::FijarValorAvance(&propia, v, bytes);
                proxima = v + paso;
            }
            emit ftp->FileTransferProgress(v, bytes);
        }
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("event path alone: %.3f s for %lld events (%.0f ns each) = %.1f%% of the upload, %.1f%% of the download\n", s,
                    static_cast<long long>(bytes / 255), 1e9 * s / (bytes / 255), 100.0 * s / mediana(subeSin), 100.0 * s / mediana(bajaSin));
    }

    // One unattended run of many small files from a list file.
    const QString programa = trabajo.filePath(QStringLiteral("programa/"));
    QDir().mkpath(programa);
    startup::setCarpetaDelPrograma(programa);
    QFile lista(programa + QStringLiteral("ComandosI.txt"));
    lista.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < archivos; ++i) {
        const QString nombre = QStringLiteral("doc%1.pdf").arg(i, 4, 10, QLatin1Char('0'));
        escribirArchivo(programa + nombre, 4096);
        lista.write(nombre.toLatin1() + "\r\n");
    }
    lista.close();
    sending::ParametrosFtp p;
    p.Download = QStringLiteral("NO");
    p.Server = QStringLiteral("127.0.0.1");
    p.Puerto = QString::number(servidor.Puerto());
    p.Usuario = ServidorFtp::Usuario();
    p.Password = ServidorFtp::Clave();
    p.Archivo = QStringLiteral("ComandosI.txt");
    p.DirWeb = QStringLiteral("lote");
    p.DirDestino = programa;
    // Both sides log in and enter the remote folder inside the time; they run in turn.
    QList<double> lote, sola;
    for (int i = 0; i < repetir; ++i) {
        bool hayError = true;
        QElapsedTimer t;
        t.start();
        sending::EjecutarFTP(p, hayError);
        lote << t.elapsed() / 1000.0;
        if (hayError) { std::fprintf(stderr, "bench: the unattended run reported an error\n"); }

        t.restart();
        auto ftp = sesion(false);
        ftp->FtpCreaArbolDirectorios(QStringLiteral("sola"));
        ftp->SetFTPDirectory(QStringLiteral("/sola"));
        for (int j = 0; j < archivos; ++j) {
            const QString nombre = QStringLiteral("doc%1.pdf").arg(j, 4, 10, QLatin1Char('0'));
            ftp->FTPUploadFile(programa + nombre, nombre);
        }
        sola << t.elapsed() / 1000.0;
    }
    const double segLote = mediana(lote), segSola = mediana(sola);
    std::printf("session alone: %d files of 4 KB in %.3f s = %.0f files/s\n", archivos, segSola, archivos / segSola);
    const int subidos = QDir(servidor.Raiz() + QStringLiteral("/lote")).entryList(QDir::Files).size();
    std::printf("unattended run: %d files of 4 KB in %.3f s = %.0f files/s (%d on the server), %.0f%% of the session's rate "
                "(medians of %d, login included)\n",
                archivos, segLote, archivos / segLote, subidos, 100.0 * segSola / segLote, repetir);
    return 0;
}
