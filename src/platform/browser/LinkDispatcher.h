#pragma once

#include "platform/browser/LinkText.h"

namespace browser {

// What acts on the links a browser's pages write (a window's link registry).
// The browser asks it once per click which kind a link of the page is; a link of
// one of its kinds is refused to the engine and handed back to followLink from
// the event loop, once the engine's navigation call has returned. So what a link
// does (a message, a page written, a window opened, another page loaded) never
// runs inside the engine's call. UI thread only.
class LinkDispatcher {
public:
    virtual ~LinkDispatcher() = default;

    // The kind of a link that lies in the page's folder, -1 when it is none of
    // this dispatcher's. Runs inside the engine's call: it only reads the link.
    virtual int linkKind(const PageLink& link) const = 0;
    // Acts on a link of that kind.
    virtual void followLink(const PageLink& link, int kind) = 0;
};

} // namespace browser
