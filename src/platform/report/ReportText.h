#pragma once

#include "platform/report/ReportDefinition.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace report {

// How a text sits in its box: on one line as it is, on one line in a smaller
// font, or over lines, the box growing downwards.
struct FittedText {
    QStringList lines;    // the lines painted, top to bottom; empty: the text on one line
    double size = 0;      // the font size painted, points
    double growth = 0;    // mm the box grows by
    bool cut = false;     // lines left out for want of room, the last line says so
};

// What a text measures in millimetres on a page (PDF or printer: their fonts at
// 600 dpi), each font read once. Any thread: the fonts are kept per thread.
double textWidth(const FontSpec& font, QStringView text);
double lineHeight(const FontSpec& font);

// The smallest font a text shrinks to, as a share of its size.
inline constexpr double kSmallestShrink = 0.5;

// Fits a text in a box. A text that fits its width stays on one line. One that
// does not: when shrinkable (one word, such as a code or an amount, or a number),
// its font shrinks until it fits, down to kSmallestShrink; otherwise, or when
// that is not enough, it wraps at its blanks (a word wider than the box where it
// must) in its own size. Line breaks (CR LF, LF, CR) always start a line and a tab
// is a gap of four blanks. The first line sits where the one line would, centred
// in the box's height, and the box grows by the lines below it. More lines than
// maxHeight (mm) holds: the first ones and a last one that says the text is cut.
FittedText fitText(const QString& text, const FontSpec& font, const QSizeF& box, bool shrinkable, double maxHeight);

// The last line of a text cut short.
QString cutNote();

} // namespace report
