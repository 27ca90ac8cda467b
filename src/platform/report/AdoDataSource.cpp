/*
 * Runs a query on the connection and copies the column names and all rows into a dataset before
 * closing the recordset.
 */
#include "platform/report/AdoDataSource.h"

#include "platform/ado/Ado.h"

namespace report {

Dataset AdoDataSource::query(const QString& sql, const QVariantList& params)
{
    ado::Recordset rs = m_connection.OpenRecordset(sql, params);
    Dataset data;
    data.columns = rs.FieldNames();
    while (!rs.Eof()) {
        data.rows.append(rs.Values());
        rs.MoveNext();
    }
    rs.Close();
    return data;
}

} // namespace report
