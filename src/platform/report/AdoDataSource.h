#pragma once

#include "platform/report/ReportData.h"

namespace ado {
class Connection;
}

namespace report {

// Report rows read through the program's database connection (forward-only,
// read-only). Built only where the database layer is.
class AdoDataSource : public DataSource {
public:
    explicit AdoDataSource(ado::Connection& connection) : m_connection(connection) {}
    Dataset query(const QString& sql, const QVariantList& params) override;

private:
    ado::Connection& m_connection;
};

} // namespace report
