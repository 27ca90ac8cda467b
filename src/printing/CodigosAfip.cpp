/*
 * Looks up voucher type, document type and currency codes in the TA_AFIP tables, at most one
 * successful query per distinct key. Each lookup builds a trimmed, upper-case key, answers from
 * its own hash when it can, and otherwise queries through primero() and stores the result. A
 * missing code is stored too, so it is not asked for again. A query that throws stores nothing,
 * and the next call tries again.
 */
#include "printing/CodigosAfip.h"

#include "platform/base/Vb.h"
#include "suite/Instancias.h"

namespace printing {

namespace {

// The first column of the first row, or an invalid QVariant.
QVariant primero(const QString& sql, const QVariantList& valores)
{
    const ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(sql, valores);
    return rs.Bof() ? QVariant() : rs.Fields(0).Value();
}

QString clave(const QString& texto) { return base::Trim(texto).toUpper(); }

} // namespace

std::optional<int> CodigosAfip::ObtenerTipoCpteAfip(const QString& tc, const QString& letra, bool credito)
{
    // The bars keep the three parts apart: " fc", "a" and false give "FC|A|0".
    const QString k = clave(tc) + QLatin1Char('|') + clave(letra) + QLatin1Char('|') + (credito ? u'1' : u'0');
    if (const auto it = m_tipos.constFind(k); it != m_tipos.constEnd()) { return *it; }
    ++m_consultas;
    const QVariant v = primero(QStringLiteral("SELECT CODIGOAFIP FROM TA_AFIP_COMPROBANTES WHERE TC = ? AND LETRA = ? "
                                              "AND CREDITO = ?"),
                               {base::Trim(tc), base::Trim(letra), credito ? 1 : 0});
    const std::optional<int> codigo = v.isValid() && !v.isNull() ? std::optional<int>(v.toInt()) : std::nullopt;
    m_tipos.insert(k, codigo);
    return codigo;
}

std::optional<int> CodigosAfip::ObtenerTipoDocAfip(const QString& documentoTipo)
{
    const QString k = clave(documentoTipo);
    if (const auto it = m_documentos.constFind(k); it != m_documentos.constEnd()) { return *it; }
    std::optional<int> codigo;
    // A blank document type is stored as having no code without running or counting a query.
    if (!k.isEmpty()) {
        ++m_consultas;
        const QVariant v = primero(QStringLiteral("SELECT CODIGOAFIP FROM TA_AFIP_DOCUMENTOS WHERE DOCUMENTOTIPO = ?"),
                                   {base::Trim(documentoTipo)});
        if (v.isValid() && !v.isNull()) { codigo = v.toInt(); }
    }
    m_documentos.insert(k, codigo);
    return codigo;
}

std::optional<QString> CodigosAfip::ObtenerMonedaAfip(const QString& moneda)
{
    const QString k = clave(moneda);
    if (const auto it = m_monedas.constFind(k); it != m_monedas.constEnd()) { return *it; }
    ++m_consultas;
    const QVariant v = primero(QStringLiteral("SELECT CODIGOAFIP FROM TA_AFIP_MONEDAS WHERE MONEDA = ?"), {base::Trim(moneda)});
    // Unlike the numeric codes, a code that is blank after trimming counts as missing here.
    const std::optional<QString> codigo =
        v.isValid() && !v.isNull() && !base::Trim(v.toString()).isEmpty() ? std::optional<QString>(base::Trim(v.toString()))
                                                                          : std::nullopt;
    m_monedas.insert(k, codigo);
    return codigo;
}

} // namespace printing
