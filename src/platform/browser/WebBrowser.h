#pragma once

#include "platform/browser/LinkDispatcher.h"
#include "platform/browser/LinkText.h"
#include "platform/dialogs/PrintDialogs.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
class QWebEngineView;

namespace browser {

class BrowserPage;
class FindBar;

// The web-browser control of the windows (the forms name it "wbExplorer"): a web
// view showing the program's own HTML files. A clicked link that the page wrote
// and that is of a kind the window's link dispatcher knows stays unfollowed and
// goes to the dispatcher once the engine's call has returned (LinkDispatcher.h);
// any other link is followed, and the window's own loads are never asked
// about. Print, preview and page set-up share one printer per
// browser; Ctrl+F opens a find bar. When the engine cannot show a page (its
// drawing process ends, e.g. out of memory on a huge page) the user is told
// and the browser goes on with the next page. From a Navigate until its page
// is laid out the program shows it is working: a busy cursor and a line over
// the view (see LoadingGuard for the work before the Navigate). UI thread only.
class WebBrowser : public QWidget {
    Q_OBJECT
public:
    // Command identifiers of ExecWB.
    enum Command { OLECMDID_PRINT = 6, OLECMDID_PRINTPREVIEW = 7, OLECMDID_PAGESETUP = 8 };

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Loads a page: a path ("/tmp/x/ViviDIRI.htm"), the same after "file://"
    // (taken as a path as it stands, nothing unescaped), or a URL with a scheme
    // ("about:blank"). A relative path is taken from the current folder.
    void Navigate(const QString& target);
    void Navigate(const QUrl& url);
    static QUrl urlFor(const QString& target);
    QUrl LocationURL() const;

    // 6 print (printer dialog, then print), 7 print preview, 8 page set-up; the
    // execution option and the two arguments are accepted and not used; other
    // commands do nothing.
    void ExecWB(int cmdId, int execOpt = 0, const QVariant& in = {}, QVariant* out = nullptr);
    void print();
    void printPreview();
    void pageSetup();
    // The printer that page set-up configures and print and preview use.
    QPrinter& printer();
    bool isPrinting() const { return m_printing; }
    // Waits (running events) until a print under way has finished; false on time-out.
    bool waitForPrint(int timeoutMs = 30000);

    // Accepted for the windows that set them; a page fills the control anyway.
    bool FullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on) { m_fullScreen = on; }
    bool TheaterMode() const { return m_theaterMode; }
    void setTheaterMode(bool on) { m_theaterMode = on; }

    void showFind();
    FindBar* findBar() const { return m_findBar; }
    QWebEngineView* view() const { return m_view; }
    BrowserPage* page() const { return m_page; }

    // Waits (running events) until the navigation under way has finished;
    // true when it loaded, false when it failed or did not finish in time.
    bool waitForLoad(int timeoutMs = 15000);
    bool isLoading() const { return m_loading; }
    // Waits (running events) until the page of the last Navigate is laid out,
    // or its load failed; false on time-out.
    bool waitForLayout(int timeoutMs = 30000);
    // Whether the working indication shows (a page on its way or being laid out).
    bool isBusy() const { return m_busyShown; }
    // The line that says so, over the view; hidden while nothing is on its way.
    QLabel* busyLine() const { return m_busyLine; }
    // Whether browsers show the indication at all (measurements turn it off).
    static void setBusyIndication(bool on);

    // The print dialogs of this browser; empty members use the program's
    // (dialogs::printDialogs).
    void setPrintDialogs(dialogs::PrintDialogs dialogs) { m_dialogs = std::move(dialogs); }

    // What acts on the links of this browser's pages; not owned (a member of the
    // window that holds the browser). Without one every link is followed.
    void setLinkDispatcher(LinkDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    // A link clicked on the page, as the engine asks about it: worked out once
    // against the page now shown (see PageLink) and asked of the dispatcher.
    // True when the link is the dispatcher's: the page stays, and the link goes
    // to the dispatcher from the event loop, after this call has returned.
    bool linkClicked(const QUrl& url);

signals:
    // A navigation has finished (ok false: the page could not be loaded).
    void navigateComplete(const QUrl& url, bool ok);
    // The page of the last Navigate is loaded and laid out, all of it.
    void pageLaidOut(const QUrl& url);
    // A print started by print() has finished.
    void printFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class LoadingGuard;
    void setBusyText(const QString& text);
    void updateBusy();
    void placeBusyLine();
    void layOut(const QUrl& url);
    // The engine's process that draws the page ended (killed, out of memory):
    // the user is told, and the next page loads in a new one.
    void rendererEnded(int status, int exitCode);
    dialogs::PrintDialogs dialogs() const;
    void find(const QString& text, bool backward);
    void renderAndWait(QPrinter* printer);

    QWebEngineView* m_view = nullptr;
    BrowserPage* m_page = nullptr;
    FindBar* m_findBar = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    dialogs::PrintDialogs m_dialogs;
    LinkDispatcher* m_dispatcher = nullptr;
    QUrl m_loadingUrl;
    QUrl m_replacedUrl;   // a load still under way when Navigate started another
    QUrl m_cancelledUrl;
    bool m_loading = false;
    bool m_lastLoadOk = false;
    bool m_abortRepeated = false;   // an aborted awaited load is asked for once more
    bool m_printing = false;
    bool m_previewing = false;
    bool m_fullScreen = false;
    bool m_theaterMode = false;
    QLabel* m_busyLine = nullptr;
    int m_busyHolds = 0;          // LoadingGuards alive
    bool m_awaitingLayout = false;
    int m_layoutRound = 0;        // which Navigate a layout answer belongs to
    bool m_busyShown = false;
};

// What a window holds while it prepares a page (queries, writes the file) and
// navigates to it: the browser shows it is working from the guard's making,
// with text on its line when given, until the page of a Navigate made meanwhile
// is laid out; without such a Navigate, until the guard ends.
class LoadingGuard {
public:
    explicit LoadingGuard(WebBrowser* browser, const QString& text = {});
    ~LoadingGuard();
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    QPointer<WebBrowser> m_browser;
};

} // namespace browser
