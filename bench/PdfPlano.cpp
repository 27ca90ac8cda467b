// The baseline of the printed voucher: a plain Qt program that writes a PDF of a given text,
// one line of the text a line of the page, a form feed a new page, at 9 points on an A4
// sheet, with the program's allocator settings (base::PrepararAsignador). Whole process
// against whole process (bench_impresion runs both).
//
// Given faces, the lines take them in turn, so that each face is embedded as the voucher's
// are; given pictures, each is drawn once on the last page. Given the voucher's faces and
// pictures, it writes what Qt has to write for the voucher's page content, and what Qt spends
// per face and per picture is on both sides. Without faces it writes in DejaVu Sans.
//
//   bench_pdf_plano TEXT.txt OUT.pdf [--face POSTSCRIPT-NAME]... [--picture FILE]...

#include "platform/base/Asignador.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace {

// The font a PDF's face name stands for: "DejaVuSans-BoldOblique" is DejaVu Sans, bold and
// slanted; a name no installed family matches keeps the default family.
QFont fuenteDe(const QString& nombre, double puntos)
{
    const QString base = nombre.section(QLatin1Char('-'), 0, 0);
    const QString estilo = nombre.section(QLatin1Char('-'), 1).toLower();
    QFont f(QStringLiteral("DejaVu Sans"));
    for (const QString& familia : QFontDatabase::families()) {
        if (QString(familia).remove(QLatin1Char(' ')).compare(base, Qt::CaseInsensitive) == 0) {
            f.setFamily(familia);
            break;
        }
    }
    f.setPointSizeF(puntos);
    f.setBold(estilo.contains(QLatin1String("bold")));
    f.setItalic(estilo.contains(QLatin1String("oblique")) || estilo.contains(QLatin1String("italic")));
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    base::PrepararAsignador();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QStringList caras;
    QStringList imagenes;
    bool bien = args.size() >= 3;
    for (qsizetype i = 3; bien && i < args.size(); i += 2) {
        bien = i + 1 < args.size();
        if (!bien) { break; }
        if (args[i] == QLatin1String("--face")) {
            caras << args[i + 1];
        } else if (args[i] == QLatin1String("--picture")) {
            imagenes << args[i + 1];
        } else {
            bien = false;
        }
    }
    if (!bien) {
        std::fprintf(stderr, "usage: bench_pdf_plano TEXT.txt OUT.pdf [--face POSTSCRIPT-NAME]... [--picture FILE]...\n");
        return 2;
    }
    QFile entrada(args[1]);
    if (!entrada.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_pdf_plano: cannot read %s\n", argv[1]);
        return 1;
    }
    const QStringList hojas = QString::fromUtf8(entrada.readAll()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);

    QPdfWriter pdf(args[2]);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    QList<QFont> fuentes;
    for (const QString& c : caras) { fuentes << fuenteDe(c, 9); }
    if (fuentes.isEmpty()) {
        QFont fuente(QStringLiteral("DejaVu Sans"));
        fuente.setPointSizeF(9);
        fuentes << fuente;
    }
    const double puntosPorMm = pdf.logicalDpiY() / 25.4;
    qsizetype linea = 0;
    for (qsizetype h = 0; h < hojas.size(); ++h) {
        if (h > 0) { pdf.newPage(); }
        double y = 15;
        for (const QString& texto : hojas[h].split(QLatin1Char('\n'))) {
            if (texto.isEmpty()) { continue; }
            p.setFont(fuentes[linea++ % fuentes.size()]);
            p.drawText(QPointF(15 * puntosPorMm, y * puntosPorMm), texto);
            y += 4.5;
            if (y > 285) { y = 15; }
        }
    }
    double x = 15;
    for (const QString& archivo : imagenes) {
        QImage imagen(archivo);
        if (imagen.isNull()) {
            std::fprintf(stderr, "bench_pdf_plano: cannot read the picture %s\n", qPrintable(archivo));
            return 1;
        }
        // A black and white picture goes to Qt as one, black first, as the voucher's QR does:
        // the file's own order of the two colours would make Qt write it as a photograph.
        if (imagen.depth() == 1) { imagen = imagen.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)}); }
        p.drawImage(QRectF(x * puntosPorMm, 250 * puntosPorMm, 30 * puntosPorMm, 30 * puntosPorMm), imagen);
        x += 35;
    }
    return p.end() ? 0 : 1;
}
