/*
 * Does the page arithmetic of the grid and picks the remembered key nearest to a page. A count
 * goes in through setTotal and AjustarAlConteo, after which the buttons move the page shown within
 * 1 and m_ultima. UbicarPagina prepares the query before a page is read and RecordarPagina stores
 * the page's end keys afterwards; that order matters, because UbicarPagina is what drops the keys
 * kept under another signature.
 */
#include "grid/PaginacionGrilla.h"

namespace grid {

long PaginacionGrilla::TamanoTecleado(long filas, QString* aviso)
{
    if (filas < 1) {
        if (aviso) { *aviso = QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."); }
        return 1;
    }
    if (filas > 2000) {
        if (aviso) { *aviso = QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."); }
        return 2000;
    }
    return filas;
}

long PaginacionGrilla::Paginas() const
{
    if (m_total <= 0) { return 0; }
    if (m_tamano <= 0) { return 1; }
    // Rounds up, in 64 bits so that a large count cannot overflow: 2001 rows at 1000 per page give
    // 3.
    return long((qint64(m_total) + m_tamano - 1) / m_tamano);
}

void PaginacionGrilla::AjustarAlConteo()
{
    const long paginas = Paginas();
    if (m_actual > paginas) { m_actual = paginas; }
    m_ultima = paginas;
}

void PaginacionGrilla::Normalizar()
{
    // After a count of zero AjustarAlConteo leaves both pages at 0; this brings them back to 1.
    if (m_actual == 0) { m_actual = 1; }
    if (m_ultima == 0) { m_ultima = 1; }
}

bool PaginacionGrilla::Primera()
{
    if (m_actual <= 1) { return false; }
    m_actual = 1;
    return true;
}

bool PaginacionGrilla::Anterior()
{
    if (m_actual <= 1) { return false; }
    --m_actual;
    return true;
}

bool PaginacionGrilla::Siguiente()
{
    if (m_actual >= m_ultima) { return false; }
    ++m_actual;
    return true;
}

bool PaginacionGrilla::UltimaPagina()
{
    if (m_actual >= m_ultima) { return false; }
    m_actual = m_ultima;
    return true;
}

QString PaginacionGrilla::Firma(const QString& sql, const Sql& filtro, const QString& clave, const QString& orden)
{
    QString firma = sql + u'\n' + filtro.texto + u'\n' + clave + u'\n' + orden;
    for (const QVariant& v : filtro.valores) { firma += u'\n' + v.toString(); }
    return firma;
}

QString PaginacionGrilla::firmaConTotal(const QString& firma) const
{
    return firma + u'\n' + QString::number(m_tamano) + u'\n' + QString::number(m_total);
}

void PaginacionGrilla::OlvidarClaves()
{
    m_limites.clear();
    m_firmaLimites.clear();
    m_muestra.clear();
    m_paso = 0;
    m_firmaMuestra.clear();
}

void PaginacionGrilla::FijarMuestra(QList<QVariant> muestra, qint64 paso, const QString& firma)
{
    m_muestra = std::move(muestra);
    m_paso = paso;
    m_firmaMuestra = firma;
}

void PaginacionGrilla::UbicarPagina(ConsultaPagina& consulta, const QString& firma)
{
    const QString conTotal = firmaConTotal(firma);
    if (conTotal != m_firmaLimites) {
        m_firmaLimites = conTotal;
        m_limites.clear();
    }
    if (m_limites.contains(consulta.pagina - 1)) {
        consulta.claveAnterior = m_limites.value(consulta.pagina - 1).second;
    } else if (m_limites.contains(consulta.pagina + 1)) {
        consulta.claveSiguiente = m_limites.value(consulta.pagina + 1).first;
    } else if (m_paso > 0 && !m_muestra.isEmpty() && m_firmaMuestra == firma) {
        const qint64 salto = qint64(m_tamano) * (qMax(1L, consulta.pagina) - 1);
        // m is how many sample keys lie before the page, capped at the size of the sample. With 50
        // rows per page, page 5 and a step of 60, 200 rows come before: m is 3, the base is the
        // third key and 20 rows are left to skip.
        const qint64 m = qMin<qint64>(salto / m_paso, m_muestra.size());
        if (m >= 1) {
            consulta.claveBase = m_muestra.at(m - 1);
            consulta.saltoBase = salto - m * m_paso;
        }
    }
}

void PaginacionGrilla::RecordarPagina(long pagina, const QVariant& primera, const QVariant& ultima)
{
    m_limites.insert(pagina < 1 ? 1 : pagina, {primera, ultima});
}

} // namespace grid
