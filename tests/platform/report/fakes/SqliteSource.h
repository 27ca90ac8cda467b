#pragma once

#include "platform/report/ReportData.h"

#include "platform/base/VbError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

// Report rows from an in-memory SQLite database that the test fills; runs the
// report's SQL as it comes (the reports use SQL that SQLite also reads) and
// records every query. ISO date texts come back as QDateTime, as the database
// layer gives DATETIME columns.
class SqliteSource : public report::DataSource {
public:
    explicit SqliteSource(const QString& setup = {})
        : m_name(QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) { ADD_FAILURE() << "cannot open SQLite"; }
        if (!setup.isEmpty()) { run(setup); }
    }
    ~SqliteSource() override
    {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Statements separated by ';' at line ends.
    void run(const QString& script)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        for (const QString& s : script.split(QRegularExpression(QStringLiteral(";\\s*\\n")), Qt::SkipEmptyParts)) {
            if (s.trimmed().isEmpty()) { continue; }
            if (!q.exec(s)) { ADD_FAILURE() << q.lastError().text().toStdString() << "\n  in: " << s.toStdString(); }
        }
    }

    report::Dataset query(const QString& sql, const QVariantList& params) override
    {
        queries.append({sql, params});
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            throw base::RuntimeError(base::ErrNumber::DatabaseError, q.lastError().text());
        }
        for (const QVariant& p : params) {
            // Bound dates are ISO text in the database, as the database layer binds them.
            if (p.typeId() == QMetaType::QDate) {
                q.addBindValue(p.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            } else if (p.typeId() == QMetaType::QDateTime) {
                q.addBindValue(p.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            } else {
                q.addBindValue(p);
            }
        }
        if (!q.exec()) { throw base::RuntimeError(base::ErrNumber::DatabaseError, q.lastError().text()); }
        report::Dataset data;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) { data.columns << rec.fieldName(i); }
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < rec.count(); ++i) {
                QVariant v = q.value(i);
                if (v.typeId() == QMetaType::QString && iso.match(v.toString()).hasMatch()) {
                    v = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                }
                row.append(v);
            }
            data.rows.append(row);
        }
        return data;
    }

    struct Call {
        QString sql;
        QVariantList params;
    };
    QList<Call> queries;

private:
    QString m_name;
};
