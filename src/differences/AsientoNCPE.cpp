/*
 * Holds the window-independent rules of an entry: it formats amounts and numbers, reads codes back
 * out of list texts and field names, assigns stored rows to form lines and fills placeholders in
 * SQL text. The functions share no state; only TextoTope depends on something besides its
 * arguments, the current regional settings.
 */
#include "differences/AsientoNCPE.h"

#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"

namespace differences {

namespace MensajeAsiento {

QString CuentaReservada(const QString& cuenta) { return QStringLiteral("La Cuenta: ") + cuenta + QStringLiteral(" está reservada."); }

QString CuentaEnLineaUno(const QString& cuenta)
{
    return QStringLiteral("La Cuenta: ") + cuenta + QStringLiteral(" ya esta informada en la linea 1.");
}

QString ImporteSuperaTope(base::Currency tope)
{
    return QStringLiteral("El importe no puede superar el valor del comprobante origen: ") + TextoTope(tope);
}

} // namespace MensajeAsiento

QString TextoTope(base::Currency tope)
{
    QString texto = tope.toSqlText();
    return texto.replace(QLatin1Char('.'), base::Regional::current().decimalSeparator);
}

QString TextoNumeroAsiento(double numero)
{
    // Fifteen significant digits keep whole numbers below 1E15 in full; larger ones turn to
    // exponent form. Zero also gets the leading blank.
    QString texto = QString::number(numero, 'g', 15);
    return numero < 0 ? texto : QLatin1Char(' ') + texto;
}

int EstadoDelTexto(const QString& textoItem)
{
    // "3 - Liberar" is cut to "3 ", trimmed to "3" and gives 3.
    return int(base::Val(base::Trim(textoItem.left(2))));
}

std::optional<CampoImporte> LeerCampoImporte(const QString& dataField)
{
    const QString campo = dataField.trimmed();
    // At least one digit and the side letter are needed; this also keeps back() off an empty text.
    if (campo.size() < 2) { return std::nullopt; }
    const QChar lado = campo.back().toUpper();
    if (lado != QLatin1Char('D') && lado != QLatin1Char('H')) { return std::nullopt; }
    bool ok = false;
    const int linea = campo.chopped(1).toInt(&ok);
    if (!ok) { return std::nullopt; }
    return CampoImporte{linea, lado};
}

std::optional<QList<int>> UbicarFilas(const QList<FilaAsiento>& filas, QString* motivo)
{
    auto rechazar = [motivo](const QString& texto) -> std::optional<QList<int>> {
        if (motivo) { *motivo = texto; }
        return std::nullopt;
    };
    QList<int> lineas;
    bool hayIva = false;
    int contador = 0;
    for (const FilaAsiento& fila : filas) {
        ++contador;
        const QString lado = fila.lado.trimmed().toUpper();
        if (lado != QLatin1String("D") && lado != QLatin1String("H")) {
            return rechazar(QStringLiteral("El renglón %1 del asiento no indica si es Debe o Haber.").arg(contador));
        }
        if (fila.nroCai.compare(QLatin1String("ESIVA"), Qt::CaseInsensitive) == 0) {
            if (hayIva) { return rechazar(QStringLiteral("El asiento tiene más de un renglón de IVA.")); }
            hayIva = true;
            lineas << LineaIva;
        } else if (contador >= LineaIva) {
            return rechazar(QStringLiteral("El asiento tiene más renglones de los que admite este formulario."));
        } else {
            lineas << contador;
        }
    }
    return lineas;
}

bool TieneMarcadores(const QString& sql)
{
    return sql.contains(MarcadorNumero, Qt::CaseInsensitive) || sql.contains(MarcadorAsiento, Qt::CaseInsensitive);
}

QString ReemplazarMarcadores(const QString& sql, const QString& numeroComprobante, long numeroAsiento)
{
    QString texto = sql;
    // The pattern includes the surrounding quotes, so a placeholder without them is left as it is.
    // The voucher number goes in last, so its text is never searched for the entry placeholder.
    texto.replace(QStringLiteral("'%1'").arg(MarcadorAsiento), QString::number(numeroAsiento), Qt::CaseInsensitive);
    texto.replace(QStringLiteral("'%1'").arg(MarcadorNumero), ado::QuoteText(numeroComprobante), Qt::CaseInsensitive);
    return texto;
}

} // namespace differences
