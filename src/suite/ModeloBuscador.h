#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace suite {

// Rows of a lookup: raw values in Qt::UserRole, their text (regional numbers and
// dates, Null empty) in Qt::DisplayRole, column captions as horizontal headers.
// UI thread only.
class ModeloBuscador : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setDatos(const QStringList& campos, const QStringList& encabezados, QVector<QVariantList> filas);
    const QStringList& campos() const { return m_campos; }
    // Index of a field, letter case ignored; -1 when absent.
    int columna(const QString& campo) const;
    QVariant valor(int fila, int columna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_campos;
    QStringList m_encabezados;
    QVector<QVariantList> m_filas;
};

} // namespace suite
