#pragma once

// Which page of its query the grid shows: the page size, the rows counted, the
// page shown and the last one, and what the pages already read and the count
// taught about where the pages begin in the key's order, so that a page is
// found from a key near it instead of by skipping rows. No widgets: the grid
// window shows it and asks it.

#include "grid/SentenciasGrilla.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace grid {

class PaginacionGrilla {
public:
    long TamanoPagina() const { return m_tamano; }
    void setTamanoPagina(long filas) { m_tamano = filas; }
    // The page size typed by the user, kept within 1 and 2000 rows; when it had
    // to be changed, aviso gets the message that tells the user why.
    static long TamanoTecleado(long filas, QString* aviso);

    long Total() const { return m_total; }
    void setTotal(long filas) { m_total = filas; }
    long Actual() const { return m_actual; }
    void setActual(long pagina) { m_actual = pagina; }
    long Ultima() const { return m_ultima; }
    void setUltima(long pagina) { m_ultima = pagina; }

    // Pages the counted rows fill: none without rows, one when every row goes on one page.
    long Paginas() const;
    // After a count: the last page is the page count, and the page shown does not lie beyond it.
    void AjustarAlConteo();
    // The page shown when nothing is known yet: the first of one.
    void Normalizar();
    // The paging buttons; true when the page shown changed.
    bool Primera();
    bool Anterior();
    bool Siguiente();
    bool UltimaPagina();
    // Rows on the pages before the one shown (the running number of its first row less one).
    qint64 FilasAnteriores() const { return (qint64(m_actual) - 1) * m_tamano; }

    // --- where the pages begin ---
    // What is remembered holds for one query (its text, search, key, order; with
    // the page size and the count for the pages read): a different signature forgets it.
    static QString Firma(const QString& sql, const Sql& filtro, const QString& clave, const QString& orden);
    // A recount reads the query afresh: keys remembered may belong to rows changed since.
    void OlvidarClaves();
    // The count's sample: the key of every paso-th row in the key's order (a few thousand keys at most).
    void FijarMuestra(QList<QVariant> muestra, qint64 paso, const QString& firma);
    // Sets in consulta (its page, size and total filled) the key that finds its page fastest:
    // of the page before, of the page after, or of the nearest sample before it.
    void UbicarPagina(ConsultaPagina& consulta, const QString& firma);
    // The keys of the first and last row of a page read.
    void RecordarPagina(long pagina, const QVariant& primera, const QVariant& ultima);

private:
    QString firmaConTotal(const QString& firma) const;

    long m_tamano = 4000;
    long m_total = 0;
    long m_actual = 1;
    long m_ultima = 0;
    QString m_firmaLimites;
    QHash<long, std::pair<QVariant, QVariant>> m_limites;
    QList<QVariant> m_muestra;
    qint64 m_paso = 0;
    QString m_firmaMuestra;
};

} // namespace grid
