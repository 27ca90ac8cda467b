#pragma once

// Translation of SQL Server statements into the dialect of another engine.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

namespace sqldialect {

enum class Target { SQLite, Oracle };

enum class ColumnKind { Unknown, Text, Integer, Real, Numeric, Money, Boolean, Date, DateTime, Blob };

// What the translator needs to know of the tables: the kind of a column
// (to tell a date literal, or a text '+' from a number '+').
class SchemaInfo {
public:
    virtual ~SchemaInfo() = default;
    // Kind of a column of a table or view (names in any letter case, "@ADMIN_"
    // prefix already removed); Unknown when either is not known.
    virtual ColumnKind columnKind(const QString& table, const QString& column) const = 0;
    // Columns of a table or view, in order; empty when unknown.
    virtual QStringList columns(const QString& table) const = 0;
    virtual bool hasTable(const QString& table) const = 0;
};

// The kind of a declared column type: "DATETIME" -> DateTime, "VARCHAR(10)" -> Text,
// "MONEY" -> Money, "BIT" -> Boolean ...
ColumnKind kindOfDeclaredType(const QString& declaredType);

// Schema of an SQLite database and its attached databases, read once.
class SqliteSchemaInfo : public SchemaInfo {
public:
    explicit SqliteSchemaInfo(sqlite3* db);
    void refresh();
    ColumnKind columnKind(const QString& table, const QString& column) const override;
    QStringList columns(const QString& table) const override;
    bool hasTable(const QString& table) const override;

private:
    struct Table {
        QStringList columns;
        QHash<QString, ColumnKind> kinds;   // upper-case column name
    };
    sqlite3* m_db;
    QHash<QString, Table> m_tables;         // upper-case table name
};

struct TranslateOptions {
    // Where "@ADMIN_" tables live: empty = the same database; else a schema
    // (SQLite: the attached database's name, Oracle: the owner).
    QString adminSchema;
};

// Turns one SQL Server statement into the target's dialect. Results are cached
// by text, so a statement that runs again is not translated again.
class Translator {
public:
    Translator(Target target, const SchemaInfo* schema, TranslateOptions options = {});
    ~Translator();

    // Throws RuntimeError (native error 102) with a clear description for a text
    // it cannot read (unclosed quote or bracket, unbalanced parenthesis).
    QString translate(const QString& statement);
    void clearCache();
    qsizetype cacheSize() const;
    qsizetype cacheHits() const;

private:
    QString translateUncached(const QString& statement) const;

    Target m_target;
    const SchemaInfo* m_schema;
    TranslateOptions m_options;
    QHash<QString, QString> m_cache;
    qsizetype m_hits = 0;
};

// Splits a batch into its statements: at line breaks and ';' outside quotes,
// brackets and parentheses, where the next line starts a new statement. Blank
// statements are dropped.
QStringList splitBatch(const QString& batch);

enum class TxCommand { None, Begin, Commit, Rollback };
// "BEGIN TRAN[SACTION]", "COMMIT [TRAN[SACTION]]", "ROLLBACK [TRAN[SACTION]]" in any case.
TxCommand transactionCommand(const QString& statement);

} // namespace sqldialect
