// Mail through the send window's mail server object to a local SMTP sink
// (aiosmtpd): N messages with a PDF attachment of M MB each over one reused
// connection, next to the same messages sent by the curl program in one run of
// its own (which reuses its connection too).
//   bench_correo [--mensajes N] [--mb M] [--repeat N]
// Prints messages per second of each and their ratio; the best of N runs counts.

#include "platform/mail/MensajeCorreo.h"
#include "sending/XelEmail.h"
#include "support/ServidorSmtp.h"

#include <QCoreApplication>
#include <QDateTime>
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

// Seconds for the curl program to send the same message n times in one run, or -1.
double conCurl(const ServidorSmtp& s, const QString& eml, int n)
{
    QStringList args{QStringLiteral("-s"), QStringLiteral("-S")};
    for (int i = 0; i < n; ++i) {
        if (i > 0) { args << QStringLiteral("--next"); }
        args << QStringLiteral("smtp://127.0.0.1:%1").arg(s.Puerto()) << QStringLiteral("--mail-from") << kDe
             << QStringLiteral("--mail-rcpt") << kPara << QStringLiteral("-T") << eml;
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
    const int veces = std::max(1, argumento(args, "--repeat", 2));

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
    const QString eml = dir.filePath(QStringLiteral("mensaje.eml"));
    {
        correo::Mensaje m;
        m.remitente = kDe;
        m.destinatarios = {kPara};
        m.asunto = QStringLiteral("Factura");
        m.texto = QStringLiteral("Adjuntamos el comprobante.");
        m.adjuntos = {pdf};
        QFile f(eml);
        f.open(QIODevice::WriteOnly);
        f.write(correo::ArmarMensaje(m, QDateTime::currentDateTime()));
    }

    double propio = 1e300;
    double ajeno = 1e300;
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
            propio = std::min(propio, t);
        }
        {
            ServidorSmtp s;
            const double t = conCurl(s, eml, n);
            if (t < 0) { return 1; }
            ajeno = std::min(ajeno, t);
        }
    }
    std::printf("mail: %d messages with a %d MB attachment, one connection\n", n, mb);
    std::printf("  XelEmail : %8.1f messages/s (%.2f s)\n", n / propio, propio);
    std::printf("  curl     : %8.1f messages/s (%.2f s)\n", n / ajeno, ajeno);
    std::printf("  ratio    : %8.0f %% of curl's rate (target >= 50 %%)\n", 100.0 * ajeno / propio);
    return 0;
}
