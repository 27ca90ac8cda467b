/*
 * Splits "|" lists of lots and serial items and pairs them by position to pick lots. Both lists go
 * through the same splitter, which keeps empty items so that positions still match.
 */
#include "printing/SeriesLotes.h"

#include "platform/base/Vb.h"
#include "suite/Instancias.h"

namespace printing {

void Cuenta_Series_Y_Lotes(const QString& texto, QStringList& items)
{
    items = QStringList{QString()};
    QString s = base::Trim(texto);
    if (s.startsWith(QLatin1Char('|'))) { s.remove(0, 1); }
    while (s.contains(QLatin1Char('|'))) {
        const qsizetype barra = s.indexOf(QLatin1Char('|'));
        items.last() = base::Trim(s.left(barra));
        items << QString();
        s = s.mid(barra + 1);
        // Nothing follows the last bar, and the closing empty element is already there: "A|" gives
        // A, "".
        if (base::Trim(s).isEmpty()) { return; }
    }
    if (!s.isEmpty()) {
        items.last() = base::Trim(s);
        items << QString();
    }
}

QString Cuenta_Series_Lotes(QString& lote, const QString& serie)
{
    lote = suite::Utilidades().QuitarCaracter(lote, QString(QChar(0xFF)));
    QStringList series;
    QStringList lotes;
    Cuenta_Series_Y_Lotes(serie, series);
    Cuenta_Series_Y_Lotes(lote, lotes);
    QString lista;
    // The last element is the empty one that always closes the list: no lot of its own.
    for (qsizetype i = 0; i + 1 < lotes.size(); ++i) {
        // Lots "L1|L2|L3" with serial items "2|0|1" give "L1 L3 "; a lot beyond the end of the
        // serial list is skipped.
        if (i < series.size() && suite::Utilidades().TextoAMoneda(series[i]) > base::Currency()) {
            lista += lotes[i] + QLatin1Char(' ');
        }
    }
    return lista;
}

} // namespace printing
