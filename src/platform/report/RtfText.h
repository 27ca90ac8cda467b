#pragma once

#include <QString>
#include <QStringView>

namespace report {

// Whether a value is rich text: it starts with "{\rtf".
bool isRtf(QStringView text);

// The text a rich-text viewer shows for a value: its words, accents given as
// \uN (with its stand-in characters skipped) or \'hh (Windows-1252), \par, \line,
// the end of a table row (\row), of a page (\page) and of a section (\sect) as
// line breaks, \tab and the end of a table cell (\cell) as a tab, the escaped
// \\ \{ \}. Control words, the line breaks of the source and groups that hold no
// text ({\fonttbl...}, {\colortbl...}, {\*...} and the like) are dropped; a rich
// text inside another ({\rtf1 ...} as a group) shows its text in its place. A text cut short (no
// closing brace, a control word or escape at its very end) gives what it has
// so far; text after the closing brace is kept. Any thread.
QString rtfToText(QStringView rtf);

} // namespace report
