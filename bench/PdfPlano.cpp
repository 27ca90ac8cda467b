// The baseline of the printed invoice: a plain Qt program that writes a PDF of a given text,
// one line of the text a line of the page, a form feed a new page, in the report's font and
// sheet, with the program's allocator settings (base::PrepararAsignador). Whole process
// against whole process (bench_impresion runs both).
//
//   bench_pdf_plano TEXT.txt OUT.pdf

#include "platform/base/Asignador.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    base::PrepararAsignador();
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_pdf_plano TEXT.txt OUT.pdf\n");
        return 2;
    }
    QFile entrada(QString::fromLocal8Bit(argv[1]));
    if (!entrada.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_pdf_plano: cannot read %s\n", argv[1]);
        return 1;
    }
    const QStringList hojas = QString::fromUtf8(entrada.readAll()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    QFont fuente(QStringLiteral("DejaVu Sans"));
    fuente.setPointSizeF(9);
    p.setFont(fuente);
    const double puntosPorMm = pdf.logicalDpiY() / 25.4;
    for (qsizetype h = 0; h < hojas.size(); ++h) {
        if (h > 0) { pdf.newPage(); }
        double y = 15;
        for (const QString& linea : hojas[h].split(QLatin1Char('\n'))) {
            if (linea.isEmpty()) { continue; }
            p.drawText(QPointF(15 * puntosPorMm, y * puntosPorMm), linea);
            y += 4.5;
            if (y > 285) { y = 15; }
        }
    }
    return p.end() ? 0 : 1;
}
