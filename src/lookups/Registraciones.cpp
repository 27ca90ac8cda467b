/*
 * Reads three answers for accounting entries from the database: the fiscal period of a date, the
 * register type of a voucher type and the next free entry number. The functions do not call one
 * another; they share only the suite's connection and the pattern of opening a recordset, copying
 * out what is needed and closing it. ObtenerPeriodo lets its errors reach the caller. The other
 * two run their steps under ErrorSteps, and after a step they test left() to give up with an empty
 * text or 0.
 */
#include "lookups/Registraciones.h"

#include "lookups/Comunes.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "suite/Instancias.h"

#include <stdexcept>

namespace lookups {

using namespace comun;

namespace {

// The register type the suite writes for entries without one.
const QString kSinRegistro = QString(QChar(0xFF)) + QStringLiteral("RS");

// A number taken from a caller's value as a numeric literal; a value that is no
// number never reaches the statement.
QString literalNumerico(const QVariant& valor, const char* nombre)
{
    if (!base::IsNumeric(valor)) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                           QStringLiteral("%1 no es un número: \"%2\"").arg(QLatin1String(nombre), base::CStr(valor)));
    }
    // Text is converted by the suite's own money reader, while other types go straight to
    // ValorNumerico.
    const double n = ValorNumerico(valor.metaType().id() == QMetaType::QString
                                       ? QVariant(suite::Utilidades().TextoAMoneda(valor).toDouble())
                                       : valor);
    // QString::number ignores the locale, so the decimal sign is a point, as SQL expects, and a
    // whole value carries no decimals: 3.0 becomes 3.
    return QString::number(n, 'g', 15);
}

} // namespace

std::int16_t ObtenerPeriodo(const QString& Fecha)
{
    if (base::Trim(Fecha).isEmpty()) { return 0; }
    const auto fecha = base::Regional::parseDate(Fecha);
    if (!fecha) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("\"%1\" no es una fecha").arg(Fecha));
    }
    // The date is parsed and written back, so both comparisons see one form however the caller
    // typed it: 5 March 2024 goes out as 05/03/2024.
    const QString texto = Literal(fecha->toString(QStringLiteral("dd/MM/yyyy")));
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    ado::Recordset rs;
    conexion.AbrirRecordset(QStringLiteral("Select * from MV_EJERCICIOS  with(nolock) WHERE [FECHA DESDE] <= ") + texto
                                + QStringLiteral(" AND [FECHA HASTA] >= ") + texto,
                            rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    // Bof right after opening means that no row matched. The query has no ORDER BY, so the answer
    // is definite only while the stored periods do not overlap.
    const std::int16_t periodo = rs.Bof() ? 0 : Entero16(ValorNumerico(Valor(rs, QStringLiteral("Periodo"))));
    conexion.CerrarRecordset(rs);
    return periodo;
}

QString ObtieneTipoRegCont(const QString& tc)
{
    const QString rutina = QStringLiteral("ObtieneTipoRegCont$");
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    dialogs::ErrorSteps paso(rutina, ReportarErrorDatos(rutina));
    const QString cuatroBlancos = QStringLiteral("    ");
    ado::Recordset rs;
    bool hay = false;
    QVariant subdiario;
    // The value is copied out before closing because the same recordset serves the second query.
    paso([&] {
        conexion.AbrirRecordset(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock) WHERE TC = ")
                                    + Literal(suite::Utilidades().RellenarCodigo(base::Trim(tc))),
                                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        hay = !rs.Bof();
        if (hay) { subdiario = rs.Fields(QStringLiteral("Subdiario")).Value(); }
        conexion.CerrarRecordset(rs);
    });
    if (paso.left()) { return QString(); }
    if (!hay) { return cuatroBlancos; }
    // Cleared so that the first query's answer cannot stand in for the second one's if that step
    // throws before setting it.
    hay = false;
    paso([&] {
        // A null code is raised as an error inside the step, so it is reported through the dialog
        // instead of being searched for.
        if (subdiario.isNull() || !subdiario.isValid()) {
            throw base::RuntimeError(base::ErrNumber::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        }
        conexion.AbrirRecordset(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock) WHERE CODIGO = ")
                                    + Literal(base::CStr(subdiario)),
                                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        hay = !rs.Bof();
        conexion.CerrarRecordset(rs);
    });
    if (paso.left()) { return QString(); }
    if (!hay) { return cuatroBlancos; }
    // The second table only confirms that the code exists; the value returned comes from the
    // first.
    return suite::Utilidades().Nz(subdiario).toString();
}

std::int32_t ValidaTCRegistraciones(const QVariant& Mes, const QVariant& Periodo, const QVariant& TipoReg)
{
    const QString rutina = QStringLiteral("ValidaTCRegistraciones");
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    dialogs::ErrorSteps paso(rutina, ReportarErrorDatos(rutina));
    QString condiciones;
    // The conditions are built once for all three queries, and inside a step so that a month or
    // period that is no number is reported through the dialog.
    paso([&] {
        const QString tipo = base::Trim(base::CStr(TipoReg));
        condiciones = QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") + literalNumerico(Mes, "El mes")
            + QStringLiteral(" AND PERIODO = ") + literalNumerico(Periodo, "El período")
            + (tipo.isEmpty() ? QStringLiteral(" AND (TIPO_REG = ") + Literal(kSinRegistro) + QStringLiteral(" OR TIPO_REG = '')")
                              : QStringLiteral(" AND TIPO_REG = ") + Literal(tipo));
    });
    if (paso.left()) { return 0; }
    const QString maximo = QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM ");
    std::int32_t nroAsiento = 1;
    // NRO_ASIENTO of the first row, or an invalid value.
    auto leer = [&](const QString& sql) {
        // MAX over no rows still yields one row, holding NULL, so Bof alone cannot tell that there
        // are no entries; the callers test the value as well.
        ado::Recordset rs;
        conexion.AbrirRecordset(sql, rs, &conexion.ConexionAdo(), ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        const QVariant v = rs.Bof() ? QVariant() : Valor(rs, QStringLiteral("NRO_ASIENTO"));
        conexion.CerrarRecordset(rs);
        return v;
    };
    // The sum is made in double and only then narrowed to 32 bits, so a highest number of
    // 2147483647 raises Overflow instead of wrapping round.
    auto siguiente = [](const QVariant& v) {
        try {
            return base::CLng(ValorNumerico(v) + 1);
        } catch (const std::overflow_error&) {
            throw base::RuntimeError(base::ErrNumber::Overflow, QStringLiteral("Desbordamiento"));
        }
    };
    paso([&] {
        const QVariant v = leer(maximo + QStringLiteral("@ADMIN_MV_ASIENTOS") + condiciones);
        nroAsiento = v.isValid() ? siguiente(v) : 1;
    });
    // With 41 as the highest entry the proposal is 42. If a cost-centre line already has 42 and
    // the highest there is 57, the result is 58; if none has 42, it stays 42 even though 57
    // exists.
    paso([&] {
        const QVariant usado = leer(QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO")
                                    + condiciones + QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(nroAsiento));
        if (!usado.isValid()) { return; }
        const QVariant v = leer(maximo + QStringLiteral("@ADMIN_MV_ASIENTOSCCOSTO") + condiciones);
        if (v.isValid()) { nroAsiento = siguiente(v); }
    });
    return paso.left() ? 0 : nroAsiento;
}

} // namespace lookups
