#include "platform/report/AdoDataSource.h"

#include "platform/ado/Ado.h"

namespace report {

Dataset AdoDataSource::query(const QString& sql, const QVariantList& params)
{
    ado::Recordset rs = m_connection.OpenRecordset(sql, params);
    Dataset data;
    data.columns = rs.FieldNames();
    const int columns = rs.FieldCount();
    while (!rs.Eof()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) { row.append(rs.Fields(i).Value()); }
        data.rows.append(row);
        rs.MoveNext();
    }
    rs.Close();
    return data;
}

} // namespace report
