#pragma once

#include <QProxyStyle>

namespace skin {

// The widget style of every window: Fusion, whose margins the layouts are measured
// in, with one habit of the platform the layouts were drawn for: a caption that does
// not fit its button, option, check box or label on one line wraps at word breaks
// when the control is tall enough for more lines (the tall buttons of the analysis
// window and the picture buttons of the differences window were drawn for it).
class EstiloVentanas : public QProxyStyle {
public:
    EstiloVentanas();

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    // A tool button's caption is broken into lines before the base style draws it: that
    // style shortens each line that does not fit with an ellipsis ("[F9]…rgar").
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace skin
