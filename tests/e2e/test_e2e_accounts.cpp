// The login window on the real client against the demo portal, clicked and typed into with
// the real pointer and keyboard under openbox: while the portal is slow, dead or garbled the
// window goes on (its thread keeps turning, it takes clicks) and the request's failure shows
// as the usual message; a second click sends nothing, and an answer that comes after the
// window closed or after a newer request changes nothing.
#include "PortalProcess.h"
#include "RealWindow.h"
#include "accounts/LoginWindow.h"
#include "app/BA1.h"
#include "core/settings/Settings.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "wm/WmKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace WmKit;

namespace {

const QString Busy = QStringLiteral("错误，网络繁忙，请重新尝试！");

// The longest time the test's thread (the window's) went without running a timer of 50 ms.
struct Heartbeat {
    Heartbeat()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = qMax(longest, clock.restart());
        });
        clock.start();
        timer.start(50);
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 longest = 0;
};

// Clicks into a box and types the text with the keyboard.
void typeInto(QLineEdit *box, const QString &text)
{
    click(box, box->rect().center());
    QTRY_VERIFY(box->hasFocus());
    xdotool({"type", "--delay", "20", text});
    QTRY_COMPARE(box->text(), text);
}

// Opens the login window by a click on the user box's "登陆" label and types the account
// and the password into it.
LoginWindow *openLoginWindow(BA1 &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    QLabel *label = window.widgets().denglu[0];
    if (!QTest::qWaitFor([&] { return label->isVisible(); }, 10000))
        return nullptr;
    click(label, label->rect().center());
    if (!QTest::qWaitFor([&] { return window.loginWindow() && window.loginWindow()->isVisible(); }, 5000)
        || !QTest::qWaitForWindowExposed(window.loginWindow()))
        return nullptr;
    QTest::qWait(200);
    LoginWindow *login = window.loginWindow();
    typeInto(login->loginAccount(), QStringLiteral("abc_1"));
    typeInto(login->loginPassword(), QStringLiteral("secret1"));
    return login;
}

QPoint centre(const QWidget *widget)
{
    return widget->rect().center();
}

// The name a login stored in the settings ("0": none).
QString storedName(RealWindow &client)
{
    return ReadSetting(client.home.file("config.ini"), "User", "u_name", "0");
}

// The login requests the portal answered so far.
int loginRequests(const PortalProcess &portal)
{
    int count = 0;
    for (const QString &target : portal.answered(200))
        count += target.startsWith("/tj/dl.asp?ac=dl&");
    return count;
}

} // namespace

class TestEndToEndAccounts : public QObject
{
    Q_OBJECT
private slots:
    // A portal that answers after 12 s (past the client's 10 s), a garbled answer and a dead
    // portal: the window takes clicks meanwhile and says the network is busy, nothing is stored.
    void aFailingPortalLeavesTheWindowResponsive()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();
        LoginWindow *login = openLoginWindow(window);
        QVERIFY(login);

        const struct {
            const char *name;
            const char *control;  // the portal's test control for tj/dl.asp; none: the portal is stopped
            bool slow;            // the answer is kept back long enough to click meanwhile
        } cases[] = {
            {"answers after 12 s", "mode=slow&delay=12000", true},
            {"garbled", "mode=garbage", false},
            {"dead", nullptr, false},
        };
        for (const auto &c : cases) {
            if (c.control)
                QVERIFY(!portal.admin(QStringLiteral("control?path=tj/dl.asp&") + c.control).isEmpty());
            else
                portal.stop();
            client.dialogs.shown.clear();
            QPushButton *button = login->loginButton();
            QTRY_VERIFY(button->isVisible());
            Heartbeat heartbeat;
            QElapsedTimer clock;
            clock.start();
            click(button, centre(button));
            QVERIFY2(heartbeat.longest < 3000,
                     qPrintable(QStringLiteral("%1: the click held the window for %2 ms").arg(c.name).arg(heartbeat.longest)));
            if (c.slow) {
                // The window and the main window take clicks while the portal keeps the answer
                // back: to the registration panel and back to the login panel.
                QTRY_VERIFY2(!button->isEnabled(), c.name);
                click(button, centre(button));
                click(login->registerLink(), centre(login->registerLink()));
                QTRY_VERIFY2(login->registrationPanel()->isVisible(), c.name);
                QLabel *userBox = window.widgets().denglu[0];
                click(userBox, centre(userBox));
                QTRY_VERIFY2(login->loginPanel()->isVisible(), c.name);
                QVERIFY2(client.dialogs.shown.isEmpty(), c.name);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(!client.dialogs.shown.isEmpty(), c.name, 20000);
            QCOMPARE(client.dialogs.shown, QStringList{"|" + Busy});
            QVERIFY2(heartbeat.longest < 3000,
                     qPrintable(QStringLiteral("%1: the window stood still for %2 ms").arg(c.name).arg(heartbeat.longest)));
            QVERIFY2(clock.elapsed() < 15000, c.name);
            QTRY_VERIFY2(button->isEnabled(), c.name);
            QVERIFY2(login->isVisible(), c.name);
        }
        QCOMPARE(window.widgets().denglu[0]->text(), QStringLiteral("登陆"));
        QCOMPARE(storedName(client), QString("0"));
    }

    // With a portal answering after 2 s: a login whose window was closed meanwhile, and one
    // followed by a password recovery, store nothing; a double click sends one login, which logs in.
    void lateAnswersAreDroppedAndADoubleClickSendsOneLogin()
    {
        PortalProcess portal({"--control", "tj/dl.asp=slow:2000"});
        QVERIFY(portal.isReady());
        QVERIFY(!FetchForTest(portal.baseUrl() + "tj/reg.asp?user=abc_1&mima=secret1&tt=e2e-accounts").isEmpty());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();

        // Closed while the login is out.
        LoginWindow *login = openLoginWindow(window);
        QVERIFY(login);
        click(login->loginButton(), centre(login->loginButton()));
        QTRY_VERIFY(!login->loginButton()->isEnabled());
        click(login->closeButton(), centre(login->closeButton()));
        QTRY_VERIFY(!window.loginWindow());
        QTRY_COMPARE_WITH_TIMEOUT(loginRequests(portal), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(window.widgets().denglu[0]->text(), QStringLiteral("登陆"));
        QCOMPARE(storedName(client), QString("0"));
        QVERIFY(client.dialogs.shown.isEmpty());

        // A recovery asked while the login is out.
        login = openLoginWindow(window);
        QVERIFY(login);
        click(login->loginButton(), centre(login->loginButton()));
        QTRY_VERIFY(!login->loginButton()->isEnabled());
        click(login->recoveryLink(), centre(login->recoveryLink()));
        QTRY_VERIFY(login->loginButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!client.dialogs.shown.isEmpty(), 10000);
        QCOMPARE(loginRequests(portal), 2);
        QCOMPARE(client.dialogs.shown, QStringList{"|用户名错误无法找回密码!"});
        QCOMPARE(window.widgets().denglu[0]->text(), QStringLiteral("登陆"));
        QCOMPARE(storedName(client), QString("0"));
        QVERIFY(login->isVisible());

        // A double click: one request, and the login goes through.
        const QPoint button = screenPoint(login->loginButton(), centre(login->loginButton()));
        movePointer(button);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(!window.loginWindow(), 10000);
        QCOMPARE(window.widgets().denglu[0]->text(), QStringLiteral("abc_1"));
        QCOMPARE(storedName(client), QString("abc_1"));
        QTest::qWait(2500);
        QCOMPARE(loginRequests(portal), 3);
        QCOMPARE(client.dialogs.shown, QStringList{"|用户名错误无法找回密码!"});
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndAccounts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_accounts.moc"
