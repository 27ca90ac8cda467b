/*
 * Turns the lower and upper bounds typed in a window into a WHERE text. ArmarWhereRangos takes the
 * filters in order: claseDe picks how the column is treated, the bounds are read and checked in
 * that class, and the resulting literals are joined into one condition per filter. The first bad
 * range ends the work through detener, so what Where holds depends on the outcome. Mensaje is
 * written only then, and a caller that tests it must pass it in empty.
 */
#include "startup/FiltroRangos.h"

#include "platform/ado/Ado.h"
#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "suite/FuncionesComunes.h"
#include "suite/Instancias.h"

#include <optional>

namespace startup {

namespace {

enum class Clase { Fecha, Numero, Entero, Texto };

Clase claseDe(std::int16_t tipo)
{
    switch (tipo) {
    case ado::adDate: return Clase::Fecha;
    case ado::adBigInt: case ado::adSmallInt: case TipoEnteroConvertido: return Clase::Entero;
    case ado::adDouble: case ado::adSingle: case ado::adCurrency: return Clase::Numero;
    // Kinds not listed above, among them the default 0, are compared as quoted text.
    default: return Clase::Texto;
    }
}

// A bound of a number column read with the regional separators, in SQL form
// ("-1234.5"); whole-number columns round it half to even. nullopt when it is no number.
std::optional<QString> numeroDe(const QString& texto, Clase clase)
{
    const std::optional<QString> sql = suite::LeerNumero(base::Trim(texto));
    if (!sql) { return std::nullopt; }
    if (clase != Clase::Entero) { return sql; }
    const auto c = base::Currency::parse(*sql);
    if (!c) { return std::nullopt; }
    // After rounding, the fixed-point value is an exact multiple of Scale, so the division loses
    // nothing: "2.5" gives 2 and "3.5" gives 4.
    return QString::number(c->rounded(0).raw() / base::Currency::Scale);
}

// Compares two number bounds exactly: whole numbers and amounts as fixed point,
// other decimals as doubles.
bool mayorQue(const QString& a, const QString& b)
{
    const auto ca = base::Currency::parse(a);
    const auto cb = base::Currency::parse(b);
    // Text with an exponent, or that Currency cannot parse, goes to the double comparison instead.
    if (ca && cb && !a.contains(QLatin1Char('e'), Qt::CaseInsensitive) && !b.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        return *ca > *cb;
    }
    return a.toDouble() > b.toDouble();
}

// A date bound as a complete SQL literal: the date (and its time when it has
// one) in the day-month-year order the database sessions use.
QString literalFecha(const QDateTime& fecha)
{
    QString texto = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    // Midnight counts as no time: 5 March 2024 at 00:00 gives 05/03/2024, at 14:30 it gives
    // 05/03/2024 14:30:00.
    if (fecha.time() != QTime(0, 0)) { texto += fecha.toString(QStringLiteral(" HH:mm:ss")); }
    return suite::Utilidades().TextoParaSQL(texto);
}

} // namespace

void ArmarWhereRangos(const QList<FiltroCampo>& Filtros, QString& Where, QString& Mensaje, bool RecortarEspacios,
                      bool DoblarComillas)
{
    QString resultado;
    auto agregar = [&resultado](const QString& condicion) {
        // A filter without bounds yields an empty condition, which must not leave a stray AND.
        if (base::Trim(condicion).isEmpty()) { return; }
        resultado += resultado.isEmpty() ? condicion : QStringLiteral(" AND ") + condicion;
    };
    auto detener = [&](const QString& motivo, const FiltroCampo& f) {
        Mensaje = motivo + f.Campo;
        Where = resultado;
    };

    for (const FiltroCampo& f : Filtros) {
        const Clase clase = claseDe(f.Tipo);
        const bool hayDesde = !base::Trim(f.Desde).isEmpty();
        const bool hayHasta = !base::Trim(f.Hasta).isEmpty();

        QString prefijo, sufijo, delimitador;
        // The column is converted so that the database compares numbers: as text, '9' would sort
        // after '10'.
        if (f.Tipo == TipoEnteroConvertido) {
            prefijo = QStringLiteral("Convert(int,");
            sufijo = QStringLiteral(")");
        } else if (clase == Clase::Texto) {
            delimitador = DoblarComillas ? QStringLiteral("''") : QStringLiteral("'");
            if (RecortarEspacios) {
                prefijo = QStringLiteral("lTrim(RTrim(");
                sufijo = QStringLiteral("))");
            }
        }

        QString literalDesde, literalHasta;
        switch (clase) {
        case Clase::Fecha: {
            std::optional<QDateTime> desde, hasta;
            if (hayDesde) {
                desde = base::Regional::parseDateTime(f.Desde);
                if (!desde) { detener(QStringLiteral("Fecha Desde Incorrecta , Campo : "), f); return; }
            }
            if (hayHasta) {
                hasta = base::Regional::parseDateTime(f.Hasta);
                if (!hasta) { detener(QStringLiteral("Fecha Hasta Incorrecta , Campo : "), f); return; }
            }
            // Equal bounds pass and select that single value.
            if (desde && hasta && *hasta < *desde) {
                detener(QStringLiteral("Fecha Desde Mayor que Hasta , Campo : "), f);
                return;
            }
            if (desde) { literalDesde = literalFecha(*desde); }
            if (hasta) { literalHasta = literalFecha(*hasta); }
            break;
        }
        case Clase::Numero:
        case Clase::Entero: {
            std::optional<QString> desde, hasta;
            if (hayDesde) {
                desde = numeroDe(f.Desde, clase);
                if (!desde) { detener(QStringLiteral("Valor Desde Incorrecto , Campo : "), f); return; }
            }
            if (hayHasta) {
                hasta = numeroDe(f.Hasta, clase);
                if (!hasta) { detener(QStringLiteral("Valor Hasta Incorrecto , Campo : "), f); return; }
            }
            if (desde && hasta && mayorQue(*desde, *hasta)) {
                detener(QStringLiteral("Desde Mayor que Hasta, Campo : "), f);
                return;
            }
            if (desde) { literalDesde = *desde; }
            if (hasta) { literalHasta = *hasta; }
            break;
        }
        case Clase::Texto: {
            // Compared as text without regard to case, so a range from 9 to 10 is refused here
            // while a number column accepts it.
            if (hayDesde && hayHasta
                && QString::compare(base::Trim(f.Desde), base::Trim(f.Hasta), Qt::CaseInsensitive) > 0) {
                detener(QStringLiteral("Desde Mayor que Hasta, Campo : "), f);
                return;
            }
            // An apostrophe inside the bound is written twice, or four times when the whole text
            // will sit in a quoted string: O'Brien becomes 'O''Brien' or ''O''''Brien''.
            const QString comilla = DoblarComillas ? QStringLiteral("''''") : QStringLiteral("''");
            literalDesde = QString(f.Desde).replace(QLatin1Char('\''), comilla);
            literalHasta = QString(f.Hasta).replace(QLatin1Char('\''), comilla);
            break;
        }
        }

        QString condicion;
        // With the number column Importe and bounds 10 and 20 this gives Importe >= 10 AND Importe
        // <= 20; a single bound gives just its half.
        if (hayDesde) {
            condicion = prefijo + f.Campo + sufijo + QStringLiteral(" >= ") + delimitador + literalDesde + delimitador
                + QLatin1Char(' ');
        }
        if (hayHasta) {
            if (hayDesde) { condicion += QStringLiteral(" AND "); }
            condicion += prefijo + f.Campo + sufijo + QStringLiteral(" <= ") + delimitador + literalHasta + delimitador
                + QLatin1Char(' ');
        }
        agregar(condicion);
    }
    // The keyword is added only here, once every range has passed; without conditions Where is
    // emptied, so the caller can append it to a query as it is.
    Where = base::Trim(resultado).isEmpty() ? QString() : QStringLiteral(" Where ") + resultado;
}

} // namespace startup
