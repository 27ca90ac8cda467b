#pragma once

// The tax authority's codes that the QR of an electronic voucher carries, from the mapping
// tables TA_AFIP_COMPROBANTES (voucher type, letter and credit-invoice flag), TA_AFIP_MONEDAS
// and TA_AFIP_DOCUMENTOS. nullopt when a table has no row for the value; a failing query
// reaches the caller as RuntimeError. Each answer is kept for the life of the object (one
// run). UI thread only.

#include <QHash>
#include <QString>

#include <optional>

namespace printing {

class CodigosAfip {
public:
    std::optional<int> ObtenerTipoCpteAfip(const QString& tc, const QString& letra, bool credito);
    std::optional<int> ObtenerTipoDocAfip(const QString& documentoTipo);
    std::optional<QString> ObtenerMonedaAfip(const QString& moneda);

    // Queries run so far.
    int consultas() const { return m_consultas; }

private:
    QHash<QString, std::optional<int>> m_tipos;
    QHash<QString, std::optional<int>> m_documentos;
    QHash<QString, std::optional<QString>> m_monedas;
    int m_consultas = 0;
};

} // namespace printing
