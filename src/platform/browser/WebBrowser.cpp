#include "platform/browser/WebBrowser.h"

#include "platform/base/SalidaMotorWeb.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/FindBar.h"
#include "platform/dialogs/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPrinter>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace browser {

Q_LOGGING_CATEGORY(lcBrowser, "lupario.browser")

namespace {

// Runs events until done() holds or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(20);
    while (!done() && elapsed.elapsed() < timeoutMs) { loop.exec(); }
    return done();
}

bool busyIndication = true;

const QString kBusyText = QStringLiteral("Cargando la página, aguarde por favor...");

// Reading the document's height lays the whole page out; the answer comes once it is.
const QString kLayOutScript = QStringLiteral("document.documentElement ? document.documentElement.scrollHeight : 0");

} // namespace

void WebBrowser::setBusyIndication(bool on) { busyIndication = on; }

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    base::MarcarMotorWeb();
    m_view = new QWebEngineView(this);
    m_page = new BrowserPage(m_view);
    m_view->setPage(m_page);
    m_findBar = new FindBar(this);
    // Over the view, not in the layout: showing it must not make the page lay out again.
    m_busyLine = new QLabel(kBusyText, this);
    m_busyLine->setObjectName(QStringLiteral("lblCargando"));
    m_busyLine->setAutoFillBackground(true);
    m_busyLine->setBackgroundRole(QPalette::ToolTipBase);
    m_busyLine->setForegroundRole(QPalette::ToolTipText);
    m_busyLine->setFrameShape(QFrame::Box);
    m_busyLine->setMargin(4);
    m_busyLine->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    setFocusProxy(m_view);

    m_page->setLinkHandler([this](const QUrl& url) { return linkClicked(url); });

    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // A cancelled link starts and stops a load of its own; it is no navigation of ours.
        if (!m_cancelledUrl.isEmpty() && info.url() == m_cancelledUrl) {
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) { m_cancelledUrl.clear(); }
            if (m_loadingUrl == info.url()) { m_loading = false; m_loadingUrl.clear(); }
            return;
        }
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            if (m_loadingUrl.isEmpty()) {   // a followed link
                m_loading = true;
                m_loadingUrl = info.url();
                m_abortRepeated = true;
            } else if (!info.url().matches(m_loadingUrl, QUrl::NormalizePathSegments)) {
                m_abortRepeated = true;   // another page was asked for meanwhile: its abort is no fault
            }
            return;
        }
        // A load replaced by a later Navigate stops or fails; only the awaited one counts.
        // The engine (Qt 6.8) may instead finish the earlier load and drop the later
        // one: that one is asked for again.
        if (!m_loadingUrl.isEmpty() && !info.url().matches(m_loadingUrl, QUrl::NormalizePathSegments)) {
            if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus) { return; }
            if (info.url().matches(m_replacedUrl, QUrl::NormalizePathSegments)) {
                m_replacedUrl.clear();
                m_page->load(m_loadingUrl);
                return;
            }
        }
        // A link just cancelled can take the next load down with it (Qt 6.4 under load):
        // nothing of ours stops a load, so an aborted one is asked for once more.
        if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus && !m_loadingUrl.isEmpty() && !m_abortRepeated) {
            qCDebug(lcBrowser).noquote() << "load aborted, asked again:" << m_loadingUrl.toString();
            m_abortRepeated = true;
            m_page->load(m_loadingUrl);
            return;
        }
        m_loading = false;
        m_loadingUrl.clear();
        m_replacedUrl.clear();
        m_lastLoadOk = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        if (m_awaitingLayout) {
            if (m_lastLoadOk) {
                layOut(info.url());
            } else {
                m_awaitingLayout = false;
                updateBusy();
            }
        }
        emit navigateComplete(info.url(), m_lastLoadOk);
    });

    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status == QWebEnginePage::NormalTerminationStatus) { return; }
                rendererEnded(int(status), exitCode);
            });

    connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_printing = false;
        if (!m_previewing) { emit printFinished(ok); }
    });
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        m_printing = false;
        emit printFinished(ok);
    });

    auto* findShortcut = new QShortcut(QKeySequence::Find, this);
    findShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findShortcut, &QShortcut::activated, this, &WebBrowser::showFind);
    connect(m_findBar, &FindBar::findRequested, this, &WebBrowser::find);
    connect(m_findBar, &FindBar::closed, this, [this] {
        m_page->findText(QString());   // clears the highlight
        m_view->setFocus(Qt::OtherFocusReason);
    });
    connect(m_page, &QWebEnginePage::findTextFinished, this, [this](const QWebEngineFindTextResult& r) {
        m_findBar->setResult(r.activeMatch(), r.numberOfMatches());
    });
}

WebBrowser::~WebBrowser()
{
    // A layout answer still on its way finds nothing to do.
    ++m_layoutRound;
    m_awaitingLayout = false;
    m_busyHolds = 0;
    updateBusy();
    // The engine may still be printing on the printer: the view goes first.
    delete m_view;
    m_view = nullptr;
}

bool WebBrowser::linkClicked(const QUrl& url)
{
    const PageLink link = pageLink(url, m_page->url());
    // Only the links the page wrote can be the window's.
    const int kind = m_dispatcher && link.inPage ? m_dispatcher->linkKind(link) : -1;
    qCDebug(lcBrowser).noquote() << "link" << link.written << (kind >= 0 ? "handed over" : "followed");
    if (kind < 0) { return false; }
    m_cancelledUrl = url;
    if (m_loadingUrl == url) {
        m_loading = false;
        m_loadingUrl.clear();
    }
    // Dropped with the browser when its window goes first.
    QMetaObject::invokeMethod(
        this,
        [this, link, kind] {
            if (m_dispatcher) { m_dispatcher->followLink(link, kind); }
        },
        Qt::QueuedConnection);
    return true;
}

void WebBrowser::rendererEnded(int status, int exitCode)
{
    const QUrl lost = m_page->url();
    qCWarning(lcBrowser).noquote() << "the page engine ended (" << status << exitCode << ") showing" << lost.toString();
    const bool waited = m_loading;
    m_loading = false;
    m_loadingUrl.clear();
    m_replacedUrl.clear();
    m_lastLoadOk = false;
    m_awaitingLayout = false;
    updateBusy();
    if (m_printing) {
        m_printing = false;
        emit printFinished(false);
    }
    if (waited) { emit navigateComplete(lost, false); }
    // Told after the engine's call has returned; the next page starts a new engine.
    QTimer::singleShot(0, this, [] {
        dialogs::MsgBox(QStringLiteral("La página no se pudo mostrar: el proceso que la dibuja terminó de forma inesperada, "
                                  "por ejemplo por falta de memoria con una lista muy grande.\r\n"
                                  "El programa sigue funcionando: vuelva a cargarla, o acote los filtros para que "
                                  "la lista sea más corta."),
                   dialogs::vbExclamation, QStringLiteral("Aviso al operador"));
    });
}

QUrl WebBrowser::urlFor(const QString& target)
{
    if (target.trimmed().isEmpty()) { return QUrl(QStringLiteral("about:blank")); }
    static const QString filePrefix = QStringLiteral("file://");
    if (target.startsWith(filePrefix, Qt::CaseInsensitive)) {
        return QUrl::fromLocalFile(QFileInfo(target.mid(filePrefix.size())).absoluteFilePath());
    }
    // A scheme has two letters at least, so "C:" is never one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) { return QUrl(target); }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

void WebBrowser::Navigate(const QString& target) { Navigate(urlFor(target)); }

void WebBrowser::Navigate(const QUrl& url)
{
    m_replacedUrl = m_loading ? m_loadingUrl : QUrl();
    m_loading = true;
    m_loadingUrl = url;
    m_abortRepeated = false;
    ++m_layoutRound;
    m_awaitingLayout = true;
    updateBusy();
    m_page->load(url);
}

void WebBrowser::layOut(const QUrl& url)
{
    const int round = m_layoutRound;
    QPointer<WebBrowser> self(this);
    m_page->runJavaScript(kLayOutScript, QWebEngineScript::ApplicationWorld, [self, round, url](const QVariant&) {
        if (!self || round != self->m_layoutRound) { return; }   // a later page, or a browser going away
        self->m_awaitingLayout = false;
        self->updateBusy();
        emit self->pageLaidOut(url);
    });
}

void WebBrowser::setBusyText(const QString& text)
{
    m_busyLine->setText(text.isEmpty() ? kBusyText : text);
    if (m_busyShown) { placeBusyLine(); }
}

void WebBrowser::updateBusy()
{
    const bool busy = busyIndication && (m_busyHolds > 0 || m_awaitingLayout);
    if (busy == m_busyShown) { return; }
    m_busyShown = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        placeBusyLine();
        m_busyLine->show();
        m_busyLine->raise();
        // Drawn now: the window may be busy writing the page before events run again.
        m_busyLine->repaint();
    } else {
        QApplication::restoreOverrideCursor();
        m_busyLine->hide();
        setBusyText(QString());
    }
}

void WebBrowser::placeBusyLine()
{
    m_busyLine->adjustSize();
    const QRect view = m_view->geometry();
    m_busyLine->move(view.left() + 4, std::max(view.top(), view.bottom() - m_busyLine->height() - 4));
}

void WebBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_busyShown) { placeBusyLine(); }
}

bool WebBrowser::waitForLayout(int timeoutMs)
{
    return waitUntil([this] { return !m_awaitingLayout; }, timeoutMs);
}

LoadingGuard::LoadingGuard(WebBrowser* browser, const QString& text) : m_browser(browser)
{
    if (!m_browser) { return; }
    ++m_browser->m_busyHolds;
    if (!text.isEmpty()) { m_browser->setBusyText(text); }
    m_browser->updateBusy();
}

LoadingGuard::~LoadingGuard()
{
    if (!m_browser) { return; }
    --m_browser->m_busyHolds;
    m_browser->updateBusy();
}

QUrl WebBrowser::LocationURL() const { return m_page->url(); }

bool WebBrowser::waitForLoad(int timeoutMs)
{
    return waitUntil([this] { return !m_loading; }, timeoutMs) && m_lastLoadOk;
}

bool WebBrowser::waitForPrint(int timeoutMs)
{
    return waitUntil([this] { return !m_printing; }, timeoutMs);
}

dialogs::PrintDialogs WebBrowser::dialogs() const { return m_dialogs.over(dialogs::printDialogs()); }

QPrinter& WebBrowser::printer() { return *m_printer; }

void WebBrowser::ExecWB(int cmdId, int execOpt, const QVariant& in, QVariant* out)
{
    Q_UNUSED(execOpt);
    Q_UNUSED(in);
    Q_UNUSED(out);
    switch (cmdId) {
    case OLECMDID_PRINT: print(); break;
    case OLECMDID_PRINTPREVIEW: printPreview(); break;
    case OLECMDID_PAGESETUP: pageSetup(); break;
    default: break;
    }
}

void WebBrowser::print()
{
    // The engine prints one job at a time.
    if (m_printing && !waitForPrint()) { return; }
    if (!dialogs().choosePrinter(*m_printer, this)) { return; }
    m_printing = true;
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        // A PDF file straight from the engine keeps its text; printing on a
        // printer goes through page images.
        m_page->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(), m_printer->pageRanges());
    } else {
        m_view->print(m_printer.get());   // asynchronous: the printer lives as long as this browser
    }
}

void WebBrowser::renderAndWait(QPrinter* printer)
{
    if (m_printing && !waitForPrint()) { return; }
    m_printing = true;
    m_previewing = true;
    QEventLoop loop;
    // Quits after the handler above has cleared the flag (queued behind it).
    const auto c = connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_view->print(printer);
    if (m_printing) { loop.exec(); }
    disconnect(c);
    m_previewing = false;
}

void WebBrowser::printPreview()
{
    dialogs().preview(*m_printer, this, [this](QPrinter* p) { renderAndWait(p); });
}

void WebBrowser::pageSetup() { dialogs().pageSetup(*m_printer, this); }

void WebBrowser::showFind()
{
    m_findBar->open();
    if (!m_findBar->text().isEmpty()) { find(m_findBar->text(), false); }
}

void WebBrowser::find(const QString& text, bool backward)
{
    QWebEnginePage::FindFlags flags;
    if (backward) { flags |= QWebEnginePage::FindBackward; }
    m_page->findText(text, flags);
    if (text.isEmpty()) { m_findBar->setResult(0, 0); }
}

} // namespace browser
