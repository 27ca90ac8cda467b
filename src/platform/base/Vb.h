#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

// Conversions and formats of the runtime the suite's programs were written
// for, where their results reach files, pages or SQL text.
namespace base {

// Leading number of a text: blanks skipped, stops at the first character that
// cannot continue it, '.' is the decimal point, &H hex; 0 when there is none.
double Val(const QString& text);
// Round half to even, as integer conversions do (2.5 -> 2, 3.5 -> 4).
std::int64_t RoundHalfEven(double value);
int CInt(double value);                 // throws std::overflow_error outside -32768..32767
std::int32_t CLng(double value);        // throws std::overflow_error outside 32 bits
// Text of a value as a plain conversion to text gives it: numbers with the
// regional decimal separator, dates in the short date, Boolean "Verdadero"/"Falso", null "".
QString CStr(const QVariant& value);
// What CStr gives a number, put in place of the text of into (its memory is kept
// from call to call: pages convert one value per cell).
void CStrInto(QString& into, double value);
void CStrInto(QString& into, qint64 value);
// into's characters become those of text, in into's memory where they fit.
void CopyInto(QString& into, QStringView text);

// Number format masks: '0' and '#' digits, '.' decimal point and ',' grouping
// (written with the regional separators), other characters literal,
// "positive;negative" sections. "0000", "00000000", "###,##0.00", "###".
// A value is rounded once, half away from zero, as its shortest decimal text reads (1.275
// is 1,28 with two decimals, though the double is 1.27499999...).
QString Format(double value, const QString& mask);
// Date masks: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn ss; 'm' after an hour is
// minutes; '/' and ':' are the regional separators; other characters literal.
QString FormatDate(const QDateTime& value, const QString& mask);
QString FormatDate(const QDate& value, const QString& mask);

// Blank handling of the runtime: only the space character is trimmed.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, qsizetype n);
QString Right(const QString& s, qsizetype n);
QString Mid(const QString& s, qsizetype start1, qsizetype length = -1);   // 1-based
// 1-based position of needle in haystack from start1; 0 when absent.
qsizetype InStr(const QString& haystack, const QString& needle, qsizetype start1 = 1,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
// What a.compare(b, Qt::CaseInsensitive) == 0 says, decided at once for texts of other
// lengths and character by character for ASCII ones: names looked up row after row.
bool EqualsIgnoringCase(QStringView a, QStringView b);
QString Space(qsizetype n);
QString String(qsizetype n, QChar c);
bool IsNumeric(const QVariant& value);

} // namespace base
