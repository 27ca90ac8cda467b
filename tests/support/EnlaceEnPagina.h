#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace browser {
class WebBrowser;
}

namespace testweb {

// The value of a script run on the page the browser shows, in the program's own
// world (page scripts stay off); nothing when no answer came in time.
std::optional<QVariant> evaluar(browser::WebBrowser* b, const QString& script);

// A point inside the first link whose address holds enHref and whose text holds
// texto (any text when empty), scrolled into view, in the view's coordinates.
// Read by a script of the program's own world, since page scripts stay off.
// Near the link's left edge, so a link broken over two lines is still hit. A page
// on its way into the view is waited for, 10 s at most.
std::optional<QPoint> centroDeEnlace(browser::WebBrowser* b, const QString& enHref, const QString& texto = {});

// Clicks that link with the mouse until hecho() holds (a view busy with its
// first paint can miss a click); false when the link is not there or nothing came of it.
bool clicEnEnlace(browser::WebBrowser* b, const QString& enHref, const std::function<bool()>& hecho);

} // namespace testweb
