// User accounts: the portal's account requests and answers, the input rules, and the login
// window's panels, hints, buttons and what a login or registration changes in the main window.
#include "shell/ReadableText.h"
#include "MainWindowFixture.h"
#include "accounts/AccountRequests.h"
#include "accounts/LoginWindow.h"
#include "shell/Skins.h"
#include "core/addresses/ServiceAddresses.h"
#include "core/text/DisplayWidth.h"
#include "shell/PictureButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Hint colours of the login window: black for a plain hint, red for a hint that marks a field in
// error. Olive is the colour the user box's name is derived from, not the colour it ends up with.
const QColor Black(Qt::black);
const QColor Red(192, 0, 0);
const QColor Olive(128, 128, 0);

// Reads the colour set in the palette, not what gets painted; darkestInk below reads painted
// pixels instead.
QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// A main window on the doubles with its login window open.
struct LoginFixture {
    // The login window shares the fixture's fetcher and dialog doubles and its config.ini, so a
    // test can set answers and then read the requests, the messages and the stored settings.
    LoginFixture()
    {
        users = new LoginWindow(f.w(), f.fake.fetcher, f.fake.dialogs, f.home.file("config.ini"), f.window.get());
        users->show();
    }
    // Deleting through the QPointer is harmless when the window already deleted itself on closing,
    // since data() is then null.
    ~LoginFixture() { delete users.data(); }

    // Requests are compared as full addresses: the service base followed by the path that the
    // request helpers build.
    QString url(const QString &path) const { return ServiceBaseUrl() + path; }
    // True once the window has closed (it goes away when closed).
    bool closed()
    {
        // Runs pending deleteLater calls first, so a window that closed itself is really gone
        // before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return users.isNull();
    }
    void focus(QWidget *box)
    {
        // Delivers a focus-in event straight to the box, which is enough for the hint updates;
        // keyboard focus itself is not moved.
        QFocusEvent event(QEvent::FocusIn);
        QCoreApplication::sendEvent(box, &event);
    }

    MainWindowFixture f;
    QPointer<LoginWindow> users;
};

// A skin strip whose every pixel names its own place: red = x, green = y, blue = `tag`.
QPixmap placeCodedStrip(int tag)
{
    // At 80 by 108 pixels every x and y fits a colour channel, so a pixel read back from the
    // painted window tells which strip pixel it was copied from.
    QImage strip(80, 108, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, qRgb(x, y, tag));
    return QPixmap::fromImage(strip);
}

// The darkest colour a label paints: its text's colour.
QColor darkestInk(QWidget *label)
{
    const QImage image = label->grab().toImage();
    // Starts from white so that any darker pixel replaces it; a label that paints nothing darker
    // returns white.
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest.rgb()))
                darkest = QColor(image.pixel(x, y));
    return darkest;
}

}  // namespace

// Each test builds its own fixture, so no window, settings file or state of the doubles carries
// over from one test to the next.
class TestAccounts : public QObject
{
    Q_OBJECT
private slots:
    // Non-ASCII characters are escaped as %u and four upper-case hex digits, and a space as %20,
    // in both account and password; for example 张三 becomes %u5F20%u4E09. The installation id in tt
    // is passed unchanged, as the last row shows with a space and a %.
    void requestPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("login") << LoginRequestPath("abc_1", "secret", "20261212") << "tj/dl.asp?ac=dl&user=abc_1&mima=secret&tt=20261212";
        QTest::newRow("login, Chinese account") << LoginRequestPath("张三", "pa ss", "0") << "tj/dl.asp?ac=dl&user=%u5F20%u4E09&mima=pa%20ss&tt=0";
        QTest::newRow("recovery") << RecoveryRequestPath("李四", "77") << "tj/dl.asp?ac=zz&user=%u674E%u56DB&tt=77";
        QTest::newRow("registration") << RegistrationRequestPath("abc", "x y", "5") << "tj/reg.asp?user=abc&mima=x%20y&tt=5";
        QTest::newRow("installation id unchanged") << RecoveryRequestPath("a", "1 2%") << "tj/dl.asp?ac=zz&user=a&tt=1 2%";
    }
    void requestPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
    }

    // The allowed ASCII characters are _ through z, which takes in `, plus 0 through 9. The rows
    // ^, {, / and : sit one step outside each end. Empty text passes here, so emptiness has to be
    // checked elsewhere.
    void inputRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("lower case, digits, _ and `") << "az_`09" << true;
        QTest::newRow("Chinese") << "张三" << true;
        QTest::newRow("accented letter") << "é" << true;
        QTest::newRow("upper case") << "abC" << false;
        QTest::newRow("exclamation mark") << "ab!" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("hyphen") << "a-b" << false;
        QTest::newRow("caret, just below _") << "^" << false;
        QTest::newRow("brace, just above z") << "{" << false;
        QTest::newRow("slash, just below 0") << "/" << false;
        QTest::newRow("colon, just above 9") << ":" << false;
    }
    void inputRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowed);
        QCOMPARE(HasOnlyAllowedCharacters(text), allowed);
    }

    // Lengths count characters: ten Chinese characters count as 10, not as their byte count or
    // display width. Accounts take 3 to 10 characters and passwords 6 to 16, and each row sits on
    // a bound or one past it.
    void lengthRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("password");
        QTest::newRow("2") << "ab" << false << false;
        QTest::newRow("3") << "abc" << true << false;
        QTest::newRow("5") << "abcde" << true << false;
        QTest::newRow("6") << "abcdef" << true << true;
        QTest::newRow("10 Chinese") << "一二三四五六七八九十" << true << true;
        QTest::newRow("11") << "abcdefghijk" << false << true;
        QTest::newRow("16") << "abcdefghijklmnop" << false << true;
        QTest::newRow("17") << "abcdefghijklmnopq" << false << false;
    }
    void lengthRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, account);
        QFETCH(bool, password);
        QCOMPARE(AccountLengthValid(text), account);
        QCOMPARE(PasswordLengthValid(text), password);
    }

    // The installation id is the User/Name setting, which reads as 0 while unset, so the first
    // request carries tt=0. Writing it between two requests shows that it is read from config.ini
    // for each request rather than kept from the window's start.
    void requestsCarryTheInstallationIdReadEachTime()
    {
        LoginFixture t;
        t.users->loginAccount()->setText("张三");
        t.users->loginPassword()->setText("secret");
        // Only this exact address gets the reply 2, so the wrong-password message below also
        // proves that the request address matched.
        t.f.fake.fetcher.replies[t.url("tj/dl.asp?ac=dl&user=%u5F20%u4E09&mima=secret&tt=0")] = "2";
        t.users->Command1_Click();
        QCOMPARE(t.f.fake.fetcher.requested, QStringList{t.url("tj/dl.asp?ac=dl&user=%u5F20%u4E09&mima=secret&tt=0")});
        QCOMPARE(t.f.fake.dialogs.shown.last(), QString("|密码错误，请重新输入密码！"));

        WriteSetting("User", "Name", "20261212151305123", t.f.home.file("config.ini"));
        t.users->Label2_Click();
        QCOMPARE(t.f.fake.fetcher.requested.last(), t.url("tj/dl.asp?ac=zz&user=%u5F20%u4E09&tt=20261212151305123"));
    }

    // Only the exact text 1 means success. 0, 2 and 3 get their own messages, while an empty
    // failed request, 1 with white space around it or a web page all get the busy-network message.
    void loginAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("0 unknown account") << "0" << "该用户名不存在，请重新输入！";
        QTest::newRow("2 wrong password") << "2" << "密码错误，请重新输入密码！";
        QTest::newRow("3 invalid") << "3" << "用户名或密码输入有误！";
        QTest::newRow("failed request") << "" << "错误，网络繁忙，请重新尝试！";
        QTest::newRow("1 with a line break") << "1\r\n" << "错误，网络繁忙，请重新尝试！";
        QTest::newRow("1 after a space") << " 1" << "错误，网络繁忙，请重新尝试！";
        QTest::newRow("other text") << "<html>busy</html>" << "错误，网络繁忙，请重新尝试！";
    }
    void loginAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        LoginFixture t;
        // The fetcher calls its answer function while the request is out, so the button state is
        // sampled at that moment; starting at true makes the check fail if the function never ran.
        bool enabledDuringRequest = true;
        t.f.fake.fetcher.answer = [&](const QString &) {
            enabledDuringRequest = t.users->loginButton()->isEnabled();
            return answer;
        };
        t.users->loginAccount()->setText("abc_09");
        t.users->loginPassword()->setText("secret");
        t.users->Command1_Click();
        QCOMPARE(t.f.fake.fetcher.requested.size(), 1);
        QVERIFY(!enabledDuringRequest);
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|" + message});
        QVERIFY(t.users->loginButton()->isEnabled());
        QVERIFY(!t.closed());
        // On failure nothing is stored, so u_name still reads as the fixture's default 0, and the
        // user box keeps its login caption and its second label shown.
        QCOMPARE(t.f.setting("User", "u_name"), QString("0"));
        QVERIFY(t.f.w().denglu[1]->isVisible());
        QCOMPARE(t.f.w().denglu[0]->text(), QString("登陆"));
    }

    // A ten-character Chinese account is stored whole but shown cut to 16 display columns: at two
    // columns per character that leaves eight characters.
    void loginSuccessStoresTheNameAndShowsItInTheUserBox()
    {
        LoginFixture t;
        const QString account = "张三李四王五赵六钱七";
        t.f.fake.fetcher.answer = [](const QString &) { return QString("1"); };
        t.users->loginAccount()->setText(account);
        t.users->loginPassword()->setText("secret");
        t.users->Command1_Click();
        QVERIFY(t.f.fake.dialogs.shown.isEmpty());
        QCOMPARE(t.f.setting("User", "u_name"), account);
        QVERIFY(t.f.w().denglu[1]->isHidden());
        QCOMPARE(t.f.w().denglu[0]->text(), FitDisplayWidth(account, 16));
        QCOMPARE(t.f.w().denglu[0]->text(), QString("张三李四王五赵六"));
        // The name is olive adjusted to stay readable on whatever lies behind the box, so a fixed
        // olive would not match.
        QCOMPARE(textColour(t.f.w().denglu[0]), ReadableColour(Olive, BackgroundBehind(t.f.w().denglu[0])));
        // A successful login closes the window, which then deletes itself.
        QVERIFY(t.closed());
    }

    // The empty check comes before the character check and the account before the password, so a
    // bad account hides a bad password. None of these rows sends a request, and the button stays
    // usable.
    void loginChecksTheInputBeforeAsking_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no account") << "" << "secret" << "请输入登录账号和密码";
        QTest::newRow("no password") << "abc" << "" << "请输入登录账号和密码";
        QTest::newRow("upper-case account") << "Abc" << "secret" << "登录账号含有非法字符";
        QTest::newRow("bad account and password") << "a.b" << "se cret" << "登录账号含有非法字符";
        QTest::newRow("password with !") << "abc" << "secret!" << "密码含有非法字符";
    }
    void loginChecksTheInputBeforeAsking()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginFixture t;
        t.users->loginAccount()->setText(account);
        t.users->loginPassword()->setText(password);
        t.users->Command1_Click();
        QVERIFY(t.f.fake.fetcher.requested.isEmpty());
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|" + message});
        QVERIFY(t.users->loginButton()->isEnabled());
    }

    // Registration succeeds on 0, not on 1 as login does. Answer 2 leaves the button disabled with
    // its in-progress caption, while every other failure gives the button back with its normal
    // caption.
    void registrationAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("buttonBack");
        QTest::newRow("1 name taken") << "1" << "该用户名已经存在！" << true;
        QTest::newRow("2 registered before") << "2" << "你已经注册过，请不要重复注册！" << false;
        QTest::newRow("3 invalid") << "3" << "用户名或密码输入有误！" << true;
        QTest::newRow("failed request") << "" << "错误，网络繁忙，请重新尝试！" << true;
        QTest::newRow("0 with a line break") << "0\n" << "错误，网络繁忙，请重新尝试！" << true;
    }
    void registrationAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(bool, buttonBack);
        LoginFixture t;
        t.users->SwitchPanel(LoginWindow::Registration);
        // Filled from inside the fetch, so it holds the caption shown while the request is out.
        QString captionDuringRequest;
        t.f.fake.fetcher.answer = [&](const QString &) {
            captionDuringRequest = t.users->registerButton()->text();
            return answer;
        };
        t.users->newAccount()->setText("abc");
        t.users->newPassword()->setText("secret");
        t.users->repeatedPassword()->setText("secret");
        t.users->Command2_Click();
        QCOMPARE(t.f.fake.fetcher.requested, QStringList{t.url("tj/reg.asp?user=abc&mima=secret&tt=0")});
        QCOMPARE(captionDuringRequest, QString("正在提交注册."));
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|" + message});
        QCOMPARE(t.users->registerButton()->isEnabled(), buttonBack);
        QCOMPARE(t.users->registerButton()->text(), buttonBack ? QString("确认注册") : QString("正在提交注册."));
        QVERIFY(!t.closed());
        QCOMPARE(t.f.setting("User", "u_name"), QString("0"));
    }

    // A successful registration then acts like a login: the name is stored and shown and the
    // window closes, after a message that repeats the password. Chinese account and password
    // characters are escaped in the request as in login.
    void registrationSuccessLogsInAndRepeatsThePassword()
    {
        LoginFixture t;
        t.users->SwitchPanel(LoginWindow::Registration);
        t.f.fake.fetcher.answer = [](const QString &) { return QString("0"); };
        t.users->newAccount()->setText("新用户_1");
        t.users->newPassword()->setText("秘密secret");
        t.users->repeatedPassword()->setText("秘密secret");
        t.users->Command2_Click();
        QCOMPARE(t.f.fake.fetcher.requested, QStringList{t.url("tj/reg.asp?user=%u65B0%u7528%u6237_1&mima=%u79D8%u5BC6secret&tt=0")});
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|注册成功!请牢记你的密码：秘密secret"});
        QCOMPARE(t.f.setting("User", "u_name"), QString("新用户_1"));
        QVERIFY(t.f.w().denglu[1]->isHidden());
        QCOMPARE(t.f.w().denglu[0]->text(), QString("新用户_1"));
        QCOMPARE(textColour(t.f.w().denglu[0]), ReadableColour(Olive, BackgroundBehind(t.f.w().denglu[0])));
        QVERIFY(t.closed());
    }

    // The hints are labels 2, 3 and 5 of the registration panel; a field in error gets a red hint
    // starting with ●. An empty field gets its own hint instead of the length hint. In these rows
    // the repeat hint turns red only when both passwords are otherwise valid but differ, and an
    // empty repeat next to a too-long password is not flagged.
    void registrationHintsMarkTheOffendingFields_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("accountHint");
        QTest::addColumn<bool>("accountRed");
        QTest::addColumn<QString>("passwordHint");
        QTest::addColumn<bool>("passwordRed");
        QTest::addColumn<QString>("repeatHint");
        QTest::addColumn<bool>("repeatRed");
        QTest::newRow("2-character account") << "ab" << "secret" << "secret"
            << "●用户名必须3-10位" << true << "长度6-16位" << false << "重复确认密码" << false;
        QTest::newRow("11 and 5 characters") << "abcdefghijk" << "12345" << "12345"
            << "●用户名必须3-10位" << true << "●密码不能少于6位不能多于16位" << true << "重复确认密码" << false;
        QTest::newRow("17-character password") << "abc" << "abcdefghijklmnopq" << ""
            << "可用字母,数字,汉字,3-10位" << false << "●密码不能少于6位不能多于16位" << true << "重复确认密码" << false;
        QTest::newRow("nothing typed") << "" << "" << ""
            << "●用户名不能为空" << true << "●密码不能为空" << true << "重复确认密码" << false;
        QTest::newRow("passwords differ") << "abc" << "secret" << "secreT"
            << "可用字母,数字,汉字,3-10位" << false << "长度6-16位" << false << "●两次密码不一致" << true;
    }
    // Hint errors block the request without any message box, whereas character errors show one.
    void registrationHintsMarkTheOffendingFields()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        LoginFixture t;
        t.users->SwitchPanel(LoginWindow::Registration);
        t.users->newAccount()->setText(account);
        t.users->newPassword()->setText(password);
        t.users->repeatedPassword()->setText(repeated);
        t.users->Command2_Click();
        QVERIFY(t.f.fake.fetcher.requested.isEmpty());
        QVERIFY(t.f.fake.dialogs.shown.isEmpty());
        QTEST(t.users->label(2)->text(), "accountHint");
        QTEST(textColour(t.users->label(2)) == Red, "accountRed");
        QTEST(t.users->label(3)->text(), "passwordHint");
        QTEST(textColour(t.users->label(3)) == Red, "passwordRed");
        QTEST(t.users->label(5)->text(), "repeatHint");
        QTEST(textColour(t.users->label(5)) == Red, "repeatRed");
        QVERIFY(t.users->registerButton()->isEnabled());
    }

    // Character errors are reported in a message box, not in a hint, and send nothing; the caption
    // stays unchanged because no request began.
    void registrationRefusesCharactersBeforeAsking_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("upper-case account") << "Abc" << "secret" << "账号名含有非法字符(只能为数字-字母-汉字)";
        QTest::newRow("password with !") << "abc" << "secret!" << "密码含有非法字符(只能为数字-字母-汉字)";
    }
    void registrationRefusesCharactersBeforeAsking()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginFixture t;
        t.users->SwitchPanel(LoginWindow::Registration);
        t.users->newAccount()->setText(account);
        t.users->newPassword()->setText(password);
        t.users->repeatedPassword()->setText(password);
        t.users->Command2_Click();
        QVERIFY(t.f.fake.fetcher.requested.isEmpty());
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|" + message});
        QCOMPARE(t.users->registerButton()->text(), QString("确认注册"));
        QVERIFY(t.users->registerButton()->isEnabled());
    }

    // Hints update on focus changes. Leaving the account box with 2 characters marks it red, and
    // coming back restores the plain hint. Moving to the repeat box checks the empty password and
    // gives the repeat hint, blank at first, its text.
    void clickingIntoABoxShowsItsHint()
    {
        LoginFixture t;
        t.users->SwitchPanel(LoginWindow::Registration);
        QCOMPARE(t.users->label(2)->text(), QString("可用字母,数字,汉字,3-10位"));
        QCOMPARE(t.users->label(3)->text(), QString("长度6-16位"));
        QCOMPARE(t.users->label(5)->text(), QString());

        t.users->newAccount()->setText("ab");
        t.focus(t.users->newPassword());
        QCOMPARE(t.users->label(2)->text(), QString("●用户名必须3-10位"));
        QCOMPARE(textColour(t.users->label(2)), Red);
        QCOMPARE(t.users->label(3)->text(), QString("长度6-16位"));
        QCOMPARE(textColour(t.users->label(3)), Black);

        t.focus(t.users->newAccount());
        QCOMPARE(t.users->label(2)->text(), QString("可用字母,数字,汉字,3-10位"));
        QCOMPARE(textColour(t.users->label(2)), Black);

        t.users->newAccount()->setText("abc");
        t.focus(t.users->repeatedPassword());
        QCOMPARE(t.users->label(5)->text(), QString("重复确认密码"));
        QCOMPARE(t.users->label(2)->text(), QString("可用字母,数字,汉字,3-10位"));
        QCOMPARE(t.users->label(3)->text(), QString("●密码不能为空"));
        QCOMPARE(textColour(t.users->label(3)), Red);
    }

    // A reply carrying the password is shown exactly as received, line break included, and leaves
    // the link disabled. 5 must match exactly to get its own message; an empty reply, 5 with a
    // line break or a login code such as 1 get the busy message, and the link comes back.
    void recoveryAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("linkBack");
        QTest::newRow("5 unknown account") << "5" << "用户名错误无法找回密码!" << true;
        QTest::newRow("the password") << "abc,你的密码为:secret\r\n" << "abc,你的密码为:secret\r\n" << false;
        QTest::newRow("failed request") << "" << "网络繁忙，请稍后尝试！" << true;
        QTest::newRow("5 with a line break") << "5\r\n" << "网络繁忙，请稍后尝试！" << true;
        QTest::newRow("a login code") << "1" << "网络繁忙，请稍后尝试！" << true;
    }
    void recoveryAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(bool, linkBack);
        LoginFixture t;
        bool enabledDuringRequest = true;
        t.f.fake.fetcher.answer = [&](const QString &) {
            enabledDuringRequest = t.users->recoveryLink()->isEnabled();
            return answer;
        };
        t.users->loginAccount()->setText("abc");
        t.users->Label2_Click();
        QCOMPARE(t.f.fake.fetcher.requested, QStringList{t.url("tj/dl.asp?ac=zz&user=abc&tt=0")});
        QVERIFY(!enabledDuringRequest);
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|" + message});
        QCOMPARE(t.users->recoveryLink()->isEnabled(), linkBack);
    }

    // Once a new password was shown, more clicks on the link ask for nothing: another
    // answer would replace the password the user just read.
    void recoveryLinkStaysOffOnceAPasswordWasShown()
    {
        LoginFixture t;
        t.f.fake.fetcher.answer = [](const QString &) { return QString("abc,你的密码为:secret"); };
        t.users->loginAccount()->setText("abc");
        QLabel *link = t.users->recoveryLink();
        // Clicked with the mouse, so the label's own click handling is covered and not just the
        // handler.
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(t.f.fake.fetcher.requested.size(), 1);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        // The handler is also called directly, past the disabled label, and must send nothing
        // either.
        t.users->Label2_Click();
        QCOMPARE(t.f.fake.fetcher.requested.size(), 1);
        QCOMPARE(t.f.fake.dialogs.shown.size(), 1);
        QVERIFY(!link->isEnabled());
        // It looks off too: its text is painted grey, also after a skin change.
        for (int skin : {-1, 2}) {
            if (skin >= 0)
                t.f.window->skins().p_p(skin);
            const QColor ink = darkestInk(link);
            // Grey means red and green each within 12 of blue. Once enabled again, the link's text
            // must be clearly blue, with blue more than 60 above red.
            QVERIFY2(qAbs(ink.red() - ink.blue()) <= 12 && qAbs(ink.green() - ink.blue()) <= 12,
                     qPrintable(ink.name()));
        }
        link->setEnabled(true);
        const QColor ink = darkestInk(link);
        QVERIFY2(ink.blue() - ink.red() > 60, qPrintable(ink.name()));
    }

    // The window goes on while a request is out: a second click on its trigger sends nothing,
    // and the answer is acted on once it comes.
    void aSecondClickWhileARequestIsOutSendsNothing_data()
    {
        // Each row gives the panel to show, the object name of the widget that starts the request,
        // and the answer released later.
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("login") << int(LoginWindow::Login) << "Command1" << "2" << "密码错误，请重新输入密码！";
        QTest::newRow("recovery") << int(LoginWindow::Login) << "Label2" << "5" << "用户名错误无法找回密码!";
        QTest::newRow("registration") << int(LoginWindow::Registration) << "Command2" << "1" << "该用户名已经存在！";
    }
    void aSecondClickWhileARequestIsOutSendsNothing()
    {
        QFETCH(int, panel);
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        LoginFixture t;
        t.users->SwitchPanel(panel);
        // The boxes of both panels are filled, so every row's trigger finds valid input whichever
        // panel is showing.
        for (QLineEdit *box : {t.users->loginAccount(), t.users->newAccount()})
            box->setText("abc");
        for (QLineEdit *box : {t.users->loginPassword(), t.users->newPassword(), t.users->repeatedPassword()})
            box->setText("secret");
        t.f.fake.fetcher.answer = [&](const QString &) { return answer; };
        // Held answers are returned only on releaseAnswers, so the request stays out while the
        // three clicks arrive.
        t.f.fake.fetcher.holdAnswers = true;
        auto *button = t.users->findChild<QWidget *>(trigger);
        QVERIFY(button);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(t.f.fake.fetcher.requested.size(), 1);
        QVERIFY(!button->isEnabled());
        QVERIFY(t.f.fake.dialogs.shown.isEmpty());

        t.f.fake.fetcher.releaseAnswers();
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|" + message});
        QVERIFY(button->isEnabled());
        // None of these answers is a success, so nothing is stored.
        QCOMPARE(t.f.setting("User", "u_name"), QString("0"));
    }

    // An answer that comes after the window closed changes nothing: no name stored, no message.
    void anAnswerAfterTheWindowClosedIsDropped()
    {
        LoginFixture t;
        // 1 would log in, so an unset u_name and an unchanged user box show that the late answer
        // was ignored.
        t.f.fake.fetcher.answer = [](const QString &) { return QString("1"); };
        t.f.fake.fetcher.holdAnswers = true;
        t.users->loginAccount()->setText("abc");
        t.users->loginPassword()->setText("secret");
        t.users->Command1_Click();
        QCOMPARE(t.f.fake.fetcher.requested.size(), 1);
        QTest::mouseClick(t.users->closeButton(), Qt::LeftButton);
        QVERIFY(t.users->isHidden());
        t.f.fake.fetcher.releaseAnswers();
        QVERIFY(t.f.fake.dialogs.shown.isEmpty());
        QCOMPARE(t.f.setting("User", "u_name"), QString("0"));
        QCOMPARE(t.f.w().denglu[0]->text(), QString("登陆"));
        QVERIFY(!t.f.w().denglu[1]->isHidden());
    }

    // A newer request drops the answer of the one before it, whose trigger is usable again.
    void anAnswerAfterANewerRequestIsDropped()
    {
        LoginFixture t;
        // Login gets 1, a success, and recovery gets 5; seeing only the recovery message shows
        // that the login success was dropped.
        t.f.fake.fetcher.answer = [](const QString &url) { return QString(url.contains("ac=zz") ? "5" : "1"); };
        t.f.fake.fetcher.holdAnswers = true;
        t.users->loginAccount()->setText("abc");
        t.users->loginPassword()->setText("secret");
        t.users->Command1_Click();
        QVERIFY(!t.users->loginButton()->isEnabled());
        QLabel *link = t.users->recoveryLink();
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(t.f.fake.fetcher.requested.size(), 2);
        // Starting the recovery gives the login button back at once, because its pending answer
        // will no longer be acted on.
        QVERIFY(t.users->loginButton()->isEnabled());
        QVERIFY(!link->isEnabled());

        t.f.fake.fetcher.releaseAnswers();
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|用户名错误无法找回密码!"});
        QCOMPARE(t.f.setting("User", "u_name"), QString("0"));
        QCOMPARE(t.f.w().denglu[0]->text(), QString("登陆"));
        QVERIFY(!t.closed());
        QVERIFY(link->isEnabled());
    }

    void recoveryNeedsAnAccount()
    {
        LoginFixture t;
        t.users->loginPassword()->setText("secret");
        t.users->Label2_Click();
        QVERIFY(t.f.fake.fetcher.requested.isEmpty());
        QCOMPARE(t.f.fake.dialogs.shown, QStringList{"|找回密码必须输入账号！"});
        QVERIFY(t.users->recoveryLink()->isEnabled());
    }

    // The frameless window draws its own title and close button. Both panels share one rectangle
    // inside the frame: 3 pixels in from each side, 26 from the top and 4 from the bottom, since
    // 26 + (height - 30) = height - 4.
    void panelsSwitchAndTheCloseButtonCloses()
    {
        LoginFixture t;
        QCOMPARE(t.users->objectName(), QString("users"));
        QVERIFY(t.users->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(t.users->loginPanel()->isVisible());
        QVERIFY(!t.users->registrationPanel()->isVisible());
        QCOMPARE(t.users->title()->text(), QString("用户登陆"));

        QTest::mouseClick(t.users->registerLink(), Qt::LeftButton);
        QVERIFY(t.users->registrationPanel()->isVisible());
        QVERIFY(!t.users->loginPanel()->isVisible());
        QCOMPARE(t.users->title()->text(), QString("用户注册"));

        t.users->SwitchPanel(LoginWindow::Login);
        QVERIFY(t.users->loginPanel()->isVisible());
        QCOMPARE(t.users->title()->text(), QString("用户登陆"));

        const int W = t.users->width();
        QCOMPARE(t.users->closeButton()->geometry(), QRect(W - 38, 0, 33, 19));
        QCOMPARE(t.users->closeButton()->imageX(), 93);
        QCOMPARE(t.users->loginPanel()->geometry(), QRect(3, 26, W - 6, t.users->height() - 30));
        QCOMPARE(t.users->registrationPanel()->geometry(), t.users->loginPanel()->geometry());
        QTest::mouseClick(t.users->closeButton(), Qt::LeftButton);
        QVERIFY(t.closed());
    }
    void theFrameIsPaintedFromTheCurrentSkin_data()
    {
        // A point of the window and the rectangle of the strip its colour must come from; an x
        // below 0 counts from the right edge (the window is as wide as its longest hint needs).
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRect>("source");
        // W is 0 so that a right-edge x comes out negative and gets the real width added in the
        // test; for example W - 3 becomes width - 3. H is the fixed height of 240.
        const int W = 0, H = 240;
        // An edge pixel may come from anywhere in a 1 by 10 column or a 10 by 1 row of the strip,
        // while a corner copies one fixed strip pixel.
        QTest::newRow("left edge") << QPoint(1, 120) << QRect(1, 68, 1, 10);
        QTest::newRow("right edge") << QPoint(W - 3, 120) << QRect(77, 78, 1, 10);
        QTest::newRow("bottom edge") << QPoint(190, H - 3) << QRect(35, 105, 10, 1);
        QTest::newRow("bottom left") << QPoint(3, H - 3) << QRect(3, 105, 1, 1);
        QTest::newRow("bottom right") << QPoint(W - 3, H - 3) << QRect(77, 105, 1, 1);
        QTest::newRow("top bar") << QPoint(190, 22) << QRect(10, 86, 10, 1);
        QTest::newRow("top left, over the left edge") << QPoint(3, 22) << QRect(3, 86, 1, 1);
        QTest::newRow("top right, over the right edge") << QPoint(W - 2, 22) << QRect(78, 86, 1, 1);
    }
    void theFrameIsPaintedFromTheCurrentSkin()
    {
        QFETCH(QPoint, point);
        QFETCH(QRect, source);
        LoginFixture t;
        QVERIFY(t.users->width() >= 380);
        QCOMPARE(t.users->height(), 240);
        if (point.x() < 0)
            point.rx() += t.users->width();
        // Two tags with a repaint between them show that the frame is drawn from the strip current
        // at paint time, not from one kept from an earlier paint.
        for (int tag : {40, 200}) {
            t.f.w().ppt[0] = placeCodedStrip(tag);
            t.users->F2_Paint();
            const QColor colour = t.users->grab().toImage().pixelColor(point);
            QVERIFY2(source.contains(colour.red(), colour.green()),
                     qPrintable(QString("got %1,%2").arg(colour.red()).arg(colour.green())));
            QCOMPARE(colour.blue(), tag);
        }
    }

    void theCloseButtonLightsUpUnderThePointer()
    {
        LoginFixture t;
        // The two skin images are filled with single colours, so the image the button shows can be
        // told by colour alone.
        QPixmap normal(126, 19), hover(125, 19);
        normal.fill(Qt::green);
        hover.fill(Qt::red);
        t.f.w().ppt[1] = normal;
        t.f.w().ppt[2] = hover;
        PictureButton *guan = t.users->closeButton();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(guan, &enter);
        // Entering moves the image offset from 93 to 92 and picks the second image; leaving
        // restores both.
        QCOMPARE(guan->imageX(), 92);
        QCOMPARE(guan->image().toImage().pixelColor(10, 10), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(guan, &leave);
        QCOMPARE(guan->imageX(), 93);
        QCOMPARE(guan->image().toImage().pixelColor(10, 10), QColor(Qt::green));
    }
};

// Runs the tests inside a full application object, which the widgets need.
QTEST_MAIN(TestAccounts)
#include "test_accounts.moc"
