// Mail through the send window's mail server object to a local SMTP sink
// (aiosmtpd): N messages with a PDF attachment of M MB each over one reused
// connection, next to the curl program building the same MIME message (a text
// part and the attachment in base64, with subject, sender and recipient) and
// sending it N times in one run of its own (which reuses its connection too).
//   bench_correo [--mensajes N] [--mb M] [--repeat N]
// Prints messages per second of each and their ratio; the sides run in turn N
// times (default 7) and the medians count (the machine is shared).

#include "sending/XelEmail.h"
#include "support/ServidorSmtp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int argumento(const QStringList& args, const char* nombre, int porDefecto)
{
    const qsizetype i = args.indexOf(QString::fromLatin1(nombre));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : porDefecto;
}

const QString kDe = QStringLiteral("ventas@lupario.test");
const QString kPara = QStringLiteral("cliente@lupario.test");

// Seconds to send n messages through the mail server object, or -1.
double conXelEmail(const ServidorSmtp& s, const QString& pdf, int n)
{
    QElapsedTimer t;
    t.start();
    sending::XelEmail mail;
    if (!mail.Conectar(QStringLiteral("127.0.0.1"), QString(), QString(), s.Puerto())) {
        std::fprintf(stderr, "Conectar: %s\n", qPrintable(mail.UltimoError()));
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        mail.Crear();
        mail.Remitente = kDe;
        mail.Motivo = QStringLiteral("Factura %1").arg(i);
        mail.MensajeTexto = QStringLiteral("Adjuntamos el comprobante.");
        mail.AgregarDestinatario(kPara);
        mail.Adjuntar(pdf);
        if (!mail.Enviar()) {
            std::fprintf(stderr, "Enviar: %s\n", qPrintable(mail.UltimoError()));
            return -1;
        }
    }
    return t.elapsed() / 1000.0;
}

// Seconds for the curl program to build and send the same message n times in one run, or -1.
double conCurl(const ServidorSmtp& s, const QString& pdf, int n)
{
    QStringList args{QStringLiteral("-s"), QStringLiteral("-S")};
    for (int i = 0; i < n; ++i) {
        if (i > 0) { args << QStringLiteral("--next"); }
        args << QStringLiteral("smtp://127.0.0.1:%1").arg(s.Puerto()) << QStringLiteral("--mail-from") << kDe
             << QStringLiteral("--mail-rcpt") << kPara << QStringLiteral("-H") << QStringLiteral("Subject: Factura %1").arg(i)
             << QStringLiteral("-H") << QStringLiteral("From: <%1>").arg(kDe) << QStringLiteral("-H")
             << QStringLiteral("To: <%1>").arg(kPara) << QStringLiteral("-F")
             << QStringLiteral("=Adjuntamos el comprobante.;type=text/plain; charset=UTF-8") << QStringLiteral("-F")
             << QStringLiteral("=@%1;type=application/pdf;encoder=base64").arg(pdf);
    }
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("curl"), args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = argumento(args, "--mensajes", 100);
    const int mb = argumento(args, "--mb", 1);
    const int veces = std::max(1, argumento(args, "--repeat", 7));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Factura.pdf"));
    {
        QByteArray datos(mb << 20, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(datos.data()), datos.size() / 4);
        datos.replace(0, 9, "%PDF-1.4\n");
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    }
    QList<double> propios, ajenos;
    for (int i = 0; i < veces; ++i) {
        // A fresh sink each time: it keeps every message it receives.
        {
            ServidorSmtp s;
            if (!s.Activo()) {
                std::fprintf(stderr, "sink: %s\n", qPrintable(s.Error()));
                return 1;
            }
            const double t = conXelEmail(s, pdf, n);
            if (t < 0) { return 1; }
            propios << t;
        }
        {
            ServidorSmtp s;
            const double t = conCurl(s, pdf, n);
            if (t < 0) { return 1; }
            ajenos << t;
        }
    }
    auto mediana = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double propio = mediana(propios), ajeno = mediana(ajenos);
    std::printf("mail: %d messages with a %d MB attachment, one connection\n", n, mb);
    std::printf("  XelEmail : %8.1f messages/s (%.2f s)\n", n / propio, propio);
    std::printf("  curl     : %8.1f messages/s (%.2f s)\n", n / ajeno, ajeno);
    std::printf("  ratio    : %8.0f %% of curl's rate (target >= 50 %%, medians of %d)\n", 100.0 * ajeno / propio, veces);
    return 0;
}
