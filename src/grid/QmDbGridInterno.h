#pragma once

// What the parts of the grid control share inside the library.

#include <QAbstractListModel>
#include <QString>

namespace grid {

// The page box's entries, one per page, without holding a text per page: a
// table of a million rows at five per page has 200,000 of them.
class ModeloPaginas : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_paginas); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) { return {}; }
        return QString::number(index.row() + 1);
    }
    void setPaginas(long paginas)
    {
        beginResetModel();
        m_paginas = paginas;
        endResetModel();
    }

private:
    long m_paginas = 0;
};

inline const QString kTodos = QStringLiteral("Todos");
inline const QString kAviso = QStringLiteral("Aviso al Usuario");

} // namespace grid
