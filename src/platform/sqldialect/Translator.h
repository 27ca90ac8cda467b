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
    // A table's columns are read when the translator first asks for them: a program
    // run meets a few of the database's tables.
    struct Table {
        QString schema;
        QString name;
        bool read = false;
        QStringList columns;
        QHash<QString, ColumnKind> kinds;   // upper-case column name
    };
    const Table* table(const QString& name) const;
    sqlite3* m_db;
    mutable QHash<QString, Table> m_tables;   // upper-case table name
};

struct TranslateOptions {
    // Where "@ADMIN_" tables live: empty = the same database; else a schema
    // (SQLite: the attached database's name, Oracle: the owner).
    QString adminSchema;
};

// Turns one SQL Server statement into the target's dialect. Results are cached
// by text, so a statement that runs again is not translated again.
//
// SQLite: table hints go; TOP becomes LIMIT; "alias = expr" becomes "expr AS
// alias"; '+' becomes tsql_add() unless both operands are numbers by the schema;
// ISNULL becomes IFNULL; CONVERT/CAST, DATEADD/DATEDIFF/DATEPART, LEN, CHARINDEX,
// SUBSTRING, LEFT/RIGHT, UPPER/LOWER and GETDATE use the functions of SqliteFunctions.h; "DELETE table"
// gets its FROM; "IF [NOT] EXISTS (...) statement" becomes the statement with the
// condition in its WHERE; @@IDENTITY is last_insert_rowid(); "dbo." and the
// "@ADMIN_" prefix go (or the prefix becomes adminSchema); a day-first date text
// compared with, inserted into or assigned to a date column becomes the storage
// form; a text compared without a column's collation gets COLLATE CIRT; a text
// column compared with a number is read as a number, as SQL Server does.
// Oracle: the same shape in Oracle's terms (ROWNUM, NVL, LENGTH, SYSDATE, INSTR,
// '||' where an operand is known to be text, "NAME" for [name], FROM dual);
// text only, as no Oracle server is at hand: case-insensitive comparison,
// @@IDENTITY and the date parts other than day/month/year are left as written.
class Translator {
public:
    Translator(Target target, const SchemaInfo* schema, TranslateOptions options = {});
    ~Translator();

    // The statement in the target's dialect. An empty text means there is nothing
    // to run (session options such as "SET DATEFORMAT dmy", "BEGIN TRANSACTION"
    // on Oracle). Throws RuntimeError for a text it cannot read: 102 with a clear
    // description and the position (unclosed quote, bracket or comment, unbalanced
    // parenthesis, CASE without END, IF ... ELSE, TOP ... PERCENT); 137 for a
    // variable (SQLite); 241 for a date text that is no date, as SQL Server's
    // conversion fails.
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
// brackets and parentheses, where the next line starts a new statement (SELECT,
// INSERT, UPDATE, DELETE, BEGIN, COMMIT, ROLLBACK, IF, SET, DECLARE, EXEC, CREATE,
// DROP, ALTER, TRUNCATE, WITH ...) that does not continue the previous one (the
// SET of an UPDATE, the SELECT of an INSERT or after UNION, the statement of an
// IF, a WITH (hint)). Blank statements are dropped; an unclosed quote keeps the
// rest of the batch in one statement, for the translator to report.
QStringList splitBatch(const QString& batch);

enum class TxCommand { None, Begin, Commit, Rollback };
// "BEGIN TRAN[SACTION] [name]", "COMMIT [TRAN[SACTION] [name] | WORK]",
// "ROLLBACK [TRAN[SACTION] [name] | WORK]" in any case; anything else is None.
TxCommand transactionCommand(const QString& statement);

} // namespace sqldialect
