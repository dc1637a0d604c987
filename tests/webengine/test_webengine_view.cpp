/*
 * Tests the web views made by the factory against real pages on loopback. Before each test, init()
 * shows a fresh window; each test adds named views to it and loads pages from PageServer, local
 * files or small TCP servers. The tests then check navigation hooks, errors, context menus,
 * dialogs, clipboard, storage and renderer limits. A LoopbackOnly interceptor on the shared
 * profile records any outside address, and the run fails at the end if one was tried. The same
 * binary also serves as a one-page child process, which main picks from its arguments.
 */
#include "PageServer.h"
#include "WebTestKit.h"

#include "platform/webengine/RendererMemoryGuard.h"
#include "platform/webengine/WebEngineViewFactory.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <signal.h>
#include <unistd.h>

using WebTestKit::evaluate;
using WebTestKit::navigateAndWait;
using WebTestKit::pageOf;

namespace {
// %1 is filled with closedPort(), so the load is refused when it connects.
const QString UnusedPortUrl = QStringLiteral("http://127.0.0.1:%1/missing.htm");

QByteArray pageWithLink(const QString &href, const QString &extra = QString())
{
    // The link is a fixed box at 20,20, 200 wide and 40 high, so a point such as (60, 35) lands on
    // it. The href is HTML-escaped, while extra is inserted as given.
    return QStringLiteral("<html><body style='margin:0'>"
                          "<a id='link' href='%1' style='position:absolute;left:20px;top:20px;"
                          "width:200px;height:40px;display:block'>link</a>%2</body></html>")
        .arg(href.toHtmlEscaped(), extra)
        .toUtf8();
}

QByteArray pageWithFrame(const QString &frameSrc)
{
    // frameSrc is resolved against the outer page, so a bare name loads the frame from the same
    // folder or the same server.
    return QStringLiteral("<html><body><iframe id='frame' src='%1'></iframe></body></html>").arg(frameSrc).toUtf8();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // True only when the whole content was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A port with nobody listening on it.
quint16 closedPort()
{
    // The port is one the system picked, and it is closed again when probe goes out of scope, so
    // the caller gets a port with nobody listening on it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
}

class TestWebEngineView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void privateLinkArrivesAsWritten_data();
    void privateLinkArrivesAsWritten();
    void scriptNavigationToPrivateFormIsStopped_data();
    void scriptNavigationToPrivateFormIsStopped();
    void navigationFromHandlerPassesTargetHandler();
    void navigationErrorNamesFailingUrl_data();
    void navigationErrorNamesFailingUrl();
    void contextMenuReportsLinkUnderPointer_data();
    void contextMenuReportsLinkUnderPointer();
    void contextMenuInSubFrameReachesView();
    void silentModeShowsNoDialog_data();
    void silentModeShowsNoDialog();
    void alertShowsDialogWhenNotSilent();
    void localPageUsesItsFolderAndUtf8();
    void historyReloadCopyPaste();
    void newWindowOpensInTheView();
    void mediaPlaysWithoutAClick();
    void viewNameIsVisibleToPages();
    void addressReachesTheServerAsWritten_data();
    void addressReachesTheServerAsWritten();
    void cookiesAndStorageOutliveTheProgram();
    void rootRunSwitchesSandboxOff();
    void pageGrowingWithoutEndIsStopped_data();
    void pageGrowingWithoutEndIsStopped();

private:
    // Creates a named view inside the current test's window; call it only between init() and
    // cleanup().
    WebView *makeView(const QString &name);

    // Created in initTestCase, after QApplication exists; its profile is the interceptor's parent.
    std::unique_ptr<WebEngineViewFactory> m_factory;
    // Parented to the factory's profile, so Qt deletes it with that profile; the fixture never
    // deletes it itself.
    LoopbackOnly *m_loopbackOnly = nullptr;
    // One server for the whole run: pages set by one test stay visible to later ones, and
    // requests() keeps accumulating across tests.
    PageServer m_server;
    QTemporaryDir m_files;
    // Recreated by init() and deleted by cleanup() for every test; the view widgets added to its
    // layout go with it.
    QWidget *m_window = nullptr;
};

void TestWebEngineView::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_factory = std::make_unique<WebEngineViewFactory>();
    m_loopbackOnly = new LoopbackOnly(m_factory->profile());
    // From here on, every request from any view of this profile passes through the interceptor.
    m_factory->profile()->setUrlRequestInterceptor(m_loopbackOnly);
}

void TestWebEngineView::cleanupTestCase()
{
    // Checked once, at the end of the run: a request to any non-loopback web address during any
    // test fails the suite and lists the addresses.
    QVERIFY2(m_loopbackOnly->refused.isEmpty(),
             qPrintable(QStringList(m_loopbackOnly->refused.values()).join(' ')));
}

void TestWebEngineView::init()
{
    m_window = new QWidget;
    m_window->resize(800, 600);
    m_window->setLayout(new QHBoxLayout);
    // Tests move and click the pointer over the views, which needs a window that is shown and
    // exposed.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestWebEngineView::cleanup()
{
    // Deleting the window also deletes each view widget that was put in its layout, so the next
    // init() starts empty.
    delete m_window;
    m_window = nullptr;
}

WebView *TestWebEngineView::makeView(const QString &name)
{
    WebView *view = m_factory->createWebView(name, m_window);
    // Putting the widget in the layout gives it the window's size and shows it with the window.
    m_window->layout()->addWidget(view->widget());
    return view;
}

void TestWebEngineView::privateLinkArrivesAsWritten_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("href");

    // A private link in the escape form, with %u escapes and &&& separators, which must reach the
    // handler exactly as written.
    const QString razeri = QStringLiteral("razeri://qvod&&&http%3A//127.0.0.1/a.mp4&&&%u5927%u5B66&&&%u7B2C1%u96C6"
                                          "&&&123&&&2&&&5/");
    const QString ozlavod = QStringLiteral("ozlavod://123-x-y-%u5927/");
    // Both link forms are tried from each of four origins, giving eight rows before the single
    // cases below.
    for (const char *origin : {"http page", "local file", "http sub-frame", "local sub-frame"}) {
        QTest::addRow("%s: razeri", origin) << origin << razeri;
        QTest::addRow("%s: ozlavod", origin) << origin << ozlavod;
    }
    QTest::newRow("http page: open") << "http page" << "open://12/";
    QTest::newRow("local file: delk") << "local file" << "delk://3/";
    QTest::newRow("http page: upper case") << "http page" << "RAZERI://Qvod&&&A&&&B/";
    QTest::newRow("http page: inside a query")
        << "http page" << QStringLiteral("http://127.0.0.1/go?to=razeri://web&&&x%u5927/");
}

void TestWebEngineView::privateLinkArrivesAsWritten()
{
    QFETCH(QString, origin);
    QFETCH(QString, href);
    WebView *view = makeView("Web1");
    QStringList seen;
    // Returning true means the handler took the address, and the test then expects the view to
    // stay on its page.
    view->setBeforeNavigate([&](const QString &url) {
        seen << url;
        return url.contains("razeri://", Qt::CaseInsensitive) || url.contains("ozlavod://")
            || url.startsWith("open://") || url.startsWith("delk://");
    });
    QSignalSpy errors(view, &WebView::navigateError);

    // Files are named after the origin part of the data tag, e.g. 'http page: razeri' gives
    // http-page-link.htm and http-page-frame.htm.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(':', 0, 0).replace(' ', '-');
    const QString linkPage = tag + "-link.htm";
    const QString framePage = tag + "-frame.htm";
    const bool local = origin.startsWith("local");
    const bool inFrame = origin.endsWith("sub-frame");
    if (local) {
        // Local pages go into the temporary folder; the frame page names the link page by its bare
        // name, which resolves in the same folder.
        QVERIFY(writeFile(m_files.filePath(linkPage), pageWithLink(href)));
        QVERIFY(writeFile(m_files.filePath(framePage), pageWithFrame(linkPage)));
    } else {
        m_server.setPage(linkPage, pageWithLink(href));
        m_server.setPage(framePage, pageWithFrame(linkPage));
    }
    const QString shown = inFrame ? framePage : linkPage;
    // Local addresses are plain file paths, and currentUrl() is expected to give the same path
    // back.
    const QString address = local ? m_files.filePath(shown) : m_server.url(shown);
    QVERIFY(navigateAndWait(view, address));

    const QString document = inFrame ? "document.getElementById('frame').contentDocument" : "document";
    // The frame loads after the outer page, so the test polls for the link instead of assuming it
    // is there.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, document + ".getElementById('link') !== null").toBool(), 20000);
    // seen already holds the calls from the page load; only the calls made after this point are
    // compared.
    const int before = seen.size();
    evaluate(view, document + ".getElementById('link').click()");

    // Exactly one call, carrying the href as written: it must not be re-encoded, and there must be
    // no second call.
    QTRY_COMPARE_WITH_TIMEOUT(seen.mid(before), QStringList{href}, 20000);
    // The pause followed by a second check catches a late duplicate call for the same click.
    QTest::qWait(200);
    QCOMPARE(seen.mid(before), QStringList{href});
    // Because the handler took the link, the view still shows the page it had loaded.
    QCOMPARE(view->currentUrl(), address);
    QCOMPARE(errors.count(), 0);
}

void TestWebEngineView::scriptNavigationToPrivateFormIsStopped_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open") << "location.href = 'open://7/'" << "open://7/";
    QTest::newRow("razeri") << "location.assign('razeri://qvod&&&a%u5927&&&b/')" << "razeri://qvod&&&a%u5927&&&b/";
    QTest::newRow("upper-case scheme") << "location.href = 'OZLAVOD://1-x-y-%u5927/'" << "ozlavod://1-x-y-%u5927/";
}

void TestWebEngineView::scriptNavigationToPrivateFormIsStopped()
{
    // A page script that sends its window to a private link: the address as the page's URL
    // parser keeps it (only the scheme's case may change); the page stays, with no error.
    QFETCH(QString, script);
    QFETCH(QString, expected);
    WebView *view = makeView("Web1");
    QStringList seen;
    // Always false: the test expects the view itself to stop private forms that come from script.
    view->setBeforeNavigate([&](const QString &url) {
        seen << url;
        return false;
    });
    QSignalSpy errors(view, &WebView::navigateError);
    m_server.setPage("scripted.htm", "<html><body>scripted</body></html>");
    QVERIFY(navigateAndWait(view, m_server.url("scripted.htm")));

    evaluate(view, script);
    // Two calls: the initial load of scripted.htm, then the scripted navigation.
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 20000);
    QCOMPARE(seen.last(), expected);
    // The pause shows that no retry of the same address follows.
    QTest::qWait(300);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(view->currentUrl(), m_server.url("scripted.htm"));
    QCOMPARE(errors.count(), 0);
}

void TestWebEngineView::navigationFromHandlerPassesTargetHandler()
{
    // Two views: Web1 forwards private links to Web5, and it re-navigates book links with an added
    // user parameter.
    WebView *portal = makeView("Web1");
    WebView *side = makeView("Web5");
    QStringList portalSeen, sideSeen;
    portal->setBeforeNavigate([&](const QString &url) {
        portalSeen << url;
        if (url.contains("razeri://")) { // forwarded to the other view
            // Navigates another view from inside this view's handler; side's own handler must
            // still see the address.
            side->navigate(url);
            return true;
        }
        if (url.contains("book.htm?key=") && !url.contains("user")) { // re-navigated with more
            // Navigates the same view from inside its own handler: the new address contains
            // 'user', so on this second pass the handler lets it through.
            portal->navigate(url + "&user=7");
            return true;
        }
        return false;
    });
    side->setBeforeNavigate([&](const QString &url) {
        sideSeen << url;
        return url.contains("razeri://");
    });
    const QString razeri = QStringLiteral("razeri://web&&&x%u5927&&&t/");
    m_server.setPage("start.htm", pageWithLink(razeri, "<a id='book' href='book.htm?key=%u5927'>book</a>"));
    m_server.setPage("book.htm", "<html><body>book</body></html>");
    QVERIFY(navigateAndWait(portal, m_server.url("start.htm")));

    evaluate(portal, "document.getElementById('link').click()");
    QTRY_COMPARE_WITH_TIMEOUT(sideSeen, QStringList{razeri}, 20000);

    // The spy is made before the click so that the load of the re-navigated address is caught.
    QSignalSpy loaded(pageOf(portal), &QWebEnginePage::loadFinished);
    evaluate(portal, "document.getElementById('book').click()");
    QVERIFY(loaded.wait(20000));
    QVERIFY2(portal->currentUrl().contains("key=") && portal->currentUrl().endsWith("&user=7"),
             qPrintable(portal->currentUrl()));
    // In order: start.htm, the razeri link, book.htm?key=..., then the same address with &user=7.
    QCOMPARE(portalSeen.size(), 4); // start page, private link, clicked book link, its re-navigation
    QCOMPARE(portalSeen.last(), portalSeen.at(2) + "&user=7");
    // The server's last request is the amended address, with the key kept as it was written.
    QVERIFY(m_server.requests().last().startsWith("/book.htm?key="));
    QVERIFY(m_server.requests().last().endsWith("&user=7"));
}

void TestWebEngineView::navigationErrorNamesFailingUrl_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("failing");
    // For 'failing' rows navigateError must name the target; the other rows must stay on the start
    // page with no error.
    QTest::newRow("refused connection") << "navigate" << true;
    QTest::newRow("refused connection, clicked link") << "click" << true;
    QTest::newRow("cancelled by the handler") << "cancel" << false;
    QTest::newRow("left for another page while loading") << "supersede" << false;
    QTest::newRow("page not found") << "missing" << true;
    QTest::newRow("private link that no handler took") << "private" << false;
}

void TestWebEngineView::navigationErrorNamesFailingUrl()
{
    QFETCH(QString, how);
    QFETCH(bool, failing);
    WebView *view = makeView("Web1");
    // Used by 'supersede': the load hangs there until a second navigation replaces it.
    QTcpServer silent; // takes connections and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // The refused rows use a closed port, 'missing' gets a 404 from PageServer, and 'private' uses
    // a scheme that no handler takes.
    const QString target = how == "supersede" ? QStringLiteral("http://127.0.0.1:%1/slow.htm").arg(silent.serverPort())
        : how == "missing"                    ? m_server.url("missing.htm")
        : how == "private"                    ? QStringLiteral("razeri://qvod&&&a/")
                                              : UnusedPortUrl.arg(closedPort());
    // Only the 'cancel' row's handler takes an address, and only the target.
    view->setBeforeNavigate([&](const QString &url) { return how == "cancel" && url == target; });
    m_server.setPage("error-start.htm", pageWithLink(target));
    QVERIFY(navigateAndWait(view, m_server.url("error-start.htm")));
    // The spies are made after the start page has loaded, so its signals are not counted.
    QSignalSpy errors(view, &WebView::navigateError);
    QSignalSpy completed(view, &WebView::downloadComplete);

    if (how == "navigate" || how == "missing" || how == "private") {
        view->navigate(target);
    } else if (how == "supersede") {
        view->navigate(target);
        // Waiting for the connection makes sure the slow load is under way before it is
        // superseded.
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 20000);
        QVERIFY(navigateAndWait(view, m_server.url("error-start.htm")));
    }
    else {
        // The 'click' and 'cancel' rows follow the link on the start page instead of calling
        // navigate().
        evaluate(view, "document.getElementById('link').click()");
    }

    if (failing) {
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 20000);
        // The error names the address that was asked for, as written.
        QCOMPARE(errors.first().first().toString(), target);
        // A failed load must still end with downloadComplete.
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 20000);
    } else {
        // No signal marks the absence of an error, so half a second is given for one to appear.
        QTest::qWait(500);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(view->currentUrl(), m_server.url("error-start.htm"));
    }
}

void TestWebEngineView::contextMenuReportsLinkUnderPointer_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QString>("href");
    // (60, 35) falls inside the link box set by pageWithLink; (400, 300) falls on the empty page,
    // so no link is reported.
    QTest::newRow("on a history link") << QPoint(60, 35) << "open://5/";
    QTest::newRow("on the empty page") << QPoint(400, 300) << "";
}

void TestWebEngineView::contextMenuReportsLinkUnderPointer()
{
    QFETCH(QPoint, where);
    QFETCH(QString, href);
    WebView *view = makeView("Web3");
    m_server.setPage("menu.htm", pageWithLink("open://5/"));
    QVERIFY(navigateAndWait(view, m_server.url("menu.htm")));
    QSignalSpy menus(view, &WebView::contextMenuRequested);

    QWidget *input = view->widget()->focusProxy();
    QVERIFY(input);
    // Without this, the right click could reach the page before it takes pointer input.
    QVERIFY(WebTestKit::waitForPointer(view, where));
    QTest::mousePress(input, Qt::RightButton, {}, where);
    // Released 50 ms after the press, like a real click.
    QTest::mouseRelease(input, Qt::RightButton, {}, where, 50);

    QTRY_COMPARE_WITH_TIMEOUT(menus.count(), 1, 20000);
    QCOMPARE(menus.first().at(0).toString(), href);
    const QPoint reported = menus.first().at(1).toPoint();
    // The reported point is in global coordinates; up to 4 pixels of difference is accepted.
    QVERIFY2((reported - input->mapToGlobal(where)).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(reported.x()).arg(reported.y())));
    QTest::qWait(200);
    QCOMPARE(menus.count(), 1);
    // The view reports the request instead of showing a menu itself, so no QMenu may be visible.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QMenu *>(top) && top->isVisible()));
}

void TestWebEngineView::contextMenuInSubFrameReachesView()
{
    // The page's own menu event in a frame (as a right click there raises it).
    WebView *view = makeView("Web5");
    m_server.setPage("menu.htm", pageWithLink("open://5/"));
    m_server.setPage("menu-frame.htm", pageWithFrame("menu.htm"));
    QVERIFY(navigateAndWait(view, m_server.url("menu-frame.htm")));
    QSignalSpy menus(view, &WebView::contextMenuRequested);

    // A synthetic event in the frame's document; its screenX and screenY must come through
    // unchanged as the reported point.
    QCOMPARE(evaluate(view, "document.getElementById('frame').contentDocument.getElementById('link').dispatchEvent("
                            "new MouseEvent('contextmenu', {bubbles: true, cancelable: true, screenX: 321, screenY: 54}))")
                 .toBool(),
             false); // cancelled: the engine's menu stays away
    QTRY_COMPARE_WITH_TIMEOUT(menus.count(), 1, 20000);
    QCOMPARE(menus.first().at(0).toString(), QStringLiteral("open://5/"));
    QCOMPARE(menus.first().at(1).toPoint(), QPoint(321, 54));
}

void TestWebEngineView::silentModeShowsNoDialog_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");
    // The rows expect silent mode to answer each dialog as if it were dismissed: alert returns,
    // confirm gives false and prompt gives null.
    QTest::newRow("alert") << "alert('hello'); 'after alert'" << "after alert";
    QTest::newRow("confirm") << "String(confirm('sure?'))" << "false";
    QTest::newRow("prompt") << "String(prompt('name?', 'x'))" << "null";
}

void TestWebEngineView::silentModeShowsNoDialog()
{
    QFETCH(QString, script);
    QFETCH(QString, result);
    WebView *view = makeView("Web1");
    view->setSilent(true);
    m_server.setPage("dialogs.htm", "<html><body>dialogs</body></html>");
    QVERIFY(navigateAndWait(view, m_server.url("dialogs.htm")));

    bool dialogSeen = false;
    QTimer watcher;
    // Checks for a modal widget every 20 ms; closing any it finds keeps the script from waiting on
    // it until evaluate() times out.
    connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogSeen = true;
            modal->close();
        }
    });
    watcher.start(20);
    QCOMPARE(evaluate(view, script).toString(), result);
    QVERIFY(!dialogSeen);
}

void TestWebEngineView::alertShowsDialogWhenNotSilent()
{
    WebView *view = makeView("Web1");
    view->setSilent(false);
    m_server.setPage("dialogs.htm", "<html><body>dialogs</body></html>");
    QVERIFY(navigateAndWait(view, m_server.url("dialogs.htm")));

    QString dialogText;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        // Only a QMessageBox counts here, and its text must carry the alert's message.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            dialogText = box->text();
            box->close();
        }
    });
    watcher.start(20);
    QCOMPARE(evaluate(view, "alert('hello'); 'after alert'").toString(), QStringLiteral("after alert"));
    QVERIFY(dialogText.contains("hello"));
}

void TestWebEngineView::localPageUsesItsFolderAndUtf8()
{
    WebView *view = makeView("Web3");
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    // The file holds PNG data under a .gif name; the test expects it to load anyway, with
    // naturalWidth 4.
    QVERIFY(dot.save(m_files.filePath("i.gif"), "PNG"));
    // The file is UTF-8 with no charset declared, so the title matches only if the view reads
    // local files as UTF-8.
    QVERIFY(writeFile(m_files.filePath("c.htm"),
                      QStringLiteral("<html><body><img id='icon' src='i.gif'><p id='title'>大学</p></body></html>")
                          .toUtf8()));
    QSignalSpy begun(view, &WebView::downloadBegin);
    QSignalSpy completed(view, &WebView::downloadComplete);
    QVERIFY(navigateAndWait(view, m_files.filePath("c.htm")));
    // Exactly one downloadBegin: the page counts, and its image adds none.
    QCOMPARE(begun.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
    QCOMPARE(view->currentUrl(), m_files.filePath("c.htm"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, "document.getElementById('icon').naturalWidth").toInt(), 4, 20000);
    QCOMPARE(evaluate(view, "document.getElementById('title').textContent").toString(), QStringLiteral("大学"));
}

void TestWebEngineView::historyReloadCopyPaste()
{
    WebView *view = makeView("Web1");
    view->goBack(); // no history yet: nothing happens
    m_server.setPage("one.htm", "<html><body><p id='text'>copied words</p><input id='field'></body></html>");
    m_server.setPage("two.htm", "<html><body>two</body></html>");
    QVERIFY(navigateAndWait(view, m_server.url("one.htm")));
    QVERIFY(navigateAndWait(view, m_server.url("two.htm")));

    // Each step is over once its page has loaded, so the next starts from where it led.
    const auto step = [&](const std::function<void()> &move, const QString &expected) {
        // Besides the load signal, the step also waits for currentUrl() to reach the expected
        // address before the next step starts.
        QSignalSpy loaded(pageOf(view), &QWebEnginePage::loadFinished);
        move();
        return loaded.wait(20000) && QTest::qWaitFor([&] { return view->currentUrl() == expected; }, 20000);
    };
    QVERIFY(step([&] { view->goBack(); }, m_server.url("one.htm")));
    QVERIFY(step([&] { view->goForward(); }, m_server.url("two.htm")));
    QVERIFY(step([&] { view->goBack(); }, m_server.url("one.htm")));

    // Counts the earlier requests for /one.htm; the refresh must add one more, so it must go back
    // to the server.
    const int requestsBefore = m_server.requests().count("/one.htm");
    QVERIFY(step([&] { view->refresh(); }, m_server.url("one.htm")));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().count("/one.htm"), requestsBefore + 1, 20000);
    // The reloaded document must be in place before the test selects text in it.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, "document.getElementById('text') !== null").toBool(), 20000);

    QApplication::clipboard()->clear();
    m_window->activateWindow(); // the engine copies only from a focused page
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Focus goes to the view widget as well, since copy() acts on the page's selection.
    view->widget()->setFocus();
    QCOMPARE(evaluate(view, "getSelection().selectAllChildren(document.getElementById('text'));"
                            "getSelection().toString()").toString(), QStringLiteral("copied words"));
    view->copy();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), QStringLiteral("copied words"), 20000);

    // Mixed ASCII and non-ASCII text checks that paste keeps every character.
    QApplication::clipboard()->setText(QStringLiteral("pasted 文字"));
    evaluate(view, "document.getElementById('field').focus()");
    view->paste();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, "document.getElementById('field').value").toString(), QStringLiteral("pasted 文字"), 20000);
}

void TestWebEngineView::newWindowOpensInTheView()
{
    WebView *view = makeView("Web1");
    QStringList seen;
    view->setBeforeNavigate([&](const QString &url) {
        seen << url;
        return false;
    });
    // The same link with target='_blank': the page asks for a new window, and the opened page must
    // load in this view.
    m_server.setPage("opener.htm", pageWithLink("opened.htm?from=%u5927", "").replace("<a ", "<a target='_blank' "));
    m_server.setPage("opened.htm", "<html><body>opened</body></html>");
    QVERIFY(navigateAndWait(view, m_server.url("opener.htm")));
    QSignalSpy loaded(pageOf(view), &QWebEnginePage::loadFinished);
    evaluate(view, "document.getElementById('link').click()");
    QVERIFY(loaded.wait(20000));
    QVERIFY2(view->currentUrl().startsWith(m_server.url("opened.htm?from=")), qPrintable(view->currentUrl()));
    // Two handler calls: opener.htm, then the opened address, which is also the current URL.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last(), view->currentUrl());
}

void TestWebEngineView::mediaPlaysWithoutAClick()
{
    // A tenth of a second of silence as 8 kHz 8-bit mono WAV.
    const QByteArray samples(800, char(0x80));
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // 36 = 4 for "WAVE", 8 for the fmt chunk header, 16 for the fmt data and 8 for the data chunk
    // header.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    // fmt fields: 16-byte chunk, PCM (1), one channel, 8000 Hz, 8000 bytes per second, block align
    // 1, 8 bits per sample; 800 samples at 8000 Hz last 0.1 s.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    QVERIFY(writeFile(m_files.filePath("silence.wav"), wav));
    QVERIFY(writeFile(m_files.filePath("play.htm"), "<html><body>play</body></html>"));

    WebView *view = makeView("Web2");
    QVERIFY(navigateAndWait(view, m_files.filePath("play.htm")));
    // play() settles as 'playing' only if playback is allowed without a user gesture; otherwise
    // the rejection's error name is kept.
    evaluate(view, "window.playResult = '';"
                   "new Audio('silence.wav').play().then(function () { playResult = 'playing'; },"
                   "                                     function (e) { playResult = e.name; })");
    // Empty until the promise settles, either way.
    QTRY_VERIFY_WITH_TIMEOUT(!evaluate(view, "playResult").toString().isEmpty(), 20000);
    QCOMPARE(evaluate(view, "playResult").toString(), QStringLiteral("playing"));
}

void TestWebEngineView::viewNameIsVisibleToPages()
{
    WebView *portal = makeView("Web1");
    WebView *side = makeView("Web5");
    m_server.setPage("named.htm", "<html><body>named</body></html>");
    QVERIFY(navigateAndWait(portal, m_server.url("named.htm")));
    QVERIFY(navigateAndWait(side, m_server.url("named.htm")));
    // Each view exposes its own name; the last check shows that a page's assignment does not
    // change it.
    QCOMPARE(evaluate(portal, "window.zorbidudView").toString(), QStringLiteral("Web1"));
    QCOMPARE(evaluate(side, "window.zorbidudView").toString(), QStringLiteral("Web5"));
    QCOMPARE(evaluate(side, "window.zorbidudView = 'Web1'; window.zorbidudView").toString(), QStringLiteral("Web5"));
}

namespace {
// A web server that records each request's target exactly as it came over the wire.
class RawTargetServer : public QTcpServer
{
public:
    RawTargetServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // peek leaves the data buffered until the whole header block has arrived, and
                    // a later readyRead tries again; only the first 8192 bytes are looked at.
                    const QByteArray head = socket->peek(8192);
                    if (!head.contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    // The target is the second token of the request line, e.g. 'GET /pp.htm?x
                    // HTTP/1.1' gives '/pp.htm?x', kept without any URL decoding.
                    const QString target = QString::fromLatin1(head.left(head.indexOf("\r\n")).split(' ').value(1));
                    targets << target;
                    const QByteArray body = pages.value(target, "<p>shown</p>");
                    // Content-Length plus Connection: close, then a disconnect, so every request
                    // uses its own connection.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    // Request targets in the order they arrived, raw as they were sent.
    QStringList targets;
    QHash<QString, QByteArray> pages;  // by target; others get a small page
};
}

void TestWebEngineView::addressReachesTheServerAsWritten_data()
{
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("target");
    // Escape forms in the query that must reach the server unchanged.
    const QString playPage = "/pp.htm?102-1-1-%u6C5F%u6E56-11";
    const QString webPlayer = "/ozla.htm?html5|http%3A//127.0.0.1%3A8431/media/a.mp4|%u7B2C02%u96C6|%u6C5F%u6E56";
    // Each target is tried after each of six starting states of the view, 'fresh' being none at
    // all.
    for (const char *before : {"portal", "local", "fresh", "blank", "error", "stopping"}) {
        QTest::addRow("%s: play page", before) << before << playPage;
        QTest::addRow("%s: web player", before) << before << webPlayer;
    }
    QTest::newRow("portal: plain page") << "portal" << "/list/tvlist.html";
}

void TestWebEngineView::addressReachesTheServerAsWritten()
{
    // The escape form's "%u6C5F", an escaped ":" ("%3A") and "|" are sent as written (not as
    // "%25u6C5F", "%253A", "%7C"), whatever the view showed before; the handler sees the
    // address once, and the view reports one page begun and completed.
    QFETCH(QString, shownBefore);
    QFETCH(QString, target);
    RawTargetServer server;
    WebView *view = makeView("Web5");
    QStringList seen;
    view->setBeforeNavigate([&](const QString &url) {
        seen << url;
        return false;
    });
    // Sets up what the view showed before the checked navigation; 'fresh' loads nothing.
    if (shownBefore == "portal") {
        QVERIFY(navigateAndWait(view, server.base() + "/first.htm"));
    } else if (shownBefore == "stopping") {
        // A page that stops every navigation it sees: the view opens the address all the same.
        server.pages.insert("/stopping.htm", "<html><body><script>navigation.addEventListener('navigate',"
                                             " function (e) { if (e.cancelable) e.preventDefault(); });"
                                             "</script>stays</body></html>");
        QVERIFY(navigateAndWait(view, server.base() + "/stopping.htm"));
    } else if (shownBefore == "local") {
        QFile page(m_files.filePath("first.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<p>local</p>");
        page.close();
        QVERIFY(navigateAndWait(view, page.fileName()));
    } else if (shownBefore == "blank") {
        QVERIFY(navigateAndWait(view, "about:blank"));
    } else if (shownBefore == "error") {
        // This load is meant to fail, leaving the view on an error page.
        QVERIFY(!navigateAndWait(view, QStringLiteral("http://127.0.0.1:%1/gone.htm").arg(closedPort())));
    }
    const QString address = server.base() + target;
    // Calls from the setup belong to earlier navigations, not to the one being checked.
    seen.clear();
    QSignalSpy begun(view, &WebView::downloadBegin);
    QSignalSpy completed(view, &WebView::downloadComplete);
    view->navigate(address);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
    // Filtering on the path leaves out requests for the setup pages; exactly one request must
    // remain, matching the target byte for byte.
    QCOMPARE(server.targets.filter(target.section('?', 0, 0)), QStringList{target});
    QCOMPARE(seen, QStringList{address});
    // currentUrl() gives the address back as it was given.
    QCOMPARE(view->currentUrl(), address);
    // The default body from RawTargetServer is shown, so the page itself loaded and not an error
    // page.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, "document.body.innerText").toString().contains("shown"), 20000);
    // Checked after the page content appears, so a late extra begin or complete signal would show
    // here.
    QCOMPARE(begun.count(), 1);
    QCOMPARE(completed.count(), 1);

    // Back leaves the address for the page before it, as after any other navigation.
    if (shownBefore == "portal") {
        QSignalSpy loaded(pageOf(view), &QWebEnginePage::loadFinished);
        view->goBack();
        QVERIFY(loaded.wait(20000));
        QTRY_COMPARE_WITH_TIMEOUT(view->currentUrl(), server.base() + "/first.htm", 20000);
    }
}

namespace {
// main picks child mode when this is argv[1]; storage, address and script follow it.
const char PageRunFlag[] = "--page-run";

// Started as a separate process: prepares the engine as the program does, loads a page
// with the profile kept in `storage` (none when empty), runs a script in it and prints
// what the script returns.
int runInOnePage(int argc, char *argv[])
{
    // argv[2] to argv[4] exist because main enters here only when argc is 5.
    const QString storage = QString::fromLocal8Bit(argv[2]);
    const QString address = QString::fromLocal8Bit(argv[3]);
    const QString script = QString::fromLocal8Bit(argv[4]);
    // Called before QApplication exists, as main does for the test process.
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    WebEngineViewFactory factory(storage);
    std::unique_ptr<WebView> view(factory.createWebView("Web1", nullptr));
    // The script runs once the page reports it has loaded; its result goes to stdout, and then the
    // application quits with code 0.
    QObject::connect(view.get(), &WebView::downloadComplete, &app, [&] {
        WebTestKit::pageOf(view.get())->runJavaScript(script, [&](const QVariant &result) {
            std::puts(qPrintable(result.toString()));
            app.quit();
        });
    });
    view->navigate(address);
    // Exits with code 1 after 20 s if the load or the script never finishes, which runPageProcess
    // reports as failed.
    QTimer::singleShot(20000, &app, [&] { app.exit(1); });
    const int code = app.exec();
    view.reset();  // the views go before their profile
    return code;
}

// Runs runInOnePage() in a child process and returns what it printed, or "failed".
QString runPageProcess(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(), QStringList{PageRunFlag} + arguments);
    // The child may load from this process's page server: keep the event loop turning.
    if (!QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning; }, 30000) || run.exitCode() != 0)
        return QStringLiteral("failed");
    // Trimmed to drop the newline that puts adds.
    return QString::fromUtf8(run.readAllStandardOutput().trimmed());
}
}

void TestWebEngineView::cookiesAndStorageOutliveTheProgram()
{
    // What a site keeps (a login cookie, local storage) is there again at the next start.
    const QString storage = m_files.filePath("profile");
    m_server.setPage("remember.htm", "<html><body>remember</body></html>");
    // The script reads the cookie and the stored value before writing them, so its output shows
    // what an earlier run left: '|null' on the first run, 'login=me|kept' on the second.
    const QString script = "var seen = document.cookie + '|' + localStorage.getItem('k');"
                           "document.cookie = 'login=me; max-age=3600; path=/';"
                           "localStorage.setItem('k', 'kept'); seen";
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString page = m_server.url("remember.htm");
    QCOMPARE(runPageProcess({storage, page, script}, environment), QStringLiteral("|null"));
    QCOMPARE(runPageProcess({storage, page, script}, environment), QStringLiteral("login=me|kept"));
    // The profile went into the given folder.
    QVERIFY(QDir(storage).exists());

    // Without a storage folder nothing is kept.
    QCOMPARE(runPageProcess({QString(), page, script}, environment), QStringLiteral("|null"));
    // A second run without storage still sees nothing from the first.
    QCOMPARE(runPageProcess({QString(), page, script}, environment), QStringLiteral("|null"));
}

void TestWebEngineView::rootRunSwitchesSandboxOff()
{
    if (geteuid() != 0)
        QSKIP("only a run as root needs the sandbox off");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that the child turns the sandbox off by itself, not because of an inherited
    // variable.
    environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
    QProcess run;
    run.setProcessEnvironment(environment);
    // An empty storage argument and about:blank: only the start-up path matters here.
    run.start(QCoreApplication::applicationFilePath(), {PageRunFlag, QString(), "about:blank", "location.href"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.readAllStandardOutput().trimmed(), QByteArray("about:blank"));
    // The child must say on stderr that it switched the sandbox off.
    QVERIFY(run.readAllStandardError().contains("sandbox is switched off"));
}

// A page that grows without end, served on loopback: an endless document, or a script that
// keeps taking memory. Its renderer is stopped at the limit (300 MiB here) and the view
// reports the page as failed, so the portal's error panel shows; the view loads pages again.
void TestWebEngineView::pageGrowingWithoutEndIsStopped_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("endless document") << "document";
    QTest::newRow("script hoarding memory") << "script";
}

void TestWebEngineView::pageGrowingWithoutEndIsStopped()
{
    QFETCH(QString, how);
    qputenv("ZORBIDUD_RENDERER_LIMIT_MB", "300");
    // The scope guard unsets the limit on any exit from the test, a failed check included, so
    // later tests run without it.
    const auto unset = qScopeGuard([] { qunsetenv("ZORBIDUD_RENDERER_LIMIT_MB"); });
    QTcpServer endless;
    QVERIFY(endless.listen(QHostAddress::LocalHost));
    // Each connection is answered once, however many reads arrive; the 'answered' property on the
    // socket marks it.
    connect(&endless, &QTcpServer::newConnection, &endless, [&endless, how] {
        while (QTcpSocket *socket = endless.nextPendingConnection()) {
            // Parented to the server, so any socket still open is deleted when endless goes out of
            // scope.
            socket->setParent(&endless);
            connect(socket, &QTcpSocket::readyRead, socket, [socket, how] {
                socket->readAll();
                if (socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n<html><body>");
                // The script page is sent whole and the connection closed; after that only the
                // renderer grows, by up to 20 arrays every 20 ms until 320 are kept (320 × 2 MiB =
                // 640 MiB).
                if (how == "script") {
                    // 2 MiB an array, stopping at 640 MiB so that a renderer nobody stops does
                    // not take the machine.
                    socket->write("<script>var kept=[];setInterval(function(){for(var i=0;i<20&&kept.length<320;i++)"
                                  "kept.push(new Array(262144).fill(kept.length+i));},20);</script></body></html>");
                    socket->disconnectFromHost();
                    return;
                }
                // Endless for the page; 640 MiB at most, as above.
                auto *more = new QTimer(socket);
                // The timer is the socket's child, so it stops when the socket goes.
                connect(more, &QTimer::timeout, socket, [socket, sent = qint64(0)]() mutable {
                    static const QByteArray chunk = "<p>" + QByteArray(64 * 1024, 'x') + "</p>\n";
                    // Writes at most four 64 KiB chunks per tick, and only while fewer than four
                    // chunks are queued, never past 640 << 20 bytes, which is 640 MiB.
                    for (int i = 0; i < 4 && socket->bytesToWrite() < 4 * chunk.size() && sent < 640 << 20; ++i)
                        sent += socket->write(chunk);
                });
                // A tick every 2 ms keeps the document growing faster than the page can finish it.
                more->start(2);
            });
        }
    });

    WebView *view = makeView("Web1");
    QSignalSpy errors(view, &WebView::navigateError);
    const QString page = QStringLiteral("http://127.0.0.1:%1/home.htm").arg(endless.serverPort());
    view->navigate(page);
    auto *engineView = qobject_cast<QWebEngineView *>(view->widget());
    // The pid is known only once the page has a render process; it is kept for the check that the
    // process is gone.
    QTRY_VERIFY_WITH_TIMEOUT(engineView->page()->renderProcessPid() > 0, 20000);
    const qint64 renderer = engineView->page()->renderProcessPid();
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 30000);
    QCOMPARE(errors.first().first().toString(), page);
    // kill with signal 0 sends nothing and only tests the pid; -1 means no signal could be sent to
    // it.
    QCOMPARE(::kill(pid_t(renderer), 0), -1);   // that renderer is gone
    // Closing stops new connections to the endless server.
    endless.close();

    m_server.setPage("after.htm", "<html><body>again</body></html>");
    // The same view must load pages again afterwards, in a new renderer.
    QVERIFY(navigateAndWait(view, m_server.url("after.htm")));
    QCOMPARE(evaluate(view, "document.body.textContent").toString(), QString("again"));
    // The new renderer's resident memory is below the limit again.
    QVERIFY(RendererMemoryGuard::residentBytes(engineView->page()->renderProcessPid()) < 300 * 1024 * 1024);
}

int main(int argc, char *argv[])
{
    QTemporaryDir home; // the engine may write under the home folder: never the real one
    // Child processes started with systemEnvironment() inherit these as well.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // Child mode: exactly four arguments after the program name, the first being the flag.
    if (argc == 5 && qstrcmp(argv[1], PageRunFlag) == 0)
        return runInOnePage(argc, argv);
    // The engine is prepared before QApplication exists; the child does the same in runInOnePage.
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    TestWebEngineView test;
    // The whole argv goes to QTest, so test names and the usual options can be given on the
    // command line.
    return QTest::qExec(&test, argc, argv);
}

#include "test_webengine_view.moc"

