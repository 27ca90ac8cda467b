/*
 * Keeps the engine from running scripts or reaching remote addresses from local pages, and puts
 * clicked links before the handler. When the handler returns true the navigation is refused;
 * without a handler, or for other kinds of navigation, the base class decides.
 */
#include "platform/browser/BrowserPage.h"

#include <QWebEngineSettings>

namespace browser {

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent)
{
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // The pages are written in Windows-1252 and do not always say so.
    s->setDefaultTextEncoding(QStringLiteral("windows-1252"));
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Raised before the handler runs, so insideNavigationRequest() holds during its call; a count
    // stays right if requests nest.
    ++m_navigationRequests;
    const bool refused = type == NavigationTypeLinkClicked && m_linkHandler && m_linkHandler(url);
    --m_navigationRequests;
    if (refused) { return false; }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace browser
