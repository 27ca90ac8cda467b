/*
 * Validates a window's date boxes against the user's regional settings and rewrites the good ones,
 * stopping at the first wrong one; FormaFecha supplies the pattern quoted in the warning.
 */
#include "startup/CajasFecha.h"

#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"

#include <QLineEdit>

namespace startup {

QString FormaFecha()
{
    const base::RegionalSettings& r = base::Regional::current();
    QStringList partes;
    for (const QChar c : r.dateOrder) {
        // With the order "dmy" and the separator "/" the parts join to "dd/mm/aaaa"; a letter
        // other than d or m counts as the year.
        partes << (c == QLatin1Char('d') ? QStringLiteral("dd") : c == QLatin1Char('m') ? QStringLiteral("mm") : QStringLiteral("aaaa"));
    }
    return partes.join(r.dateSeparator);
}

bool FechasValidas(const QList<CajaFecha>& cajas)
{
    for (const CajaFecha& c : cajas) {
        const QString texto = c.caja->text().trimmed();
        if (texto.isEmpty()) { continue; }
        if (const auto fecha = base::Regional::parseDate(texto)) {
            // Boxes ahead of a wrong one have already been rewritten when the answer is false.
            c.caja->setText(base::Regional::shortDate(*fecha));
            continue;
        }
        dialogs::MsgBox(QStringLiteral("«%1» no es una fecha válida en «%2».\nEscriba la fecha como %3.").arg(texto, c.nombre, FormaFecha()),
                   dialogs::vbExclamation, QStringLiteral("Aviso al operador"));
        c.caja->setFocus(Qt::OtherFocusReason);
        c.caja->selectAll();
        return false;
    }
    return true;
}

} // namespace startup
