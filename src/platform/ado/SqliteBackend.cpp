#include "platform/ado/AdoPrivate.h"
#include "platform/ado/SqliteFile.h"
#include "platform/ado/SqliteSnapshot.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/sqldialect/SqliteFunctions.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ado {

namespace {

// SQL Server's number for what SQLite reports, where callers test it.
long nativeNumber(int extended, const QString& message)
{
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return NativeError::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return NativeError::NotNull;
    default:
        break;
    }
    if ((extended & 0xFF) == SQLITE_CONSTRAINT) { return NativeError::Constraint; }
    if (message.startsWith(QLatin1String("no such table"))) { return NativeError::InvalidObject; }
    if (message.startsWith(QLatin1String("no such column"))) { return NativeError::InvalidColumn; }
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input"))) {
        return NativeError::Syntax;
    }
    return extended;
}

// Whether a prepared statement begins, ends or marks a transaction. The connection
// counts transactions itself; one of these inside another statement's text would
// open or close one behind its back.
bool isTransactionControl(sqlite3_stmt* st)
{
    const char* p = sqlite3_sql(st);
    while (p && *p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') { ++p; }
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
        } else {
            break;
        }
    }
    if (!p) { return false; }
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
        const std::size_t n = std::strlen(word);
        if (sqlite3_strnicmp(p, word, int(n)) == 0 && !std::isalnum(static_cast<unsigned char>(p[n])) && p[n] != '_') {
            return true;
        }
    }
    return false;
}

Error makeError(sqlite3* db, int rc, const QString& statement)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    Error e;
    e.NativeError = nativeNumber(ext, msg);
    e.Description = db && (ext & 0xFF) == SQLITE_READONLY ? sqlitefile::readOnlyText(db) : sqlitefile::noRoomText(db, ext).value_or(msg);
    e.Source = QStringLiteral("SQLite");
    e.Statement = statement;
    return e;
}

// Prepared statements of bound-value queries, kept idle between their runs: a
// statement run row after row (the lookups of a report) is compiled once. A
// statement goes back when its cursor ends; the connection's close finalizes them.
class StatementCache {
public:
    static constexpr std::size_t Limit = 32;

    ~StatementCache() { clear(); }

    sqlite3_stmt* take(const QByteArray& text)
    {
        const auto it = m_idle.find(text);
        if (it == m_idle.end()) { return nullptr; }
        sqlite3_stmt* st = it->second;
        m_idle.erase(it);
        return st;
    }

    // Keeps the statement for its text, or finalizes it when the cache is closed or full.
    void give(const QByteArray& text, sqlite3_stmt* st)
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (m_closed || m_idle.size() >= Limit) {
            sqlite3_finalize(st);
            return;
        }
        m_idle.emplace(text, st);
    }

    void clear()
    {
        for (auto& [text, st] : m_idle) { sqlite3_finalize(st); }
        m_idle.clear();
    }

    void close()
    {
        clear();
        m_closed = true;
    }

private:
    std::multimap<QByteArray, sqlite3_stmt*> m_idle;
    bool m_closed = false;
};

bool isAscii(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80) { return false; }
    }
    return true;
}

// into = QString::fromUtf8(p, n), in into's memory. Well-formed UTF-8 is decoded
// here; anything else goes to Qt, whose replacement of bad bytes it keeps.
void assignUtf8(QString& into, const char* p, qsizetype n)
{
    into.resize(n);   // never more UTF-16 units than UTF-8 bytes
    auto* d = reinterpret_cast<char16_t*>(into.data());
    char16_t* const start = d;
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* const end = s + n;
    while (s < end) {
        const unsigned char c = *s;
        if (c < 0x80) {
            *d++ = c;
            ++s;
            continue;
        }
        char32_t cp = 0;
        int extra = 0;
        char32_t least = 0;
        if (c >= 0xC2 && c <= 0xDF) { cp = c & 0x1F; extra = 1; least = 0x80; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; least = 0x800; }
        else if (c >= 0xF0 && c <= 0xF4) { cp = c & 0x07; extra = 3; least = 0x10000; }
        else { return base::CopyInto(into, QString::fromUtf8(p, n)); }
        if (end - s <= extra) { return base::CopyInto(into, QString::fromUtf8(p, n)); }
        for (int i = 1; i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80) { return base::CopyInto(into, QString::fromUtf8(p, n)); }
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { return base::CopyInto(into, QString::fromUtf8(p, n)); }
        s += extra + 1;
        if (cp >= 0x10000) {
            *d++ = QChar::highSurrogate(cp);
            *d++ = QChar::lowSurrogate(cp);
        } else {
            *d++ = char16_t(cp);
        }
    }
    into.resize(d - start);
}

class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3* db, sqlite3_stmt* st, QString statement, QByteArray cacheText = {},
                 std::shared_ptr<StatementCache> cache = {})
        : m_db(db), m_st(st), m_statement(std::move(statement)), m_cacheText(std::move(cacheText)), m_cache(std::move(cache))
    {
        const int n = sqlite3_column_count(st);
        m_columns.reserve(n);
        for (int i = 0; i < n; ++i) { m_columns.push_back(sqliteColumn(st, i)); }
    }
    ~SqliteCursor() override
    {
        if (m_cache) {
            m_cache->give(m_cacheText, m_st);
        } else {
            sqlite3_finalize(m_st);
        }
    }

    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo& column(int index) const override { return m_columns.at(index); }

    bool next() override
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) { return true; }
        if (rc != SQLITE_DONE) { m_error = makeError(m_db, rc, m_statement); }
        // Past its last row the statement lets go of the database now, not when it is finalized.
        sqlite3_reset(m_st);
        return false;
    }

    QVariant value(int index) const override
    {
        using K = sqldialect::ColumnKind;
        const K kind = m_columns[size_t(index)].kind;
        if (!convertsOut(kind)) { return storedValue(index); }
        if ((kind == K::Date || kind == K::DateTime) && sqlite3_column_type(m_st, index) == SQLITE_TEXT) {
            // The rows of a join repeat their dates, and each local date-time made from a text
            // asks the time-zone rules (hundreds of thousands of instructions with Qt 6.8): a
            // column's text read again gives the value it gave before.
            const QByteArrayView text(reinterpret_cast<const char*>(sqlite3_column_text(m_st, index)),
                                      sqlite3_column_bytes(m_st, index));
            if (m_dates.empty()) { m_dates.resize(m_columns.size()); }
            LastDate& last = m_dates[size_t(index)];
            if (!last.value.isValid() || last.text != text) {
                last.text = text.toByteArray();
                last.value = convertOut(QVariant(QString::fromUtf8(text)), kind);
            }
            return last.value;
        }
        const QVariant raw = storedValue(index);
        return raw.isValid() ? convertOut(raw, kind) : raw;
    }

    QVariant storedValue(int index) const override
    {
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_st, index)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_st, index));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_st, index));
            const int n = sqlite3_column_bytes(m_st, index);
            if (n == 0) { return QVariant(QString::fromUtf8(text, n)); }
            // The rows of a join repeat their texts: a column's text equal to the one before
            // shares that string instead of being decoded and stored again.
            if (m_texts.empty()) { m_texts.resize(m_columns.size()); }
            QString& last = m_texts[size_t(index)];
            if (!sameAscii(last, text, n)) { last = QString::fromUtf8(text, n); }
            return QVariant(last);
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_st, index));
            return QVariant(QByteArray(blob, sqlite3_column_bytes(m_st, index)));
        }
        default: return QVariant();
        }
    }

    bool isNull(int index) const override { return sqlite3_column_type(m_st, index) == SQLITE_NULL; }

    void text(int index, QString& into) const override
    {
        using K = sqldialect::ColumnKind;
        const K kind = m_columns[size_t(index)].kind;
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_NULL: into.resize(0); return;
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_column_int64(m_st, index);
            if (kind == K::Boolean) {
                base::CopyInto(into, n != 0 ? u"Verdadero" : u"Falso");
            } else if (kind == K::Money || kind == K::Numeric || kind == K::Real) {
                base::CStrInto(into, double(n));
            } else {
                base::CStrInto(into, n);
            }
            return;
        }
        case SQLITE_FLOAT: base::CStrInto(into, sqlite3_column_double(m_st, index)); return;
        case SQLITE_TEXT: {
            IsoParts f;
            switch (isoDateOf(index, f)) {
            case Fecha::Si:
                if (kind == K::Date || f.midnight()) {
                    base::Regional::shortDateInto(into, f.year, f.month, f.day);
                } else {
                    base::Regional::shortDateTimeInto(into, f.year, f.month, f.day, f.hour, f.minute, f.second);
                }
                return;
            case Fecha::No:
                assignUtf8(into, reinterpret_cast<const char*>(sqlite3_column_text(m_st, index)), sqlite3_column_bytes(m_st, index));
                return;
            case Fecha::Dudosa: break;
            }
            break;
        }
        default: break;
        }
        Cursor::text(index, into);
    }

    qint64 integer(int index) const override
    {
        using K = sqldialect::ColumnKind;
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_column_int64(m_st, index);
            const K kind = m_columns[size_t(index)].kind;
            if (kind == K::Boolean) { return n != 0 ? 1 : 0; }
            if (kind == K::Money || kind == K::Numeric || kind == K::Real) { return base::RoundHalfEven(double(n)); }
            return n;
        }
        case SQLITE_FLOAT: return base::RoundHalfEven(sqlite3_column_double(m_st, index));
        default: return Cursor::integer(index);
        }
    }

    base::Currency amount(int index) const override
    {
        using K = sqldialect::ColumnKind;
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_column_int64(m_st, index);
            const K kind = m_columns[size_t(index)].kind;
            if (kind == K::Boolean) { return base::Currency::fromUnits(n != 0 ? -1 : 0); }   // True is -1
            if (kind == K::Money || kind == K::Numeric || kind == K::Real) { return base::Currency::fromDouble(double(n)); }
            return base::Currency::fromUnits(n);
        }
        case SQLITE_FLOAT: return base::Currency::fromDouble(sqlite3_column_double(m_st, index));
        default: return Cursor::amount(index);
        }
    }

    QDate date(int index) const override
    {
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, index));
            const qsizetype n = sqlite3_column_bytes(m_st, index);
            IsoParts f;
            if (isAscii(p, n) && parseIsoParts(p, n, f)) { return QDate(f.year, f.month, f.day); }
            return Cursor::date(index);
        }
        case SQLITE_BLOB: return Cursor::date(index);
        default: return {};   // NULL, and numbers, which are no date
        }
    }

    double number(int index) const override
    {
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_column_int64(m_st, index);
            return m_columns[size_t(index)].kind == sqldialect::ColumnKind::Boolean ? (n != 0 ? 1.0 : 0.0) : double(n);
        }
        case SQLITE_FLOAT: return sqlite3_column_double(m_st, index);
        default: return Cursor::number(index);
        }
    }

    ValueKind kind(int index) const override
    {
        using K = sqldialect::ColumnKind;
        const K kind = m_columns[size_t(index)].kind;
        switch (sqlite3_column_type(m_st, index)) {
        case SQLITE_NULL: return ValueKind::Null;
        case SQLITE_INTEGER:
            if (kind == K::Boolean) { return ValueKind::Boolean; }
            return kind == K::Money || kind == K::Numeric || kind == K::Real ? ValueKind::Number : ValueKind::Integer;
        case SQLITE_FLOAT: return ValueKind::Number;
        case SQLITE_BLOB: return ValueKind::Binary;
        default: break;
        }
        IsoParts f;
        switch (isoDateOf(index, f)) {
        case Fecha::Si: return ValueKind::Date;
        case Fecha::No: return ValueKind::Text;
        case Fecha::Dudosa: break;
        }
        return Cursor::kind(index);
    }

    bool dateTime(int index, QDate& date, QTime& time) const override
    {
        if (sqlite3_column_type(m_st, index) != SQLITE_TEXT) { return false; }
        IsoParts f;
        switch (isoDateOf(index, f)) {
        case Fecha::Si:
            date = QDate(f.year, f.month, f.day);
            // A date column's value is the day alone.
            time = m_columns[size_t(index)].kind == sqldialect::ColumnKind::Date ? QTime(0, 0) : QTime(f.hour, f.minute, f.second);
            return true;
        case Fecha::No: return false;
        case Fecha::Dudosa: break;
        }
        return Cursor::dateTime(index, date, time);
    }

    bool rewind() override
    {
        m_error.reset();
        return sqlite3_reset(m_st) == SQLITE_OK;
    }

    std::optional<Error> error() const override { return m_error; }

private:
    // Whether the text of a column is a date that the conversion makes of it
    // (convertOut): Dudosa for a text of other scripts, whose digits parseIso
    // reads too, left to the conversion itself.
    enum class Fecha { Si, No, Dudosa };
    Fecha isoDateOf(int index, IsoParts& f) const
    {
        using K = sqldialect::ColumnKind;
        const K kind = m_columns[size_t(index)].kind;
        if (kind != K::Date && kind != K::DateTime && kind != K::Unknown) { return Fecha::No; }
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, index));
        const qsizetype n = sqlite3_column_bytes(m_st, index);
        if (!isAscii(p, n)) { return Fecha::Dudosa; }
        if (kind == K::Unknown && !(n == 19 && p[4] == '-' && p[13] == ':')) { return Fecha::No; }
        return parseIsoParts(p, n, f) ? Fecha::Si : Fecha::No;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_st;
    QString m_statement;
    QByteArray m_cacheText;
    std::shared_ptr<StatementCache> m_cache;
    std::vector<ColumnInfo> m_columns;
    struct LastDate {
        QByteArray text;
        QVariant value;
    };
    mutable std::vector<LastDate> m_dates;   // a date or date-time column's last text and value
    mutable std::vector<QString> m_texts;    // each column's last text

    // Whether text (UTF-8, n bytes) is s, told without decoding it: only a text all in ASCII
    // can be, which is what repeats in the rows of a join (codes, names, numbers).
    static bool sameAscii(const QString& s, const char* text, int n)
    {
        if (s.size() != n) { return false; }
        const QChar* c = s.constData();
        for (int i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0x80 || c[i].unicode() != b) { return false; }
        }
        return true;
    }
    std::optional<Error> m_error;
};

// Binds the values in order. With kept, the texts stay in kept and the engine reads them
// there instead of copying each one: kept must outlive the statement's run, and the
// bindings must be cleared (or the statement finalized) before kept goes.
int bindAll(sqlite3_stmt* st, const QVariantList& params, std::vector<QByteArray>* kept = nullptr)
{
    const auto bindText = [st, kept](int at, QByteArray s) {
        if (!kept) { return sqlite3_bind_text(st, at, s.constData(), int(s.size()), SQLITE_TRANSIENT); }
        kept->push_back(std::move(s));
        return sqlite3_bind_text(st, at, kept->back().constData(), int(kept->back().size()), SQLITE_STATIC);
    };
    if (kept) { kept->reserve(std::size_t(params.size())); }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, at);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(st, at, v.toBool() ? 1 : 0); break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
                rc = sqlite3_bind_int64(st, at, v.toLongLong());
                break;
            case QMetaType::Double: case QMetaType::Float: rc = sqlite3_bind_double(st, at, v.toDouble()); break;
            case QMetaType::QDate: rc = bindText(at, isoDateTime(v.toDate()).toUtf8()); break;
            case QMetaType::QDateTime: rc = bindText(at, isoDateTime(v.toDateTime()).toUtf8()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                if (v.metaType() == QMetaType::fromType<base::Currency>()) {
                    rc = sqlite3_bind_double(st, at, v.value<base::Currency>().toDouble());
                } else {
                    rc = bindText(at, v.toString().toUtf8());
                }
                break;
            }
            }
        }
        if (rc != SQLITE_OK) { return rc; }
    }
    return SQLITE_OK;
}

std::atomic<int> connectionCounter{0};

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY; }

// Waits for a lock another connection holds, in short sleeps, as long as the
// operation's budget lasts.
int waitForLock(void* data, int attempt)
{
    static constexpr int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const qint64 left = static_cast<ConnectionData*>(data)->lockWaitLeft();
    if (left <= 0) { return 0; }
    const int step = attempt < int(std::size(steps)) ? steps[attempt] : 100;
    sqlite3_sleep(int(std::min<qint64>(step, left)));
    return 1;
}

class SqliteBackend : public Backend {
public:
    ~SqliteBackend() override { close(); }

    void open(ConnectionData& cd) override
    {
        const ConnectionOptions& o = cd.options;
        if (o.database.trimmed().isEmpty()) {
            throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("No se indicó el archivo de la base de datos."),
                               QStringLiteral("SQLite"));
        }
        sqlitefile::check(o.database, o.createIfMissing);
        if (!o.adminDatabase.isEmpty()) { sqlitefile::check(o.adminDatabase, false); }

        // A URI with mode=rw opens an existing file only, so a mistyped path
        // is reported instead of becoming a new empty database.
        const char* query = o.createIfMissing ? "mode=rwc" : "mode=rw";
        int rc = readAsItIs(
            cd, o.database, query,
            [this](const QString& file, const char* q) {
                openFile(file, q);
                // Reading the schema fails at once on a file that is not a database.
                return sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            },
            [this] { close(); }, m_snapshot);
        if (rc != SQLITE_OK) {
            const QString why = unreadableText(o.database, QStringLiteral("No se pudo leer la base de datos %1: %2"));
            close();
            throw base::RuntimeError(base::ErrNumber::DatabaseError, why, QStringLiteral("SQLite"));
        }
        rc = lupario_register_sqlite(m_db);
        if (rc != SQLITE_OK) {
            close();
            throw base::RuntimeError(base::ErrNumber::DatabaseError, QStringLiteral("No se pudieron registrar las funciones de SQLite (%1).").arg(rc),
                               QStringLiteral("SQLite"));
        }
        sqlite3_exec(m_db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        if (!o.adminDatabase.isEmpty()) {
            // The administrative file the same way as the company file.
            try {
                rc = readAsItIs(
                    cd, o.adminDatabase, "mode=rw", [this](const QString& file, const char* q) { return attachAdmin(file, q); },
                    [this] { sqlite3_exec(m_db, "DETACH DATABASE ADMIN", nullptr, nullptr, nullptr); }, m_adminSnapshot);
            } catch (...) {
                close();
                throw;
            }
            if (rc != SQLITE_OK) {
                const QString why = unreadableText(o.adminDatabase, QStringLiteral("No se pudo abrir la base administrativa %1: %2"));
                close();
                throw base::RuntimeError(base::ErrNumber::DatabaseError, why, QStringLiteral("SQLite"));
            }
        }
        sqlite3_busy_handler(m_db, waitForLock, &cd);
    }

    void shareWithOtherPrograms(ConnectionData& cd) override
    {
        // Without waiting: a file that others hold in the old mode keeps it until they let go.
        sqlite3_busy_handler(m_db, nullptr, nullptr);
        useWal("main", cd.options.database);
        if (!cd.options.adminDatabase.isEmpty()) { useWal("ADMIN", cd.options.adminDatabase); }
        sqlite3_busy_handler(m_db, waitForLock, &cd);
    }

    void close() override
    {
        m_cache->close();
        m_cache = std::make_shared<StatementCache>();
        if (m_propia) { sqlite3_close_v2(m_db); }
        m_propia = false;
        m_db = nullptr;
        if (!m_name.isEmpty()) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_name, false);
                if (db.isOpen()) { db.close(); }
            }
            QSqlDatabase::removeDatabase(m_name);
            m_name.clear();
        }
        // After the engine let go of them.
        m_snapshot.reset();
        m_adminSnapshot.reset();
    }

    std::unique_ptr<Cursor> run(ConnectionData& cd, const QString& original, const QString& text, const QVariantList& params,
                                long* rowsAffected, bool wantRows) override
    {
        // SQLite reads a text only up to a NUL and would leave the rest unread (and this loop without progress).
        if (const qsizetype nul = original.indexOf(QChar(0)); nul >= 0 || text.contains(QChar(0))) {
            cd.addError(NativeError::Syntax,
                        QStringLiteral("El texto de la sentencia contiene un carácter nulo (posición %1).").arg(std::max<qsizetype>(nul, 0) + 1),
                        original);
            return nullptr;
        }
        const QByteArray utf8 = text.toUtf8();
        const char* tail = utf8.constData();
        const char* end = utf8.constData() + utf8.size();
        std::unique_ptr<Cursor> rows;
        bool first = true;
        // One statement normally; a translated text may hold several, and the first that returns rows ends the run.
        // A query with bound values is the kind that runs again with others: its statement is reused.
        const bool reusable = !params.isEmpty();
        while (tail < end) {
            sqlite3_stmt* st = reusable && first ? m_cache->take(utf8) : nullptr;
            bool cached = st != nullptr;
            int rc = SQLITE_OK;
            if (cached) {
                tail = end;
            } else {
                const char* next = nullptr;
                rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &next);
                if (rc != SQLITE_OK) {
                    cd.errors.Add(engineError(cd, rc, original));
                    return rows;
                }
                // Only a text that is this one statement can be kept for it.
                cached = reusable && first && st && std::all_of(next, end, [](char ch) { return ch == ' ' || ch == ';' || ch == '\n' || ch == '\r' || ch == '\t'; });
                tail = next;
            }
            if (!st) { continue; }   // only blanks or comments
            if (isTransactionControl(st)) {
                sqlite3_finalize(st);
                cd.addError(NativeError::Syntax,
                            QStringLiteral("Una instrucción de transacción (BEGIN, COMMIT o ROLLBACK TRANSACTION) va sola "
                                           "en su línea del lote; la sentencia no se ejecutó."),
                            original);
                return rows;
            }
            // The engine ended an open transaction after a failure of its own: a
            // write now would be kept alone while the rest of the transaction is gone.
            if (cd.transactionLevel > 0 && sqlite3_get_autocommit(m_db) && !sqlite3_stmt_readonly(st)) {
                sqlite3_finalize(st);
                cd.addError(NativeError::TransactionEnded, QStringLiteral("La transacción fue anulada por el motor; la sentencia no se ejecutó."), original);
                return rows;
            }
            std::vector<QByteArray> kept;   // the texts bound in place: they go after the statement is given back below
            if (first && !params.isEmpty()) {
                if (const int esperados = sqlite3_bind_parameter_count(st); esperados != params.size()) {
                    sqlite3_finalize(st);
                    cd.addError(NativeError::Syntax,
                                QStringLiteral("La sentencia espera %1 valores y recibió %2.").arg(esperados).arg(params.size()),
                                original);
                    return rows;
                }
                // A statement run here to its end reads its texts where they are.
                rc = bindAll(st, params, sqlite3_column_count(st) > 0 && wantRows ? nullptr : &kept);
                if (rc != SQLITE_OK) {
                    cd.errors.Add(makeError(m_db, rc, original));
                    sqlite3_finalize(st);
                    return rows;
                }
            }
            first = false;
            const bool hasColumns = sqlite3_column_count(st) > 0;
            if (hasColumns && wantRows) {
                rows = cached ? std::make_unique<SqliteCursor>(m_db, st, original, utf8, m_cache)
                              : std::make_unique<SqliteCursor>(m_db, st, original);
                break;
            }
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                cd.errors.Add(engineError(cd, rc, original));
            } else if (rowsAffected && !hasColumns && !sqlite3_stmt_readonly(st)) {
                *rowsAffected += sqlite3_changes(m_db);
            }
            if (cached) {
                m_cache->give(utf8, st);
            } else {
                sqlite3_finalize(st);
            }
        }
        return rows;
    }

    // The write lock is taken at the start: a transaction that read first could
    // otherwise find the file changed by another writer when it comes to write.
    void begin(ConnectionData& cd) override { exec(cd, "BEGIN IMMEDIATE", QStringLiteral("BEGIN TRANSACTION")); }

    void commit(ConnectionData& cd) override
    {
        if (sqlite3_get_autocommit(m_db)) {
            // The engine already ended the transaction (a failure it cannot go on from).
            cd.addError(NativeError::CommitWithoutBegin, QStringLiteral("La transacción fue anulada por el motor; no se grabó nada."), QStringLiteral("COMMIT TRANSACTION"));
            return;
        }
        exec(cd, "COMMIT", QStringLiteral("COMMIT TRANSACTION"));
    }

    void rollback(ConnectionData& cd) override
    {
        if (sqlite3_get_autocommit(m_db)) { return; }
        exec(cd, "ROLLBACK", QStringLiteral("ROLLBACK TRANSACTION"));
    }

    bool transactionEndedByEngine() const override { return m_db && sqlite3_get_autocommit(m_db); }

    QVariant lastInsertId() override { return m_db ? QVariant(qlonglong(sqlite3_last_insert_rowid(m_db))) : QVariant(); }

    // The lock wait reads the connection's time-out when it waits.
    void setTimeout(int) override {}

    void executeNative(const QString& script) override
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
            sqlite3_free(err);
            throw base::RuntimeError(base::ErrNumber::DatabaseError, msg, QStringLiteral("SQLite"));
        }
    }

    sqlite3* sqliteHandle() const override { return m_db; }
    void setInterruptCheck(const std::function<bool()>* check) override
    {
        if (!m_db) { return; }
        if (!check) {
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
            return;
        }
        sqlite3_progress_handler(m_db, 20000, [](void* c) { return (*static_cast<const std::function<bool()>*>(c))() ? 1 : 0; },
                                 const_cast<std::function<bool()>*>(check));
    }

    QSqlDatabase database() const override { return QSqlDatabase::database(m_name, false); }

    QString updatableText(const QString&, const QString& text, QString* table) override
    {
        // Only a SELECT of one table can be written back; its rowid rides along.
        static const QRegularExpression simple(
            QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+((?:"[^"]+"|\[[^\]]+\]|[\w.]+))(\s+(?:as\s+)?\w+)?\s*((?:where|order\s+by|limit)\b.*)?$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = simple.match(text);
        if (!m.hasMatch()) { return {}; }
        const QString alias = m.captured(3).trimmed();
        if (alias.compare(QLatin1String("where"), Qt::CaseInsensitive) == 0) { return {}; }
        QString name = m.captured(2);
        *table = name;
        const QString qualifier = alias.isEmpty() ? name : alias.section(QLatin1Char(' '), -1);
        const QString prefix = text.left(m.capturedEnd(1));
        return prefix + QStringLiteral(", ") + qualifier + QStringLiteral("._rowid_ AS lupario_rowid") + text.mid(m.capturedEnd(1));
    }

    QString rowidName() const override { return QStringLiteral("_rowid_"); }

private:
    // Opens the file through Qt's driver, whose handle the layer uses; query
    // holds the URI's parameters.
    void openFile(const QString& file, const char* query)
    {
        if (!QCoreApplication::instance()) {
            openWithoutApplication(file, query);
            return;
        }
        m_name = QStringLiteral("lupario-sqlite-%1").arg(++connectionCounter);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            if (!db.isValid()) {
                QSqlDatabase::removeDatabase(m_name);
                m_name.clear();
                throw base::RuntimeError(base::ErrNumber::DatabaseError, QStringLiteral("El controlador de SQLite no está instalado (QSQLITE)."),
                                   QStringLiteral("SQLite"));
            }
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            db.setDatabaseName(sqlitefile::uri(file, query));
            if (!db.open()) {
                const QString why = db.lastError().text();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_name);
                m_name.clear();
                throw base::RuntimeError(base::ErrNumber::DatabaseError, QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(file, why),
                                   QStringLiteral("SQLite"));
            }
            const QVariant h = db.driver()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) { m_db = *static_cast<sqlite3* const*>(h.constData()); }
        }
        if (!m_db) {
            close();
            throw base::RuntimeError(base::ErrNumber::DatabaseError, QStringLiteral("No se pudo obtener la conexión de SQLite."), QStringLiteral("SQLite"));
        }
        sqlite3_extended_result_codes(m_db, 1);
    }

    // Qt's SQL layer serves no connection without an application object (Qt 6.6
    // on: the driver is never loaded, and the invalid handle crashes when it is
    // dropped), so a tool that has none opens the file with the engine itself,
    // with the options the driver uses.
    void openWithoutApplication(const QString& file, const char* query)
    {
        const QByteArray uri = sqlitefile::uri(file, query).toUtf8();
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(uri.constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_PRIVATECACHE
                                           | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) {
            const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            throw base::RuntimeError(base::ErrNumber::DatabaseError, QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(file, why),
                               QStringLiteral("SQLite"));
        }
        sqlite3_busy_timeout(db, 5000);
        m_db = db;
        m_propia = true;
        sqlite3_extended_result_codes(m_db, 1);
    }

    // Attaches the administrative file as ADMIN (query: the URI's parameters)
    // and reads its schema; the engine's result.
    int attachAdmin(const QString& file, const char* query)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, "ATTACH DATABASE ? AS ADMIN", -1, &st, nullptr);
        const QByteArray uri = sqlitefile::uri(file, query).toUtf8();
        sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) { return sqlite3_extended_errcode(m_db); }
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM ADMIN.sqlite_master", nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(m_db);
    }

    // Opens the file with openAt (the URI's parameters query) and reads it; its
    // result. A WAL-mode file beside which nothing can be made (a read-only
    // medium or share, another user's folder) cannot be read that way: no program
    // writes it now (one would have made its WAL index there), so unless changes
    // wait beside it, the file alone is the whole database, read as it is and
    // never written. Only where nothing can change it is it read in place; else
    // its owner may write it meanwhile, which the engine cannot follow without
    // those files and would mix with pages it read before. Then a copy of its
    // own, taken while nobody wrote it (kept in keep), is read instead, and the
    // connection says so. undo closes what a failed openAt left open.
    int readAsItIs(ConnectionData& cd, const QString& file, const char* query, const std::function<int(const QString&, const char*)>& openAt,
                   const std::function<void()>& undo, std::shared_ptr<sqlitefile::Snapshot>& keep)
    {
        static constexpr int attempts = 3;
        for (int attempt = 1;; ++attempt) {
            const int rc = openAt(file, query);
            if (!sqlitefile::cannotMakeWalIndex(rc) || sqlitefile::folderWritable(file)) { return rc; }
            undo();
            if (const std::optional<QString> pending = sqlitefile::pendingChangesText(file)) {
                throw base::RuntimeError(base::ErrNumber::DatabaseError, *pending, QStringLiteral("SQLite"));
            }
            if (sqlitefile::onUnchangingMedium(file)) { return openAt(file, "mode=ro&immutable=1"); }
            const sqlitefile::SnapshotPlace place{cd.options.privateFolder, cd.options.copyProgress};
            if ((keep = sqlitefile::takeSnapshot(file, place))) {
                if (!cd.openNotice.isEmpty()) { cd.openNotice += QStringLiteral("\n\n"); }
                cd.openNotice += sqlitefile::snapshotText(file);
                return openAt(keep->path(), "mode=ro&immutable=1");
            }
            if (attempt == attempts) {
                throw base::RuntimeError(base::ErrNumber::DatabaseError, sqlitefile::changingText(file, attempts), QStringLiteral("SQLite"));
            }
            // Another program is writing it: a moment for it to finish.
            sqlite3_sleep(200 * attempt);
        }
    }

    // Why the first read of a file failed, for the user: not a database, no room
    // for it, or the engine's reason after the text (with %1 the file, %2 the reason).
    QString unreadableText(const QString& file, const QString& text) const
    {
        const int extended = sqlite3_extended_errcode(m_db);
        if ((extended & 0xFF) == SQLITE_NOTADB) { return QStringLiteral("El archivo %1 no es una base de datos SQLite.").arg(file); }
        return sqlitefile::noRoomText(m_db, extended).value_or(text.arg(file, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    void exec(ConnectionData& cd, const char* sql, const QString& shown)
    {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) { cd.errors.Add(engineError(cd, rc, shown)); }
    }

    // The engine's error. A lock that stayed taken past the wait is told as such,
    // and ends a transaction under way: what it wrote is undone, and the rest of
    // it is refused, instead of each statement waiting again.
    Error engineError(ConnectionData& cd, int rc, const QString& statement)
    {
        Error e = makeError(m_db, rc, statement);
        if (isBusy(rc)) {
            e.NativeError = NativeError::LockTimeout;
            e.Description = QStringLiteral("La base de datos está ocupada por otra conexión; se esperaron %1 s sin que la liberara (%2).")
                                .arg(std::max(cd.commandTimeout, 0))
                                .arg(e.Description);
            if (!sqlite3_get_autocommit(m_db)) { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }
        }
        return e;
    }

    // Several programs share the file: in WAL mode readers and the one writer do
    // not block each other. A file this connection cannot write keeps its mode.
    void useWal(const char* schema, const QString& file)
    {
        if (sqlite3_db_readonly(m_db, schema) != 0) { return; }
        const QString current = pragmaText(QStringLiteral("PRAGMA %1.journal_mode").arg(QLatin1String(schema)));
        if (current.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0
            || current.compare(QLatin1String("memory"), Qt::CaseInsensitive) == 0) {
            return;
        }
        const QString now = pragmaText(QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(QLatin1String(schema)));
        if (now.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            qCInfo(lcAdo).noquote() << "the file stays in its journal mode" << current << "(" << file << "):"
                                    << QString::fromUtf8(sqlite3_errmsg(m_db));
        }
    }

    QString pragmaText(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        QString value;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return value;
    }

    QString m_name;
    sqlite3* m_db = nullptr;
    // Private copies read in place of files that can only be read as they are.
    std::shared_ptr<sqlitefile::Snapshot> m_snapshot;
    std::shared_ptr<sqlitefile::Snapshot> m_adminSnapshot;
    bool m_propia = false;   // opened without Qt's driver: closed here
    std::shared_ptr<StatementCache> m_cache = std::make_shared<StatementCache>();
};

} // namespace

long sqliteNativeError(int extended, const QString& message) { return nativeNumber(extended, message); }

ColumnInfo sqliteColumn(sqlite3_stmt* st, int i)
{
    ColumnInfo c;
    c.name = QString::fromUtf8(sqlite3_column_name(st, i));
    if (const char* decl = sqlite3_column_decltype(st, i)) { c.declaredType = QString::fromUtf8(decl); }
    if (const char* t = sqlite3_column_table_name(st, i)) { c.table = QString::fromUtf8(t); }
    if (const char* o = sqlite3_column_origin_name(st, i)) { c.originName = QString::fromUtf8(o); }
    c.type = dataTypeOf(c.declaredType, &c.definedSize);
    c.kind = c.declaredType.isEmpty() ? sqldialect::ColumnKind::Unknown : kindOf(c.type);
    return c;
}

std::unique_ptr<Backend> makeSqliteBackend() { return std::make_unique<SqliteBackend>(); }

} // namespace ado
