/*
 * Drives a shown WebBrowser with real page files, mouse clicks and keys, and checks what reaches
 * the window around it. Pages are written to a scratch folder, loaded through Navigate and
 * waitForLoad, and clicked by position; a recording Dispatcher stands in for the window that
 * decides which links it takes. The engine works asynchronously, so the tests wait on a condition
 * before they compare, and they connect to navigateComplete after the first load when only later
 * navigations should count. Printing is checked through the PDF it leaves, read back with
 * pdftotext and pdfinfo.
 */
#include "platform/browser/BrowserPage.h"
#include "platform/browser/FindBar.h"
#include "platform/browser/WebBrowser.h"

#include "platform/base/Cp1252.h"
#include "platform/dialogs/MessageService.h"
#include "support/EnlaceEnPagina.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace {

using browser::WebBrowser;


// A page file as the program writes them: Windows-1252, CR LF lines.
void writePage(const QString& path, const QString& html)
{
    // The file is opened without text mode, so the CR LF made below reaches the disk as it is;
    // html should hold bare line feeds, since an existing CR LF would get a second CR. A failed
    // open ends this helper alone, and the caller runs on to its own load check.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    QString text = html;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    f.write(base::Cp1252::encode(text));
}

// A folder whose name holds a blank, a letter outside ASCII and a marker word.
QString pageFolder()
{
    // Can be called many times in one test: mkpath also succeeds when the folder exists. The
    // blank, the ñ and the marker make the page's own path a trap for code that looks for markers
    // in the whole URL or compares encoded with decoded paths.
    const QString dir = testdb::scratchDir() + QStringLiteral("/_tc_ carpeta ñ");
    QDir().mkpath(dir);
    return dir;
}

QString pdfText(const QString& pdf)
{
    // The final "-" sends the text to standard output. A tool that is not installed, runs over 30
    // seconds or exits with an error gives a marker text, so the caller's contains() check fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return QStringLiteral("<pdftotext failed>"); }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& pdf)
{
    // The failure marker has no "Page size" line, so isLandscapeA4 answers false for it and the
    // test prints the marker as the reason.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return QStringLiteral("<pdfinfo failed>"); }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether pdfinfo's page size is A4 landscape (841.89 x 595.28 points), within
// the point or so by which Qt or Chromium round it (Chromium 122: 840.96 x 594.96).
bool isLandscapeA4(const QString& info)
{
    // The pattern allows several blanks after the colon and sizes with or without decimals. The
    // order of the two numbers tells the orientation: 840.96 x 594.96 differs by 0.93 and 0.32 and
    // passes, while portrait puts 595.28 first and fails.
    static const QRegularExpression size(QStringLiteral("Page size: +(\\d+(?:\\.\\d+)?) x (\\d+(?:\\.\\d+)?) pts"));
    const QRegularExpressionMatch m = size.match(info);
    return m.hasMatch() && std::abs(m.captured(1).toDouble() - 841.89) < 1.5 && std::abs(m.captured(2).toDouble() - 595.28) < 1.5;
}

QString plainText(WebBrowser& b)
{
    // toPlainText answers later through the callback, which writes to these locals, so the
    // function has to spin the event loop until done is set.
    QString text;
    bool done = false;
    b.page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    // ADD_FAILURE and not ASSERT, because ASSERT macros need a function that returns void; after a
    // timeout the caller gets an empty text.
    if (!QTest::qWaitFor([&] { return done; }, 10000)) { ADD_FAILURE() << "no page text"; }
    return text;
}

// A window's link dispatcher that records what it is asked and handed, and
// whether the engine's navigation call was running then.
class Dispatcher : public browser::LinkDispatcher {
public:
    explicit Dispatcher(WebBrowser& b) : m_browser(b) {}

    int linkKind(const browser::PageLink& link) const override
    {
        // The lists grow together, one entry per question, so the same index in routedUrls,
        // routedLinks, routedWritten and askedInsideTheEngine is the same link. They are filled
        // whatever the answer is.
        routedUrls.append(link.url);
        routedLinks.append(link.text());
        routedWritten.append(link.written);
        askedInsideTheEngine.append(m_browser.page()->insideNavigationRequest());
        // 0 claims the link, so the page stays and followLink gets it later; -1 leaves the link to
        // the engine, which navigates.
        return cancelLinks ? 0 : -1;
    }
    void followLink(const browser::PageLink& link, int kind) override
    {
        // The kind handed over must be the number linkKind gave for this link, and that is 0
        // whenever it claims one.
        EXPECT_EQ(kind, 0);
        followed.append(link.written);
        followedInsideTheEngine.append(m_browser.page()->insideNavigationRequest());
    }

    WebBrowser& m_browser;
    // Mutable because linkKind is const yet has to record its questions.
    mutable QList<QUrl> routedUrls;
    mutable QStringList routedLinks;
    mutable QStringList routedWritten;
    mutable QList<bool> askedInsideTheEngine;
    // Filled by followLink alone, so a link that was asked about but not claimed appears in the
    // routed lists and not here.
    QStringList followed;
    QList<bool> followedInsideTheEngine;
    bool cancelLinks = true;
};

class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser.resize(800, 600);
        browser.show();
        // Clicks and focus need a window that is really on screen, so a test stops here if it is
        // not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        browser.setLinkDispatcher(&dispatcher);
    }

    // The path is joined raw, with its blanks, ñ or '#' unescaped; turning that into a proper URL
    // is left to Navigate. The result is that of the load: false when the page could not be
    // loaded.
    bool load(const QString& path)
    {
        browser.Navigate(QStringLiteral("file://") + path);
        return browser.waitForLoad();
    }

    // Clicks the middle of the i-th 40-pixel band of the page.
    void clickBand(int i)
    {
        // QWebEngineView does not take input itself: its focus proxy is the widget that draws the
        // page and receives the events. It is fetched anew for each click and not stored.
        QWidget* surface = browser.view()->focusProxy();
        // For i = 2 the point is y = 100, the middle of the band from 80 to 120. The page must not
        // be scrolled, and in a window 600 high the bands from i = 15 on are out of reach.
        const QPoint at(200, 20 + 40 * i);
        QTest::mouseMove(surface, at);
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    }

    WebBrowser browser;
    // Must stay declared after browser, which its constructor takes by reference, and before the
    // references below, which bind to its lists.
    Dispatcher dispatcher{browser};
    // Short names for the dispatcher's own members, not copies: setting cancelLinks in a test
    // changes the next answer of linkKind.
    QList<QUrl>& routedUrls = dispatcher.routedUrls;
    QStringList& routedLinks = dispatcher.routedLinks;
    QStringList& routedWritten = dispatcher.routedWritten;
    bool& cancelLinks = dispatcher.cancelLinks;
};

// Each link is a 40-pixel band across the page, so a click in a band hits it.
QString linkPage(const QStringList& hrefs)
{
    // The zero margins make the first band start at y = 0, which clickBand counts on.
    QString html = QStringLiteral("<HTML><HEAD><STYLE>body{margin:0} a{display:block;height:40px;margin:0}</STYLE>"
                                  "</HEAD><BODY>\n");
    // The HREF is not quoted, so a raw blank or '>' in h would end it early; callers pass those as
    // %20 and %3E.
    for (const QString& h : hrefs) { html += QStringLiteral("<A HREF=") + h + QStringLiteral(">enlace</A>\n"); }
    return html + QStringLiteral("</BODY></HTML>\n");
}

TEST_F(Browser, LinkClicksReachTheDispatcherAsWrittenAndItsLinksKeepThePage)
{
    // Unquoted HREFs as the report pages write them; values percent-encoded
    // where the writer escapes them, raw characters of the code page elsewhere.
    struct Case {
        QString href;
        QString expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000123_LETRA__TIPOORIGEN_FCC_CPTE-ORIGEN_"
                        "0003000045670A_Cabcuenta_2110100015_CabNombre_DISTRIBUIDORA"),
         QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000123_LETRA__TIPOORIGEN_FCC_CPTE-ORIGEN_"
                        "0003000045670A_Cabcuenta_2110100015_CabNombre_DISTRIBUIDORA")},
        {QStringLiteral("_TCorigen_FCC_CpteOrigen_0003000045670A_Cuenta_2110100015"),
         QStringLiteral("_TCorigen_FCC_CpteOrigen_0003000045670A_Cuenta_2110100015")},
        {QStringLiteral("_Modificar_1_TC_NCPE_CabNombre_Pe%C3%B1a%20y%20C%C3%ADa%20S.A."),
         QStringLiteral("_Modificar_1_TC_NCPE_CabNombre_Peña y Cía S.A.")},
        {QStringLiteral("_TC_FC_CUENTA_a%2Fb%23c%3Fd%25e%5Cf%3E"), QStringLiteral("_TC_FC_CUENTA_a/b#c?d%e\\f>")},
        {QStringLiteral("_TC_FC_CUENTA_O'Brien"), QStringLiteral("_TC_FC_CUENTA_O'Brien")},
        // The drill-down markers Chr(254) and Chr(255), raw in a Windows-1252 page.
        {QStringLiteral("x\u00FECUENTA\u00FF000123\u00FFFECHA\u00FF01\u00FC02\u00FC2024"),
         QStringLiteral("x\u00FECUENTA\u00FF000123\u00FFFECHA\u00FF01\u00FC02\u00FC2024")},
    };
    // The order is kept, so band i on the page is cases[i].
    QStringList hrefs;
    for (const Case& c : cases) { hrefs << c.href; }
    const QString page = pageFolder() + QStringLiteral("/links.htm");
    writePage(page, linkPage(hrefs));
    ASSERT_TRUE(load(page));
    const QUrl shown = browser.LocationURL();
    EXPECT_EQ(shown, QUrl::fromLocalFile(page));

    int completed = 0;
    // Connected after the page's own load, so the count stays 0 unless a click makes the browser
    // navigate.
    QObject::connect(&browser, &WebBrowser::navigateComplete, &browser, [&] { ++completed; });
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].expected.toStdString());
        clickBand(i);
        // Waits for followLink and not for the question, because the handover comes after the
        // engine's call has returned; by then the routed lists already hold this link.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dispatcher.followed.size() == i + 1; }, 10000));
        EXPECT_EQ(routedLinks.last(), cases[i].expected);
        EXPECT_EQ(routedUrls.last().scheme(), QStringLiteral("file"));
        // Asked inside the engine's call, handed over once it has returned, each link once.
        EXPECT_EQ(routedLinks.size(), i + 1);
        EXPECT_TRUE(dispatcher.askedInsideTheEngine.last());
        // The written form must pass unchanged from the question to the handover, escapes
        // included.
        EXPECT_EQ(dispatcher.followed.last(), routedWritten.last());
        EXPECT_FALSE(dispatcher.followedInsideTheEngine.last());
    }
    // Cancelled: still the same page, no navigation reported.
    QTest::qWait(300);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(browser.LocationURL(), shown);
    EXPECT_FALSE(browser.isLoading());
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("enlace")));
}

// What the link codec relies on: the engine hands back the escape of an
// underscore (or a letter) as the character itself, and keeps the overlong form.
TEST_F(Browser, TheEngineUndoesTheEscapeOfAnUnderscoreButKeepsItsKeptForm)
{
    // The first link has plain escapes of '_' in both cases of hex digits and of 'A'; the second
    // has the kept form of '_'; the third mixes the kept form of 'n' (6E gives C1 AE) with an
    // escaped '%' and an escaped '_'.
    const QStringList hrefs = {QStringLiteral("_A_x%5Fy%5f%41"), QStringLiteral("_A_x%C1%9Fy"), QStringLiteral("_A_%C1%AEumero%25%5F")};
    // What the engine reports: %5F, %5f and %41 come back as characters, while %C1%9F, %C1%AE and
    // %25 stay escaped.
    const QStringList written = {QStringLiteral("_A_x_y_A"), QStringLiteral("_A_x%C1%9Fy"), QStringLiteral("_A_%C1%AEumero%25_")};
    // Decoding runs once over the written form: "%25_" gives "%_", and the '%' it yields is not
    // read again as the start of an escape.
    const QStringList decoded = {QStringLiteral("_A_x_y_A"), QStringLiteral("_A_x_y"), QStringLiteral("_A_numero%_")};
    const QString page = pageFolder() + QStringLiteral("/kept.htm");
    writePage(page, linkPage(hrefs));
    ASSERT_TRUE(load(page));
    for (int i = 0; i < hrefs.size(); ++i) {
        SCOPED_TRACE(hrefs[i].toStdString());
        clickBand(i);
        // The question alone is enough here, as both forms of the link are recorded when linkKind
        // is called.
        ASSERT_TRUE(QTest::qWaitFor([&] { return routedLinks.size() == i + 1; }, 10000));
        EXPECT_EQ(routedWritten.last(), written[i]);
        EXPECT_EQ(routedLinks.last(), decoded[i]);
    }
}

TEST_F(Browser, ALinkNotCancelledIsFollowedAndReportedComplete)
{
    const QString target = pageFolder() + QStringLiteral("/destino.htm");
    writePage(target, QStringLiteral("<HTML><BODY>pagina de destino</BODY></HTML>"));
    const QString page = pageFolder() + QStringLiteral("/origen.htm");
    // A relative HREF beside the page, so its link text is the bare file name.
    writePage(page, linkPage({QStringLiteral("destino.htm")}));
    ASSERT_TRUE(load(page));

    QList<QUrl> completed;
    // Failed loads are left out, so a navigation that breaks ends in the timeout below and not in
    // a false match.
    QObject::connect(&browser, &WebBrowser::navigateComplete, &browser,
                     [&](const QUrl& url, bool ok) { if (ok) { completed.append(url); } });
    // Makes linkKind answer -1: the dispatcher is still asked once, but the engine goes on to the
    // target.
    cancelLinks = false;
    clickBand(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty(); }, 10000));
    EXPECT_EQ(routedLinks, QStringList{QStringLiteral("destino.htm")});
    EXPECT_TRUE(dispatcher.followed.isEmpty());
    EXPECT_EQ(completed.last(), QUrl::fromLocalFile(target));
    EXPECT_EQ(browser.LocationURL(), QUrl::fromLocalFile(target));
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("pagina de destino")));
}

TEST_F(Browser, ALinkOutsideThePagesFolderIsNeverTheDispatchers)
{
    QDir().mkpath(pageFolder() + QStringLiteral("/otra"));
    // The file name begins with a marker word, but it lies one folder below the page. The
    // dispatcher would claim the link if asked, as cancelLinks is still true, so arriving at the
    // target shows it was not.
    const QString target = pageFolder() + QStringLiteral("/otra/_TC_FC.htm");
    writePage(target, QStringLiteral("<HTML><BODY>otra carpeta</BODY></HTML>"));
    const QString page = pageFolder() + QStringLiteral("/afuera.htm");
    writePage(page, linkPage({QStringLiteral("otra/_TC_FC.htm")}));
    ASSERT_TRUE(load(page));

    bool completed = false;
    QObject::connect(&browser, &WebBrowser::navigateComplete, &browser, [&](const QUrl&, bool ok) { completed = ok; });
    clickBand(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, 10000));
    EXPECT_TRUE(routedLinks.isEmpty());
    EXPECT_TRUE(dispatcher.followed.isEmpty());
    EXPECT_EQ(browser.LocationURL(), QUrl::fromLocalFile(target));
}

TEST_F(Browser, TheWindowsOwnLoadsAreNotRouted)
{
    // Both names start with marker words, and the second also has a blank and a '#', which would
    // begin a fragment if the path were taken as a ready URL.
    const QString first = pageFolder() + QStringLiteral("/_TC_FC_uno.htm");
    const QString second = pageFolder() + QStringLiteral("/_VER_ASIENTOTC_dos #2.htm");
    writePage(first, QStringLiteral("<HTML><BODY>primera</BODY></HTML>"));
    writePage(second, QStringLiteral("<HTML><BODY>segunda</BODY></HTML>"));

    ASSERT_TRUE(load(first));
    ASSERT_TRUE(load(second));   // the "file://" form, path as it stands
    // Leaves the file first, so that the next load of the same file by its plain path is a real
    // navigation.
    browser.Navigate(QStringLiteral("about:blank"));
    ASSERT_TRUE(browser.waitForLoad());
    browser.Navigate(second);   // a plain path
    ASSERT_TRUE(browser.waitForLoad());
    EXPECT_TRUE(routedUrls.isEmpty());
    EXPECT_EQ(browser.LocationURL(), QUrl::fromLocalFile(second));
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("segunda")));

    // The same file written again and shown again gives the new content.
    writePage(second, QStringLiteral("<HTML><BODY>segunda, otra vez</BODY></HTML>"));
    // The address is the one already shown, so this only passes if the page is read again from
    // disk and not kept as it is.
    browser.Navigate(QStringLiteral("file://") + second);
    ASSERT_TRUE(browser.waitForLoad());
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("otra vez")));
    EXPECT_TRUE(routedUrls.isEmpty());
}

TEST_F(Browser, ALoadReplacedByTheNextNavigateIsNotAwaited)
{
    const QString first = pageFolder() + QStringLiteral("/reemplazada.htm");
    const QString second = pageFolder() + QStringLiteral("/final.htm");
    writePage(first, QStringLiteral("<HTML><BODY>reemplazada</BODY></HTML>"));
    writePage(second, QStringLiteral("<HTML><BODY>final</BODY></HTML>"));
    QList<std::pair<QUrl, bool>> completed;
    QObject::connect(&browser, &WebBrowser::navigateComplete, &browser,
                     [&](const QUrl& url, bool ok) { completed.append({url, ok}); });
    browser.Navigate(first);
    // No wait in between: the first load is still under way when the second is asked for.
    browser.Navigate(second);
    ASSERT_TRUE(browser.waitForLoad());
    EXPECT_EQ(browser.LocationURL(), QUrl::fromLocalFile(second));
    ASSERT_FALSE(completed.isEmpty());
    // The replaced load may or may not report an end of its own, so only the last entry is
    // checked: it has to be the second page, loaded well.
    EXPECT_EQ(completed.last(), std::make_pair(QUrl::fromLocalFile(second), true));
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("final")));
}

// The engine can abort a load the window asked for (a link it just cancelled takes the
// next load down with it); the window still gets its page.
TEST_F(Browser, ALoadTheEngineAbortsIsAskedForOnceMore)
{
    const QString page = pageFolder() + QStringLiteral("/recargada.htm");
    writePage(page, QStringLiteral("<HTML><BODY>recargada</BODY></HTML>"));
    bool stopped = false;
    QObject::connect(browser.page(), &QWebEnginePage::loadingChanged, &browser, [&](const QWebEngineLoadingInfo& info) {
        // Stops the first load as soon as it starts. The flag is set before Stop is triggered, so
        // the repeated load is let through and the test cannot loop.
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && !stopped) {
            stopped = true;
            browser.page()->triggerAction(QWebEnginePage::Stop);
        }
    });
    browser.Navigate(page);
    // The aborted first try must not end this wait with false; the wait covers the second try.
    ASSERT_TRUE(browser.waitForLoad());
    EXPECT_TRUE(stopped);
    EXPECT_EQ(browser.LocationURL(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("recargada")));
}

TEST_F(Browser, AMissingFileIsReportedAsAFailedLoad)
{
    bool reported = false;
    // Starts as true, so a false at the end can only come from the signal.
    bool okSeen = true;
    QObject::connect(&browser, &WebBrowser::navigateComplete, &browser, [&](const QUrl&, bool ok) {
        reported = true;
        okSeen = ok;
    });
    browser.Navigate(pageFolder() + QStringLiteral("/no-existe.htm"));
    // A failed load has to end the wait with false and still emit navigateComplete, so that a
    // window waiting on either one goes on.
    EXPECT_FALSE(browser.waitForLoad());
    EXPECT_TRUE(reported);
    EXPECT_FALSE(okSeen);
    EXPECT_FALSE(browser.isLoading());
}

TEST_F(Browser, APageTheEngineCannotShowIsToldAndTheBrowserGoesOn)
{
    const QString page = pageFolder() + QStringLiteral("/lista.htm");
    writePage(page, linkPage({QStringLiteral("_TC_FCC")}));
    ASSERT_TRUE(load(page));
    // Drops messages left by earlier tests, since the checks below count exactly one.
    dialogs::MessageService::instance().clearShown();
    // The drawing process ends as it does when the system runs out of memory.
    const qint64 pid = browser.page()->renderProcessPid();
    // Has to come before kill: a pid of 0 would send the signal to the test's own process group,
    // and -1 to every process it may signal.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    // The end of the process is noticed through the event loop, so the message turns up some time
    // after the kill.
    ASSERT_TRUE(QTest::qWaitFor([] { return !dialogs::MessageService::instance().shown().isEmpty(); }, 15000));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    const dialogs::ShownMessage m = dialogs::MessageService::instance().shown().first();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("La página no se pudo mostrar"))) << m.text.toStdString();
    EXPECT_EQ(m.style, int(dialogs::vbExclamation));
    // The program goes on: the next page shows, and its links still reach the window.
    ASSERT_TRUE(load(page));
    // A different process id shows that the engine started a new drawing process for this load.
    EXPECT_NE(browser.page()->renderProcessPid(), pid);
    EXPECT_TRUE(plainText(browser).contains(QStringLiteral("enlace")));
    clickBand(0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !routedLinks.isEmpty(); }, 5000));
}

TEST(BrowserUrls, NavigateTargets)
{
    EXPECT_EQ(WebBrowser::urlFor(QStringLiteral("about:blank")), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(WebBrowser::urlFor(QStringLiteral("file:///tmp/a b/x#1%20.htm")),
              QUrl::fromLocalFile(QStringLiteral("/tmp/a b/x#1%20.htm")));
    // The prefix is recognised in capitals too.
    EXPECT_EQ(WebBrowser::urlFor(QStringLiteral("FILE:///tmp/p.htm")), QUrl::fromLocalFile(QStringLiteral("/tmp/p.htm")));
    EXPECT_EQ(WebBrowser::urlFor(QStringLiteral("/tmp/p.htm")), QUrl::fromLocalFile(QStringLiteral("/tmp/p.htm")));
    // A bare name is taken from the current directory of the process, not from the folder of the
    // page on show.
    EXPECT_EQ(WebBrowser::urlFor(QStringLiteral("p.htm")), QUrl::fromLocalFile(QDir::current().absoluteFilePath("p.htm")));
    EXPECT_EQ(WebBrowser::urlFor(QString()), QUrl(QStringLiteral("about:blank")));
}

// Every face the pages name, as they write it (blanks and all), is drawn in its
// installed equivalent, never in the engine's default serif. The face the engine used
// is told by width: a line in the face as written measures as in the equivalent named
// outright, and unlike in any other candidate.
TEST_F(Browser, EveryFaceThePagesNameIsDrawnInItsInstalledEquivalent)
{
    struct Cara {
        const char* escrita;
        const char* instalada;
    };
    // The blanks inside the quotes matter: they go into the FACE attribute as they stand, and the
    // same name with and without them has to give the same font.
    const Cara caras[] = {
        {" Tahoma ", "Liberation Sans"},        {" Garamond ", "Liberation Serif"},   {" Times New Roman ", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"},         {"arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},      {"Verdana", "DejaVu Sans"},           {"verdana", "DejaVu Sans"},
    };
    const QStringList candidatas = {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Mono"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")};
    QString html = QStringLiteral("<HTML><BODY>\n");
    for (const Cara& c : caras) {
        // Without nowrap a long line would break at the window's edge, and its width would tell
        // the window's size and not the font's.
        html += QStringLiteral("<P><FONT SIZE=2 FACE='%1'><SPAN STYLE='white-space:nowrap'>Unidad de negocio: 1 - Casa Central Ñandú 0123456789</SPAN></FONT></P>\n")
                    .arg(QString::fromUtf8(c.escrita));
    }
    for (const QString& c : candidatas) {
        // Same text and same FONT SIZE as above, so that only the face can make the widths differ.
        html += QStringLiteral("<P><FONT SIZE=2><SPAN STYLE=\"white-space:nowrap;font-family:'%1'\">Unidad de negocio: 1 - Casa Central Ñandú 0123456789</SPAN></FONT></P>\n")
                    .arg(c);
    }
    const QString page = pageFolder() + QStringLiteral("/caras.htm");
    writePage(page, html + QStringLiteral("</BODY></HTML>\n"));
    ASSERT_TRUE(load(page));
    // Widths come back in document order: first the 9 faces as written, then the 6 candidates.
    const std::optional<QVariant> anchos = testweb::evaluar(
        &browser, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('span'),function(s){return s.getBoundingClientRect().width;})"));
    ASSERT_TRUE(anchos.has_value());
    const QVariantList medidas = anchos->toList();
    // Guards the indexing below, which reads candidate j at position 9 + j.
    ASSERT_EQ(medidas.size(), qsizetype(std::size(caras)) + candidatas.size());
    for (qsizetype i = 0; i < qsizetype(std::size(caras)); ++i) {
        QStringList iguales;
        for (qsizetype j = 0; j < candidatas.size(); ++j) {
            // Exact comparison is meant here: the same text in the same font and size measures the
            // same, and a tolerance could let a similar font pass.
            if (medidas[i].toDouble() == medidas[qsizetype(std::size(caras)) + j].toDouble()) { iguales << candidatas[j]; }
        }
        // The list must hold the expected font alone; an empty list means that none of the
        // candidates was used, and two entries that width cannot tell them apart.
        EXPECT_EQ(iguales, QStringList{QString::fromUtf8(caras[i].instalada)}) << "'" << caras[i].escrita << "'";
    }
}

TEST_F(Browser, PrintGoesThroughThePrinterDialogToAPdf)
{
    const QString page = pageFolder() + QStringLiteral("/imprimir.htm");
    writePage(page, QStringLiteral("<HTML><BODY><P>Asiento de diferencias ñandú</P></BODY></HTML>"));
    ASSERT_TRUE(load(page));
    const QString pdf = testdb::scratchDir() + QStringLiteral("/pagina.pdf");
    // Removes the PDF of an earlier run, which would otherwise satisfy the checks below.
    QFile::remove(pdf);
    browser.setPrintDialogs(dialogs::PrintDialogs::toPdf(pdf));

    bool finished = false;
    bool okSeen = false;
    QObject::connect(&browser, &WebBrowser::printFinished, &browser, [&](bool ok) {
        finished = true;
        okSeen = ok;
    });
    browser.ExecWB(WebBrowser::OLECMDID_PRINT, 0, 0, 0);
    // Printing goes on after ExecWB returns, so the file may be read only once this wait is over.
    ASSERT_TRUE(browser.waitForPrint());
    EXPECT_TRUE(finished);
    EXPECT_TRUE(okSeen);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
    EXPECT_GT(out.size(), 500);
    // The text can be extracted, so the page was printed as text and not as a picture.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Asiento de diferencias ñandú")));
}

TEST_F(Browser, PageSetUpChangesWhatPrintAndPreviewUse)
{
    const QString page = pageFolder() + QStringLiteral("/apaisado.htm");
    writePage(page, QStringLiteral("<HTML><BODY>hoja apaisada</BODY></HTML>"));
    ASSERT_TRUE(load(page));
    const QString pdf = testdb::scratchDir() + QStringLiteral("/apaisado.pdf");
    dialogs::PrintDialogs dialogs = dialogs::PrintDialogs::toPdf(pdf);
    int setUps = 0;
    // Stands in for the page set-up dialog: it changes the printer it is given and returns true as
    // if the user had accepted.
    dialogs.pageSetup = [&](QPrinter& printer, QWidget*) {
        ++setUps;
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    browser.setPrintDialogs(dialogs);

    browser.ExecWB(WebBrowser::OLECMDID_PAGESETUP);
    EXPECT_EQ(setUps, 1);
    // The change has to stay on the browser's own printer, because the later commands get no page
    // set-up of their own.
    EXPECT_EQ(browser.printer().pageLayout().orientation(), QPageLayout::Landscape);

    // The preview renders on the same printer, synchronously.
    QFile::remove(pdf);
    browser.ExecWB(WebBrowser::OLECMDID_PRINTPREVIEW);
    // The preview is finished when ExecWB returns, so the PDF can be checked without waiting.
    EXPECT_FALSE(browser.isPrinting());
    ASSERT_TRUE(QFile::exists(pdf));
    // The preview prints page images on the printer that page set-up changed.
    EXPECT_TRUE(isLandscapeA4(pdfInfo(pdf)))
        << pdfInfo(pdf).toStdString();

    // Printing to a PDF file keeps the text, on the same page set-up.
    const QString printed = testdb::scratchDir() + QStringLiteral("/apaisado-impreso.pdf");
    // Only the output file changes. No page set-up command is sent again, so the landscape A4
    // expected below must come from the printer set up before.
    browser.setPrintDialogs([&] {
        // The local variable dialogs does not get in the way here: a name before "::" is looked up
        // among namespaces and types only.
        dialogs::PrintDialogs d = dialogs::PrintDialogs::toPdf(printed);
        d.pageSetup = dialogs.pageSetup;
        return d;
    }());
    browser.ExecWB(WebBrowser::OLECMDID_PRINT, 0, 0, 0);
    ASSERT_TRUE(browser.waitForPrint());
    EXPECT_TRUE(isLandscapeA4(pdfInfo(printed)))
        << pdfInfo(printed).toStdString();
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("hoja apaisada")));
}

TEST_F(Browser, ScriptedRunsCancelTheStandardDialogsInsteadOfWaiting)
{
    // Message boxes are scripted in tests, so the standard dialogs answer Cancel.
    const QString page = pageFolder() + QStringLiteral("/cancelar.htm");
    writePage(page, QStringLiteral("<HTML><BODY>x</BODY></HTML>"));
    ASSERT_TRUE(load(page));
    browser.setPrintDialogs(dialogs::PrintDialogs::standard());
    browser.ExecWB(WebBrowser::OLECMDID_PRINT, 0, 0, 0);
    // Checked with no wait: a cancelled dialog must leave no print job started.
    EXPECT_FALSE(browser.isPrinting());
    browser.ExecWB(WebBrowser::OLECMDID_PRINTPREVIEW);
    browser.ExecWB(WebBrowser::OLECMDID_PAGESETUP);
    browser.ExecWB(42);   // unknown commands do nothing
    EXPECT_FALSE(browser.isPrinting());
}

TEST_F(Browser, CtrlFOpensTheFindBarThatCountsAndStepsThroughMatches)
{
    const QString page = pageFolder() + QStringLiteral("/buscar.htm");
    writePage(page, QStringLiteral("<HTML><BODY><P>manzana</P><P>pera</P><P>Manzana</P><P>manzanas</P></BODY></HTML>"));
    ASSERT_TRUE(load(page));
    browser.setFullScreen(true);   // accepted, no effect on the page
    browser.setTheaterMode(false);

    browser.setFocus();
    // Focus reaches the page's inner widget through the event loop, and Ctrl+F has to be typed
    // there to follow the path of a real user.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.view()->focusProxy()->hasFocus(); }, 5000));
    QTest::keyClick(browser.view()->focusProxy(), Qt::Key_F, Qt::ControlModifier);
    browser::FindBar* bar = browser.findBar();
    ASSERT_TRUE(bar->isVisible());
    // Found by its object name, so renaming the field in FindBar breaks this test.
    auto* edit = bar->findChild<QWidget*>(QStringLiteral("txtBuscar"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());

    QTest::keyClicks(edit, QStringLiteral("manzana"));
    // Three matches show that the search ignores case and finds parts of words: "manzana",
    // "Manzana" and the start of "manzanas".
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->matches() == 3; }, 10000));
    EXPECT_EQ(bar->activeMatch(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeMatch() == 2; }, 10000));
    // Shift+Enter steps backwards, from match 2 to match 1.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeMatch() == 1; }, 10000));

    // Typed after the existing text, so the search is now for "manzanazzz", which the page does
    // not have.
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->matches() == 0; }, 10000));

    // Esc closes the bar and is not taken by the window's own Esc; in the page it reaches the window.
    int windowEscapes = 0;
    // Plays the window's own Esc shortcut. It sits on the browser, a parent of the bar, so it
    // would also fire if the bar let the key pass.
    QShortcut escape(QKeySequence(Qt::Key_Escape), &browser);
    QObject::connect(&escape, &QShortcut::activated, &browser, [&] { ++windowEscapes; });
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->matches(), 0);
    EXPECT_EQ(windowEscapes, 0);
    // Closing the bar has to give focus back to the page; the second Esc is sent there and must
    // reach the shortcut once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.view()->focusProxy()->hasFocus(); }, 5000));
    QTest::keyClick(browser.view()->focusProxy(), Qt::Key_Escape);
    EXPECT_EQ(windowEscapes, 1);
}

} // namespace
