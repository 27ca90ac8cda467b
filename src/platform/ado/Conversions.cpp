/*
 * Turns declared column types, stored values and callers' values into one another. A declared type
 * text becomes a DataType and that becomes a ColumnKind, which steers convertOut for values read
 * and bindableValue for values sent. Dates are written as fixed ISO text and read back by strict
 * parsers; dateTimeOf and bindableValue turn to the regional parser when the ISO one refuses. The
 * conversions for Field go by the type the QVariant holds, not by the column's kind.
 */
#include "platform/ado/AdoPrivate.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"


namespace ado {

// ---------------------------------------------------------------------------
// Types and conversions

namespace {

// The size of a declared type: the number after its first "(" that has one (blanks
// allowed in between), 0 without. Read by hand: every column of every query asks.
long declaredSize(QStringView t)
{
    // A "(" with no digits after it is passed over and the next one tried. "DECIMAL( 10, 2)" gives
    // 10 and "NVARCHAR(MAX)" gives 0. A number too large for long also gives 0, which is what
    // toLong returns on failure.
    for (qsizetype i = t.indexOf(u'('); i >= 0; i = t.indexOf(u'(', i + 1)) {
        qsizetype desde = i + 1;
        while (desde < t.size() && t[desde].isSpace()) { ++desde; }
        qsizetype hasta = desde;
        while (hasta < t.size() && t[hasta].isDigit()) { ++hasta; }
        if (hasta > desde) { return t.sliced(desde, hasta - desde).toLong(); }
    }
    return 0;
}

} // namespace

// The first matching test wins, so a longer name must stand before its own prefix: DATETIME before
// DATE, TIMESTAMP before TIME. "nvarchar(50)" gives adVarWChar with size 50. definedSize may be
// null.
DataType dataTypeOf(const QString& declaredType, long* definedSize)
{
    // Cleared before any return, so types other than the four sized character ones report 0 and
    // not the caller's old value.
    if (definedSize) { *definedSize = 0; }
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty()) { return adVariant; }
    const long n = declaredSize(t);
    auto starts = [&](const char* p) { return t.startsWith(QLatin1String(p)); };
    if (starts("NVARCHAR")) { if (definedSize) { *definedSize = n; } return adVarWChar; }
    if (starts("NCHAR")) { if (definedSize) { *definedSize = n; } return adWChar; }
    if (starts("VARCHAR")) { if (definedSize) { *definedSize = n; } return adVarChar; }
    if (starts("CHAR")) { if (definedSize) { *definedSize = n; } return adChar; }
    if (starts("TEXT") || starts("NTEXT") || starts("CLOB")) { return adLongVarChar; }
    if (starts("SMALLMONEY") || starts("MONEY") || starts("CURRENCY")) { return adCurrency; }
    if (starts("SMALLDATETIME") || starts("DATETIME") || starts("TIMESTAMP")) { return adDBTimeStamp; }
    if (starts("DATE")) { return adDBDate; }
    if (starts("TIME")) { return adDBTime; }
    if (starts("BIT") || starts("BOOL")) { return adBoolean; }
    if (starts("TINYINT")) { return adTinyInt; }
    if (starts("SMALLINT")) { return adSmallInt; }
    if (starts("BIGINT")) { return adBigInt; }
    // Matches INT anywhere in the name, so INTEGER and MEDIUMINT land here. TINYINT, SMALLINT and
    // BIGINT contain it too and must be tested earlier to keep their own types.
    if (t.contains(QLatin1String("INT"))) { return adInteger; }
    if (starts("DECIMAL") || starts("NUMERIC")) { return adNumeric; }
    if (starts("FLOAT") || starts("DOUBLE") || starts("REAL")) { return adDouble; }
    if (starts("BLOB") || starts("VARBINARY") || starts("IMAGE")) { return adLongVarBinary; }
    return adVariant;
}

sqldialect::ColumnKind kindOf(DataType type)
{
    using K = sqldialect::ColumnKind;
    switch (type) {
    case adChar: case adVarChar: case adLongVarChar: case adWChar: case adVarWChar: case adLongVarWChar: case adBSTR:
        return K::Text;
    case adSmallInt: case adInteger: case adTinyInt: case adBigInt: return K::Integer;
    case adSingle: case adDouble: return K::Real;
    case adCurrency: return K::Money;
    case adDecimal: case adNumeric: return K::Numeric;
    case adBoolean: return K::Boolean;
    case adDate: case adDBTimeStamp: return K::DateTime;
    case adDBDate: return K::Date;
    case adBinary: case adVarBinary: case adLongVarBinary: return K::Blob;
    // adVariant and adDBTime end here. convertOut then leaves a time text such as "10:30:00"
    // alone, because its Unknown case takes only texts of 19 characters.
    default: return K::Unknown;
    }
}

QString isoDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) { return {}; }
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Zero padding keeps the text at 19 characters for four-digit years, the length convertOut
    // looks for in an Unknown column. Milliseconds are dropped.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// A date without a time is written as midnight, so both overloads give the same form. An invalid
// date gives a null string.
QString isoDateTime(const QDate& d)
{
    return d.isValid() ? QString::asprintf("%04d-%02d-%02d 00:00:00", d.year(), d.month(), d.day()) : QString();
}

// Takes a date alone, or one with at least hours and minutes; lengths 11 to 15 are refused.
// Seconds are read from 19 characters on and the rest is ignored: "2024-03-05T10:30" gives
// 10:30:00, and "2024-03-05 10:30:15.250" gives 10:30:15. Failure is an invalid QDateTime.
QDateTime parseIso(const QString& s)
{
    const qsizetype n = s.size();
    if (n < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) { return {}; }
    auto num = [&](qsizetype at, int len, bool* ok) {
        int v = 0;
        for (int i = 0; i < len; ++i) {
            const QChar c = s[at + i];
            if (!c.isDigit()) { *ok = false; return 0; }
            v = v * 10 + c.digitValue();
        }
        return v;
    };
    bool ok = true;
    const int y = num(0, 4, &ok), mo = num(5, 2, &ok), d = num(8, 2, &ok);
    int h = 0, mi = 0, se = 0;
    if (n > 10) {
        // The minutes end at index 15, so a length of 16 must be assured before s[13] or num(14,
        // 2) reads the text.
        if (n < 16 || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) || s[13] != QLatin1Char(':')) { return {}; }
        h = num(11, 2, &ok);
        mi = num(14, 2, &ok);
        if (n >= 19) {
            if (s[16] != QLatin1Char(':')) { return {}; }
            se = num(17, 2, &ok);
        }
    }
    if (!ok) { return {}; }
    const QDate date(y, mo, d);
    const QTime time(h, mi, se);
    // Digits in the right places are not enough: "2023-02-30" gets this far and is refused here.
    if (!date.isValid() || !time.isValid()) { return {}; }
    return QDateTime(date, time);
}

// Applies parseIso's layout to raw characters without building a QString or QDateTime. The text
// needs no terminator, since n bounds each read. Use p only when the result is true: a later
// failure leaves it partly or wrongly filled.
bool parseIsoParts(const char* s, qsizetype n, IsoParts& p)
{
    if (n < 10 || s[4] != '-' || s[7] != '-') { return false; }
    bool ok = true;
    auto num = [&](qsizetype at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i) {
            const char c = s[at + i];
            if (c < '0' || c > '9') { ok = false; return 0; }
            v = v * 10 + (c - '0');
        }
        return v;
    };
    p = IsoParts{num(0, 4), num(5, 2), num(8, 2), 0, 0, 0};
    if (n > 10) {
        if (n < 16 || (s[10] != ' ' && s[10] != 'T') || s[13] != ':') { return false; }
        p.hour = num(11, 2);
        p.minute = num(14, 2);
        if (n >= 19) {
            if (s[16] != ':') { return false; }
            p.second = num(17, 2);
        }
    }
    // A non-digit only clears ok and yields 0, so ok has to be looked at after the last field is
    // read.
    return ok && QDate::isValid(p.year, p.month, p.day) && QTime::isValid(p.hour, p.minute, p.second);
}

// Tells whether convertOut may change a non-null value of this kind. It must stay in step with the
// switch there; Unknown counts because a text in such a column can turn into a date.
bool convertsOut(sqldialect::ColumnKind kind)
{
    using K = sqldialect::ColumnKind;
    return kind != K::Text && kind != K::Integer && kind != K::Blob;
}

QVariant convertOut(const QVariant& raw, sqldialect::ColumnKind kind)
{
    using K = sqldialect::ColumnKind;
    // A null that still carries a type becomes a plain invalid QVariant, so callers meet one form
    // of null.
    if (raw.isNull() || !raw.isValid()) { return QVariant(); }
    switch (kind) {
    case K::DateTime:
    case K::Date:
        if (kind == K::Date && raw.metaType().id() == QMetaType::QDateTime) { return raw.toDateTime().date(); }
        if (raw.metaType().id() == QMetaType::QString) {
            const QDateTime dt = parseIso(raw.toString());
            // For a Date column the time part is dropped. A text that does not parse falls through
            // and is returned as stored.
            if (dt.isValid()) { return kind == K::Date ? QVariant(dt.date()) : QVariant(dt); }
        }
        return raw;
    case K::Boolean:
        if (raw.metaType().id() == QMetaType::LongLong || raw.metaType().id() == QMetaType::Int) {
            // Any nonzero integer is true, so both 1 and -1 are. Values of other types pass
            // unchanged.
            return QVariant(raw.toLongLong() != 0);
        }
        return raw;
    case K::Money:
    case K::Numeric:
    case K::Real:
        // SQLite keeps a whole amount as an integer; callers get one type per column.
        if (raw.metaType().id() == QMetaType::LongLong) { return QVariant(double(raw.toLongLong())); }
        return raw;
    case K::Unknown:
        // An expression over dates (MAX(FECHA)) comes back as the stored text.
        if (raw.metaType().id() == QMetaType::QString) {
            const QString s = raw.toString();
            // A cheap look at the shape spares most texts the full parse. "2024-03-05 10:30:00"
            // becomes a QDateTime, while the bare "2024-03-05" has 10 characters and stays text.
            if (s.size() == 19 && s[4] == QLatin1Char('-') && s[13] == QLatin1Char(':')) {
                const QDateTime dt = parseIso(s);
                if (dt.isValid()) { return dt; }
            }
        }
        return raw;
    default:
        return raw;
    }
}

// ---------------------------------------------------------------------------
// Field's conversions of a value

void textOf(const QVariant& v, QString& into)
{
    switch (v.metaType().id()) {
    // The type id has just been checked, so the QString can be read in place inside the variant
    // without a copy through toString.
    case QMetaType::QString: base::CopyInto(into, *static_cast<const QString*>(v.constData())); return;
    case QMetaType::Double: base::CStrInto(into, v.toDouble()); return;
    case QMetaType::LongLong: base::CStrInto(into, qint64(v.toLongLong())); return;
    default: base::CopyInto(into, base::CStr(v)); return;
    }
}

qint64 integerOf(const QVariant& v)
{
    // QVariant's own toLongLong rounds halves away from zero, making 2.5 a 3; half-even rounding
    // makes it 2. Texts go through Val and then the same rounding.
    if (v.metaType().id() == QMetaType::Double) { return base::RoundHalfEven(v.toDouble()); }
    if (v.metaType().id() == QMetaType::QString) { return base::RoundHalfEven(base::Val(v.toString())); }
    return v.toLongLong();
}

base::Currency amountOf(const QVariant& v) { return base::Currency::fromVariant(v); }

double numberOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QString) { return base::Val(v.toString()); }
    return v.toDouble();
}

ValueKind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { return ValueKind::Null; }
    switch (v.metaType().id()) {
    case QMetaType::Bool: return ValueKind::Boolean;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return ValueKind::Integer;
    case QMetaType::Double: case QMetaType::Float: return ValueKind::Number;
    case QMetaType::QString: return ValueKind::Text;
    case QMetaType::QDate: case QMetaType::QDateTime: return ValueKind::Date;
    case QMetaType::QByteArray: return ValueKind::Binary;
    // Currency's type id is assigned at run time and cannot be a case label, hence the comparison
    // here. Other types, QTime among them, count as Text.
    default: return v.metaType() == QMetaType::fromType<base::Currency>() ? ValueKind::Number : ValueKind::Text;
    }
}

// Unlike dateTimeOf, this does not parse texts: it returns false for them and leaves date and time
// untouched. A QDate gets midnight.
bool dateTimePartsOf(const QVariant& v, QDate& date, QTime& time)
{
    if (v.metaType().id() == QMetaType::QDate) {
        date = v.toDate();
        time = QTime(0, 0);
        return true;
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        date = dt.date();
        time = dt.time();
        return true;
    }
    return false;
}

QDateTime dateTimeOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime) { return v.toDateTime(); }
    if (v.metaType().id() == QMetaType::QDate) { return QDateTime(v.toDate(), QTime(0, 0)); }
    if (v.metaType().id() == QMetaType::QString) {
        // ISO goes first because its field order is fixed. "05/03/2024" has no dash at index 4, so
        // it is left to the regional parser. If neither reads the text, the result is an invalid
        // QDateTime.
        const QDateTime iso = parseIso(v.toString());
        if (iso.isValid()) { return iso; }
        if (auto dt = base::Regional::parseDateTime(v.toString())) { return *dt; }
    }
    return {};
}

bool Cursor::isNull(int index) const
{
    // Asks for the stored value to skip the conversion; convertOut gives null only for null, so
    // the answer is the same.
    const QVariant v = storedValue(index);
    return !v.isValid() || v.isNull();
}

// ---------------------------------------------------------------------------
// Values handed to the engine

QVariant bindableValue(const QVariant& v, sqldialect::ColumnKind kind)
{
    using K = sqldialect::ColumnKind;
    // In Qt 6 a variant holding a null QString is not itself null, so such a text passes this test
    // and is dealt with at the end.
    if (!v.isValid() || v.isNull()) { return QVariant(); }
    if (v.metaType() == QMetaType::fromType<base::Currency>()) { return v.value<base::Currency>().toDouble(); }
    if ((kind == K::DateTime || kind == K::Date) && v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // A blank text means no date, so it is bound as null. One that neither parser can read is
        // handed on as it came.
        if (s.isEmpty()) { return QVariant(); }
        // A date, not its text: SQL Server reads an ISO text day-first under DATEFORMAT dmy.
        if (parseIso(s).isValid()) { return parseIso(s); }
        if (auto dt = base::Regional::parseDateTime(s)) { return *dt; }
        return v;
    }
    if ((kind == K::Money || kind == K::Numeric || kind == K::Real) && v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) { return QVariant(); }
        // Amount texts are read by Currency and bound as double, the same type a Currency value is
        // bound as above.
        return base::Currency::fromVariant(s).toDouble();
    }
    // A text never set is the empty text, as its quoted literal would be; Qt's ODBC
    // driver would send it as NULL where the embedded engine stores ''.
    if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) { return QString(QLatin1String("")); }
    // Texts for Integer and Boolean columns arrive here unparsed.
    return v;
}

} // namespace ado
