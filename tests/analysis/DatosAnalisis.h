/*
 * Builds INSERT statements for V_MV_Cpte and reads a written page back for comparison. A test sets
 * the fields that matter to it and leaves the rest at their defaults; insertar then turns the row
 * into SQL text, with texto quoting the strings.
 */
#pragma once

// Rows of the sales vouchers for the analysis tests, and the lines of a page.
#include "platform/base/Cp1252.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace datos {

struct Cpte {
    QString tc = QStringLiteral("FC");
    QString id;
    QString fecha = QStringLiteral("2024-03-05 00:00:00");
    QString cuenta = QStringLiteral("C001");
    QString nombre = QStringLiteral("ACME");
    QString importe = QStringLiteral("121");
    QString insumos = QStringLiteral("100");
    QString servicios = QStringLiteral("0");
    QString otros = QStringLiteral("0");
    int anulada = 0;
    int finalizada = 0;
    int aprobado = 0;
    QString adicional;   // ADICIONALDMD
    QString estado;      // IDESTADO
    // Goes into the statement without added quotes, unlike fecha, so a date given here must carry
    // its own: '2024-03-05'.
    QString fechaInicio = QStringLiteral("NULL");
};

// The text o'tro becomes 'o''tro', and an empty text becomes NULL without quotes.
inline QString texto(const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

inline QString insertar(const Cpte& c)
{
    // insumos is passed twice, so IMPORTE_S_IVA and IMPORTEINSUMOS hold the same amount whatever
    // servicios and otros are.
    return QStringLiteral("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE, IMPORTE_S_IVA, IMPORTEINSUMOS, "
                          "IMPORTESERVICIOS, IMPORTEOTROSCONCEPTOS, ANULADA, FINALIZADA, APROBADO, ADICIONALDMD, IDESTADO, "
                          "FECHA_INICIO) VALUES (%1, %2, '%3', %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16)\n")
        .arg(texto(c.tc), texto(c.id), c.fecha, texto(c.cuenta), texto(c.nombre), c.importe, c.insumos, c.insumos, c.servicios,
             c.otros, QString::number(c.anulada), QString::number(c.finalizada), QString::number(c.aprobado), texto(c.adicional),
             texto(c.estado), c.fechaInicio);
}

// The lines of a page as written (Windows-1252, CR LF).
inline QStringList lineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    QString t = base::Cp1252::decode(f.readAll());
    // Without this the closing line end would add an empty item: two lines ended by CR LF would
    // count as three.
    if (t.endsWith(QLatin1String("\r\n"))) { t.chop(2); }
    return t.split(QStringLiteral("\r\n"));
}

} // namespace datos
