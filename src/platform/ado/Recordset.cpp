/*
 * Gives ADO-style access to a query result through Recordset and Field, two light handles over one
 * shared RecordsetData. The result is either held in memory, as rows with pos as the current
 * index, or streamed from a cursor that moves forward and can only be restarted. Values written
 * through a Field collect in pending and hide the stored row until commitPending turns them into
 * one INSERT or UPDATE. Update, AddNew and changes of position trigger that write, while
 * CancelUpdate, Delete and Close drop the pending values. Failures surface as RuntimeError, and
 * database errors are found by watching the connection's error list grow.
 */
#include "platform/ado/AdoPrivate.h"

#include "platform/base/Vb.h"

namespace ado {

// ---------------------------------------------------------------------------
// RecordsetData

bool RecordsetData::isBof() const
{
    // A closed recordset reports both BOF and EOF, so requireRow and the move methods need no
    // separate case for it.
    if (!open) { return true; }
    // A row being added counts as current even when the result is empty, so neither end is
    // reported until it is written or cancelled.
    if (pending.mode == PendingRow::Mode::Adding) { return false; }
    // A stream never stands before its first row. BOF is true only when the first fetch already
    // found nothing, which leaves streamIndex at 0.
    if (streaming) { return atEnd && streamIndex == 0; }
    return rows.empty() || pos < 0;
}

bool RecordsetData::isEof() const
{
    if (!open) { return true; }
    if (pending.mode == PendingRow::Mode::Adding) { return false; }
    if (streaming) { return atEnd; }
    // In memory pos runs from -1 (BOF) to rows.size() (EOF). With 3 rows, 0 to 2 are real rows and
    // 3 is EOF; an empty result is at both ends whatever pos holds.
    return rows.empty() || pos >= long(rows.size());
}

void RecordsetData::requireOpen() const
{
    if (!open) { throw closedError(); }
}

void RecordsetData::requireRow() const
{
    requireOpen();
    if (isBof() || isEof()) {
        throw base::RuntimeError(ErrBofEof,
                           QStringLiteral("BOF o EOF es True, o el registro actual se eliminó; la operación requiere un registro actual."),
                           QStringLiteral("ADO"));
    }
}

QVariant RecordsetData::currentValue(int index) const
{
    if (pending.mode != PendingRow::Mode::None) {
        // While adding, a column not yet written yields its invalid QVariant, since there is no
        // stored row behind it. While editing, unwritten columns fall through to the stored row.
        if (pending.set[index] || pending.mode == PendingRow::Mode::Adding) { return pending.values[index]; }
    }
    requireRow();
    if (streaming) { return cursor->value(index); }
    return rows[pos][index];
}

// Returns the live cursor only when the current row is streamed and has no pending values. The
// typed Field readers use it to read straight from the cursor, and take null as the signal to
// convert currentValue instead. It throws when there is no current row.
const Cursor* RecordsetData::rowCursor() const
{
    if (pending.mode != PendingRow::Mode::None) { return nullptr; }
    requireRow();
    return streaming ? cursor.get() : nullptr;
}

QVariant RecordsetData::storedValue(int index) const
{
    // Only an unedited streamed row can give the cursor's stored form; in all other cases this is
    // the same as currentValue.
    if (streaming && pending.mode == PendingRow::Mode::None) {
        requireRow();
        return cursor->storedValue(index);
    }
    return currentValue(index);
}

int RecordsetData::fieldIndex(const QString& name) const
{
    // The cache is keyed by the exact spelling asked for, so "id" and "ID" get an entry each.
    // Misses are cached as -1 too, so entries hold only as long as columns stays unchanged.
    if (const auto it = indexByName.constFind(name); it != indexByName.constEnd()) { return *it; }
    const int index = fieldIndexUncached(name);
    indexByName.insert(name, index);
    return index;
}

int RecordsetData::fieldIndexUncached(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < int(columns.size()); ++i) {
        if (base::EqualsIgnoringCase(columns[i].name, wanted)) { return i; }
    }
    // "T.COL" asked for a column that came back as "COL".
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    // The whole name is tried first, so a column really called "T.COL" wins over "COL". Cutting at
    // the last dot leaves no dot behind, so the recursion goes one level deep at most.
    if (dot >= 0) { return fieldIndexUncached(wanted.mid(dot + 1)); }
    return -1;
}

// Writes the pending values to the table and then brings the row in memory into line. pending is
// cleared only on success: after an exception the edit is still there, to be retried or dropped
// with CancelUpdate.
void RecordsetData::commitPending()
{
    if (pending.mode == PendingRow::Mode::None) { return; }
    // The recordset does not keep its connection alive, so the connection may be gone or closed by
    // the time the edit is written.
    auto cd = connection.lock();
    if (!cd || !cd->open) { throw closedError(); }
    startOperation(*cd);
    const bool adding = pending.mode == PendingRow::Mode::Adding;
    QStringList names;
    QVariantList params;
    for (int i = 0; i < int(columns.size()); ++i) {
        if (!pending.set[i]) { continue; }
        // A column without an originName has no table column to write to. It is refused only if a
        // value was set on it; otherwise it is simply left out.
        if (columns[i].originName.isEmpty()) {
            throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("El campo %1 no se puede actualizar.").arg(columns[i].name),
                               QStringLiteral("ADO"));
        }
        names << columns[i].originName;
        // names and params grow together, so each "?" later lines up with its column.
        params << bindableValue(pending.values[i], columns[i].kind);
    }
    // Doubles embedded quotes so that any column name remains one SQL identifier: a"b becomes
    // "a""b".
    auto quoteName = [](const QString& n) { return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    QString sql;
    // With a rowidColumn, a row in memory carries one slot more than the visible columns, for the
    // row id. An edit starts from the full old row, so that slot and the untouched columns
    // survive.
    std::vector<QVariant> newRow = adding ? std::vector<QVariant>(columns.size() + (rowidColumn >= 0 ? 1 : 0)) : rows[pos];
    if (adding) {
        // AddNew followed by no assignment still creates a row, and an empty column list needs
        // this separate form of INSERT.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(updateTable);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) { marks << QStringLiteral("?"); }
            QStringList quoted;
            for (const QString& n : names) { quoted << quoteName(n); }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(updateTable, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
    } else {
        if (names.isEmpty()) { pending = {}; return; }
        QStringList sets;
        for (const QString& n : names) { sets << quoteName(n) + QStringLiteral("=?"); }
        QString where;
        if (rowidColumn >= 0) {
            where = cd->backend->rowidName() + QStringLiteral("=?");
            // The id must come after the SET values because parameters bind by position: setting A
            // and B gives SET "A"=?,"B"=? and the parameters a, b, id.
            params << rows[pos][rowidColumn];
        } else {
            // Without a row id the row is found by the old values of its table columns. If another
            // station changed one of them, nothing matches and affected stays 0.
            QStringList conds;
            for (int i = 0; i < int(columns.size()); ++i) {
                if (columns[i].originName.isEmpty()) { continue; }
                const QVariant& old = rows[pos][i];
                // In SQL a comparison with NULL using = is never true, so a null old value needs
                // IS NULL and takes no parameter.
                if (old.isNull() || !old.isValid()) {
                    conds << quoteName(columns[i].originName) + QStringLiteral(" IS NULL");
                } else {
                    conds << quoteName(columns[i].originName) + QStringLiteral("=?");
                    params << bindableValue(old, columns[i].kind);
                }
            }
            where = conds.join(QStringLiteral(" AND "));
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(updateTable, sets.join(QLatin1Char(',')), where);
    }
    const int errorsBefore = cd->errors.Count();
    long affected = 0;
    if (cd->options.engine != Engine::SQLite) { recordStatement(sql); }   // what the server is sent
    // Both text arguments are the same because this SQL is generated here; a user's query passes
    // its source and its translated form separately, as in MoveFirst.
    cd->backend->run(*cd, sql, sql, params, &affected, false);
    // A failed statement shows up as a new entry in the error list, so the count from just before
    // the run tells its errors from older ones.
    if (cd->errors.Count() > errorsBefore) {
        const Error& e = cd->errors.Item(cd->errors.Count() - 1);
        throw base::RuntimeError(base::ErrNumber::DatabaseError, e.Description, e.Source);
    }
    if (!adding && affected == 0) {
        // Found again by its old values: another station changed or deleted it.
        throw base::RuntimeError(base::ErrNumber::DatabaseError,
                           QStringLiteral("No se encontró la fila para actualizarla: otro usuario la cambió o la eliminó."),
                           QStringLiteral("ADO"));
    }
    // Stores each written value as it would look when read back: first in the form sent to the
    // database, then converted by the column's kind.
    for (int i = 0; i < int(columns.size()); ++i) {
        if (pending.set[i]) {
            newRow[i] = convertOut(bindableValue(pending.values[i], columns[i].kind), columns[i].kind);
        }
    }
    if (adding) {
        const QVariant id = cd->backend->lastInsertId();
        cd->lastInsertId = id;
        if (rowidColumn >= 0) {
            newRow[rowidColumn] = id;
            // Read the stored row back so defaults and identities show.
            QStringList cols;
            // NULL stands in for columns that have no table column, so position i in this SELECT
            // still matches columns[i].
            for (const ColumnInfo& c : columns) { cols << (c.originName.isEmpty() ? QStringLiteral("NULL") : quoteName(c.originName)); }
            const QString back = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                     .arg(cols.join(QLatin1Char(',')), updateTable, cd->backend->rowidName());
            // If the row can't be fetched back, newRow simply keeps the values that were written.
            if (auto c = cd->backend->run(*cd, back, back, {id}, nullptr, true); c && c->next()) {
                for (int i = 0; i < int(columns.size()); ++i) { newRow[i] = convertOut(c->value(i), columns[i].kind); }
            }
        }
        // A new row goes to the end of the rows in memory, whatever order the query asked for, and
        // becomes the current row.
        rows.push_back(std::move(newRow));
        pos = long(rows.size()) - 1;
    } else {
        rows[pos] = std::move(newRow);
    }
    pending = {};
}

// ---------------------------------------------------------------------------
// Field

namespace {
// A Field or Recordset that was never attached to data behaves like a closed one: it throws the
// closed error instead of dereferencing null.
RecordsetData& dataOf(const std::shared_ptr<RecordsetData>& d)
{
    if (!d) { throw closedError(); }
    return *d;
}
} // namespace

QString Field::Name() const { return dataOf(m_data).columns.at(m_index).name; }

QVariant Field::Value() const { return dataOf(m_data).currentValue(m_index); }
QVariant Field::StoredValue() const { return dataOf(m_data).storedValue(m_index); }

DataType Field::Type() const
{
    const ColumnInfo& c = dataOf(m_data).columns.at(m_index);
    // adVariant means the column has no fixed type, so the type is taken from the value in the
    // current row and can change from row to row.
    if (c.type != adVariant) { return c.type; }
    const RecordsetData& d = *m_data;
    // Checked first because currentValue would throw without a current row, whereas asking for a
    // type should still get an answer.
    if (d.isBof() || d.isEof()) { return adVariant; }
    const QVariant v = d.currentValue(m_index);
    switch (v.metaType().id()) {
    case QMetaType::LongLong: case QMetaType::Int:
        // Integers are reported by size: 7 gives adInteger, while 3000000000 exceeds INT32_MAX and
        // gives adBigInt.
        return (v.toLongLong() > INT32_MAX || v.toLongLong() < INT32_MIN) ? adBigInt : adInteger;
    case QMetaType::Double: return adDouble;
    case QMetaType::QString: return adVarChar;
    case QMetaType::QDateTime: return adDBTimeStamp;
    case QMetaType::QDate: return adDBDate;
    case QMetaType::Bool: return adBoolean;
    case QMetaType::QByteArray: return adLongVarBinary;
    default: return adVariant;
    }
}

long Field::DefinedSize() const { return dataOf(m_data).columns.at(m_index).definedSize; }

bool Field::IsNull() const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->isNull(m_index); }
    const QVariant v = d.currentValue(m_index);
    return !v.isValid() || v.isNull();
}

void Field::readText(QString& into) const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) {
        c->text(m_index, into);
        return;
    }
    textOf(d.currentValue(m_index), into);
}

QString Field::toString() const
{
    QString s;
    readText(s);
    return s;
}

base::Currency Field::toCurrency() const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->amount(m_index); }
    return amountOf(d.currentValue(m_index));
}

qint64 Field::toLongLong() const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->integer(m_index); }
    return integerOf(d.currentValue(m_index));
}

// Narrows the 64-bit value without a range check, so callers expecting more than an int can hold
// need toLongLong.
int Field::toInt() const { return int(toLongLong()); }
double Field::toDouble() const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->number(m_index); }
    return numberOf(d.currentValue(m_index));
}

ValueKind Field::Kind() const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->kind(m_index); }
    return kindOf(d.currentValue(m_index));
}

bool Field::readDateTime(QDate& date, QTime& time) const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->dateTime(m_index, date, time); }
    return dateTimePartsOf(d.currentValue(m_index), date, time);
}
bool Field::toBool() const
{
    const QVariant v = Value();
    // QVariant::toBool would take nearly any non-empty text as true, including "falso". Here text
    // counts as true only if it reads "true" or "verdadero" in any case, or if Val finds a
    // non-zero number in it.
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0
            || base::Val(s) != 0;
    }
    return v.toBool();
}

QDate Field::toDate() const
{
    const RecordsetData& d = dataOf(m_data);
    if (const Cursor* c = d.rowCursor()) { return c->date(m_index); }
    return dateTimeOf(d.currentValue(m_index)).date();
}

QDateTime Field::toDateTime() const { return dateTimeOf(Value()); }

// Records a new value in pending without touching the database; the write happens later in
// commitPending. The recordset needs a lock type that allows writing and a table to update.
void Field::setValue(const QVariant& value)
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    if (d.lockType == adLockReadOnly || d.updateTable.isEmpty()) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("El recordset actual no admite actualizaciones."),
                           QStringLiteral("ADO"));
    }
    // The first assignment to an existing row opens the edit. Later ones, and those after AddNew,
    // add to the pending row already there.
    if (d.pending.mode == PendingRow::Mode::None) {
        d.requireRow();
        d.pending.mode = PendingRow::Mode::Editing;
        d.pending.values = d.rows[d.pos];
        // Cuts off the row id slot, so that values and set both have exactly one entry per visible
        // column.
        d.pending.values.resize(d.columns.size());
        d.pending.set.assign(d.columns.size(), false);
    }
    d.pending.values[m_index] = value;
    d.pending.set[m_index] = true;
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;

// Called when next() returns false, which can mean the end of the rows or a failure. It returns
// quietly at a normal end; otherwise it logs the error on the connection, if that still exists,
// and throws.
void throwCursorError(RecordsetData& d)
{
    if (auto e = d.cursor->error()) {
        if (auto cd = d.connection.lock()) { cd->errors.Add(*e); }
        throw base::RuntimeError(base::ErrNumber::DatabaseError, e->Description, e->Source);
    }
}

bool Recordset::IsOpen() const { return m_data && m_data->open; }
bool Recordset::Bof() const { return !m_data || m_data->isBof(); }
bool Recordset::Eof() const { return !m_data || m_data->isEof(); }


void Recordset::MoveNext()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    // Written before the position changes, because an UPDATE finds its row through rows[pos].
    d.commitPending();
    // At EOF requireRow is certain to throw, so this raises the standard "no current row" error.
    // Stepping from the last row onto EOF is still allowed.
    if (d.isEof()) { d.requireRow(); }
    if (d.streaming) {
        d.atEnd = !d.cursor->next();
        // Also counts the step onto the end, so after at least one row streamIndex is above 0 and
        // isBof stays false at EOF.
        ++d.streamIndex;
        if (d.atEnd) { throwCursorError(d); }
        return;
    }
    ++d.pos;
}

void Recordset::MoveFirst()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    d.commitPending();
    if (d.streaming) {
        // Already on the first row, or the result is empty, so the query need not be restarted.
        if (d.streamIndex == 0) { return; }
        // A parked stream can't be rewound, so the query is run again with the same parameters.
        // The rows may differ from the first pass if the data has changed since.
        if (d.parked) {
            auto cd = d.connection.lock();
            if (!cd || !cd->open) { throw closedError(); }
            startOperation(*cd);
            const int before = cd->errors.Count();
            std::unique_ptr<Cursor> again = cd->backend->run(*cd, d.source, d.translated, d.params, nullptr, true);
            if (!again) {
                // No cursor can mean a failed query or one that gave no result set. A new entry in
                // the error list tells them apart and supplies the message.
                const QString why = cd->errors.Count() > before ? cd->errors.Item(cd->errors.Count() - 1).Description
                                                                : QStringLiteral("La consulta ya no devuelve filas.");
                throw base::RuntimeError(base::ErrNumber::DatabaseError, why, QStringLiteral("ADO"));
            }
            d.cursor = std::move(again);
            d.parked = false;
        } else {
            d.cursor->rewind();
        }
        // Both a fresh and a rewound cursor stand before the first row, so one fetch is needed to
        // make it current.
        d.atEnd = !d.cursor->next();
        d.streamIndex = 0;
        if (d.atEnd) { throwCursorError(d); }
        return;
    }
    d.pos = 0;
}

void Recordset::MovePrevious()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    if (d.streaming) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("El conjunto de filas no admite recuperar hacia atrás."),
                           QStringLiteral("ADO"));
    }
    d.commitPending();
    // Throws at BOF, which includes an empty result. From EOF the step back is valid and lands on
    // the last row.
    if (d.isBof()) { d.requireRow(); }
    --d.pos;
}

void Recordset::MoveLast()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    d.commitPending();
    if (d.streaming) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("El conjunto de filas no admite recuperar hacia atrás."),
                           QStringLiteral("ADO"));
    }
    // For an empty result this gives -1, which isBof and isEof both still report correctly.
    d.pos = long(d.rows.size()) - 1;
}

void Recordset::Move(long n)
{
    RecordsetData& d = dataOf(m_data);
    if (d.streaming) {
        // MovePrevious throws for a stream, so a negative step ends here and never reaches the
        // loop.
        if (n < 0) { MovePrevious(); }
        // Streamed rows must be fetched one by one, and a step taken from EOF throws; in memory
        // the target is clamped instead.
        for (long i = 0; i < n; ++i) { MoveNext(); }
        return;
    }
    d.requireOpen();
    d.commitPending();
    // Computed after the commit, since writing an added row moves pos to that row.
    long target = d.pos + n;
    if (target < -1) { target = -1; }
    // Overshooting stops at EOF: with 5 rows and pos 3, Move(10) aims at 13 and ends at 5.
    // Undershooting stops at -1, which is BOF.
    if (target > long(d.rows.size())) { target = long(d.rows.size()); }
    d.pos = target;
}

// A streamed result has no known length, so the database is asked to count the same query again.
// That costs a second run and counts the rows as they are now; -1 means the count could not be
// obtained.
long Recordset::RecordCount() const
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    if (!d.streaming) { return long(d.rows.size()); }
    auto cd = d.connection.lock();
    if (!cd || !cd->open) { return -1; }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (") + d.translated + QStringLiteral(") lupario_count");
    // The errors are saved and put back around the count, so a failure here is reported only
    // through the -1 result.
    Errors saved = cd->errors;
    auto c = cd->backend->run(*cd, sql, sql, d.params, nullptr, true);
    cd->errors = saved;
    if (c && c->next()) { return long(c->value(0).toLongLong()); }
    return -1;
}

long Recordset::AbsolutePosition() const
{
    RecordsetData& d = dataOf(m_data);
    // Negative results follow ADO's position constants: -1 unknown, -2 BOF, -3 EOF. Real positions
    // start at 1, so pos 0 gives 1.
    if (d.isBof() && d.isEof()) { return -1; }
    if (d.isBof()) { return -2; }
    if (d.isEof()) { return -3; }
    return d.streaming ? d.streamIndex + 1 : d.pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    // The check comes before the commit, so a refused position leaves pending untouched. A row
    // still being added is not counted: with 3 rows and one pending, position 4 is refused.
    if (d.streaming || position < 1 || position > long(d.rows.size())) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("Posición fuera del conjunto de registros."), QStringLiteral("ADO"));
    }
    d.commitPending();
    d.pos = position - 1;
}

int Recordset::FieldCount() const { return m_data && m_data->open ? int(m_data->columns.size()) : 0; }

Field Recordset::Fields(int index) const
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    if (index < 0 || index >= int(d.columns.size())) {
        throw base::RuntimeError(ErrItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(index),
                           QStringLiteral("ADO"));
    }
    return Field(m_data, index);
}

Field Recordset::Fields(const QString& name) const
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    const int index = d.fieldIndex(name);
    if (index < 0) {
        throw base::RuntimeError(ErrItemNotFound,
                           QStringLiteral("No se encontró el elemento %1 en la colección que corresponde al nombre solicitado.").arg(name),
                           QStringLiteral("ADO"));
    }
    return Field(m_data, index);
}

bool Recordset::HasField(const QString& name) const
{
    return m_data && m_data->open && m_data->fieldIndex(name) >= 0;
}

QVariantList Recordset::Values() const
{
    const RecordsetData& d = dataOf(m_data);
    const int n = int(d.columns.size());
    QVariantList row;
    row.reserve(n);
    // With pending values each column may come from a different place, so currentValue decides for
    // each one.
    if (d.pending.mode != PendingRow::Mode::None) {
        for (int i = 0; i < n; ++i) { row.append(d.currentValue(i)); }
        return row;
    }
    // The row is checked once, not once per column.
    d.requireRow();
    if (d.streaming) {
        for (int i = 0; i < n; ++i) { row.append(d.cursor->value(i)); }
    } else {
        for (int i = 0; i < n; ++i) { row.append(d.rows[size_t(d.pos)][size_t(i)]); }
    }
    return row;
}

QStringList Recordset::FieldNames() const
{
    QStringList names;
    if (m_data && m_data->open) {
        for (const ColumnInfo& c : m_data->columns) { names << c.name; }
    }
    return names;
}

void Recordset::AddNew()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    if (d.lockType == adLockReadOnly || d.updateTable.isEmpty()) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("El recordset actual no admite agregar registros."),
                           QStringLiteral("ADO"));
    }
    // Starting a new row first writes any edit or earlier new row, so successive AddNew calls save
    // each other.
    d.commitPending();
    d.pending.mode = PendingRow::Mode::Adding;
    d.pending.values.assign(d.columns.size(), QVariant());
    d.pending.set.assign(d.columns.size(), false);
}

void Recordset::Update()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    d.commitPending();
}

void Recordset::CancelUpdate()
{
    // Leaves pos alone, so after a cancelled AddNew the row that was current before is current
    // again.
    if (m_data) { m_data->pending = {}; }
}

void Recordset::Delete()
{
    RecordsetData& d = dataOf(m_data);
    d.requireOpen();
    // Unlike an edit, a delete has no fallback to matching old values, so it also requires a row
    // id.
    if (d.lockType == adLockReadOnly || d.updateTable.isEmpty() || d.rowidColumn < 0) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("El recordset actual no admite eliminar registros."),
                           QStringLiteral("ADO"));
    }
    // Dropped before requireRow, because a row being added would otherwise pass as a current row.
    d.pending = {};
    d.requireRow();
    auto cd = d.connection.lock();
    if (!cd || !cd->open) { throw closedError(); }
    startOperation(*cd);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(d.updateTable, cd->backend->rowidName());
    const int before = cd->errors.Count();
    cd->backend->run(*cd, sql, sql, {d.rows[d.pos][d.rowidColumn]}, nullptr, false);
    if (cd->errors.Count() > before) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError, cd->errors.Item(cd->errors.Count() - 1).Description, QStringLiteral("ADO"));
    }
    // pos stays put and so now points at the row that followed. Deleting the last of 3 rows leaves
    // pos 2 with 2 rows, which is EOF.
    d.rows.erase(d.rows.begin() + d.pos);
}

// Discards unsaved values without writing them. The shared data itself lives on, so Field objects
// handed out earlier stay valid and find the recordset closed when they ask for a value.
void Recordset::Close()
{
    if (!m_data) { return; }
    m_data->pending = {};
    m_data->cursor.reset();
    m_data->rows.clear();
    m_data->open = false;
}

CursorType Recordset::cursorType() const { return m_data ? m_data->cursorType : adOpenForwardOnly; }
LockType Recordset::lockType() const { return m_data ? m_data->lockType : adLockReadOnly; }
QString Recordset::Source() const { return m_data ? m_data->source : QString(); }

} // namespace ado
