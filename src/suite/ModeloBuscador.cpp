/*
 * Serves the result of a lookup to Qt views as a read-only table. setDatos replaces fields,
 * captions and rows in one reset, and the views then read cells through data, which takes the raw
 * value from valor and derives text or alignment from it. The field list alone fixes the number of
 * columns, so captions or rows may be shorter without harm.
 */
#include "suite/ModeloBuscador.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"

#include <QDateTime>

namespace suite {

namespace {

bool esNumero(const QVariant& v)
{
    // Decided by the stored type, not the content: the text "42" is no number here and stays
    // left-aligned.
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString texto(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { return {}; }
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of 00:00 counts as "no time", so a moment at exactly midnight is also shown as a
        // bare date.
        return dt.time() == QTime(0, 0) ? base::Regional::shortDate(dt.date()) : base::Regional::shortDateTime(dt);
    }
    return base::CStr(v);
}

} // namespace

void ModeloBuscador::setDatos(const QStringList& campos, const QStringList& encabezados, QVector<QVariantList> filas)
{
    // The three lists must change between begin and end of the reset, or a view could read new
    // rows with old columns.
    beginResetModel();
    m_campos = campos;
    m_encabezados = encabezados;
    m_filas = std::move(filas);
    endResetModel();
}

int ModeloBuscador::columna(const QString& campo) const
{
    for (int i = 0; i < m_campos.size(); ++i) {
        if (m_campos.at(i).compare(campo.trimmed(), Qt::CaseInsensitive) == 0) { return i; }
    }
    return -1;
}

QVariant ModeloBuscador::valor(int fila, int columna) const
{
    if (fila < 0 || fila >= m_filas.size()) { return {}; }
    const QVariantList& f = m_filas.at(fila);
    // A row with fewer values than fields gives an invalid QVariant, which shows as an empty cell.
    return columna >= 0 && columna < f.size() ? f.at(columna) : QVariant();
}

// Cells of a table have no children, so a valid parent has zero rows.
int ModeloBuscador::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_filas.size()); }

int ModeloBuscador::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_campos.size()); }

QVariant ModeloBuscador::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_filas.size() || index.column() >= m_campos.size()) { return {}; }
    const QVariant v = valor(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return texto(v);
    case Qt::UserRole:
        return v;
    case Qt::TextAlignmentRole:
        return esNumero(v) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ModeloBuscador::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) { return {}; }
    if (orientation == Qt::Vertical) { return section + 1; }
    if (section < 0 || section >= m_campos.size()) { return {}; }
    const QString propio = section < m_encabezados.size() ? m_encabezados.at(section).trimmed() : QString();
    // A missing or blank caption falls back to the field's own name.
    return propio.isEmpty() ? m_campos.at(section) : propio;
}

} // namespace suite
