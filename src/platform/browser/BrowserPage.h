#pragma once

#include <QWebEnginePage>

#include <functional>

namespace browser {

// The page of a WebBrowser: it shows the program's own local files. Clicked
// links go to the link handler first, which may cancel them; every other
// navigation (the window loading its page, about:blank, reloads) goes ahead
// unasked. JavaScript is off; local pages may not reach remote URLs.
// UI thread only.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    // Gets the link's URL; returns true to cancel the navigation.
    using LinkHandler = std::function<bool(const QUrl& url)>;

    explicit BrowserPage(QObject* parent = nullptr);

    void setLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }
    // Whether the engine's call that asks whether a navigation may go ahead is
    // running: nothing that shows, writes a page or loads one may run inside it.
    bool insideNavigationRequest() const { return m_navigationRequests > 0; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // Pages that ask for a new window (target=_blank) open nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    LinkHandler m_linkHandler;
    int m_navigationRequests = 0;
};

} // namespace browser
