/*
 * A frameless dialog holding a login panel and a registration panel in the same rectangle, only
 * one of which is visible at a time. Each trigger (login button, recovery link, register button)
 * checks the typed text, disables itself, and sends its request through ask(), which keeps at most
 * one request outstanding and numbers each one so an answer arriving after a newer request or
 * after the close is dropped. giveBack() re-enables a trigger when its answer says the user may
 * try again. The registration boxes show rule hints on focus through the event filter, and the
 * frame is painted from the main window's skin strips.
 */
#include "accounts/LoginWindow.h"
#include "shell/WindowTexts.h"
#include "shell/ReadableText.h"

#include "accounts/AccountRequests.h"
#include "core/addresses/ServiceAddresses.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayWidth.h"
#include "platform/Dialogs.h"
#include "platform/UrlFetcher.h"
#include "shell/BorderlessFrame.h"
#include "shell/FramePieces.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The skin strips the window paints from: the frame pieces, the close button's normal and hover cells.
constexpr int FramePieces = 0;
// Indexes into the main window's skin strips; the close button's normal and hover cells sit at
// these x positions, and CloseSize is both the cell's size and the button's size.
constexpr int NormalButtons = 1;
constexpr int HoverButtons = 2;
constexpr int CloseNormalX = 93;
constexpr int CloseHoverX = 92;
const QSize CloseSize(33, 19);

// In drawing order: edges and bottom corners first, the title bar over them.
const FramePiece Frame[] = {
    {[](int, int H) { return QRect(0, 20, 10, H - 27); }, QRect(0, 68, 10, 10)},        // left edge
    {[](int W, int H) { return QRect(W - 7, 20, 7, H - 27); }, QRect(73, 78, 7, 10)},   // right edge
    {[](int W, int H) { return QRect(7, H - 7, W - 14, 7); }, QRect(35, 101, 10, 7)},   // bottom edge
    {[](int, int H) { return QRect(0, H - 7, 7, 7); }, QRect(0, 101, 7, 7)},            // bottom-left corner
    {[](int W, int H) { return QRect(W - 7, H - 7, 7, 7); }, QRect(73, 101, 7, 7)},     // bottom-right corner
    {[](int W, int) { return QRect(10, 0, W - 6, 26); }, QRect(10, 64, 10, 26)},        // title bar
    {[](int, int) { return QRect(0, 0, 10, 26); }, QRect(0, 64, 10, 26)},               // title bar left end
    {[](int W, int) { return QRect(W - 3, 0, 3, 26); }, QRect(77, 64, 3, 26)},          // title bar right end
};

// Hints are drawn in HintColour, failed checks in ErrorColour; UserNameColour is for the main
// window's user box.
const QColor HintColour(Qt::black);
const QColor ErrorColour(192, 0, 0);
const QColor UserNameColour(128, 128, 0);



// The panel fills with white over the painted frame, since both panels share one rectangle and
// only the visible one covers it.
QWidget *addPanel(const char *name, QWidget *window)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

// Every button gets a fixed 90 by 26 rectangle.
QPushButton *addButton(const char *name, const QString &caption, QWidget *panel, int x, int y)
{
    auto *button = new QPushButton(caption, panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 90, 26);
    return button;
}

}  // namespace

// The window deletes itself when closed, so each opening builds a fresh one.
LoginWindow::LoginWindow(MainWidgets &mainWidgets, UrlFetcher &fetcher, Dialogs &dialogs, const QString &settingsPath,
                         QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      m_main(mainWidgets), m_fetcher(fetcher), m_dialogs(dialogs), m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("users"));
    setWindowTitle(tr("用户登录"));
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    ni_name = new QLabel(tr("用户登录"), this);
    ni_name->setObjectName(QStringLiteral("ni_name"));
    ni_name->adjustSize();

    guan = new PictureButton(QStringLiteral("guan"), 0, this);
    guan->setToolTip(WindowTexts::Close());
    // Hover swaps the close button between its normal and hover skin cells.
    connect(guan, &PictureButton::hovered, this, [this](int, bool inside) { showGuan(inside); });
    connect(guan, &PictureButton::clicked, this, &QWidget::close);

    buildLoginPanel();
    buildRegistrationPanel();

    // Wide enough for the longest hint beside the registration boxes (they stand at x 230
    // of the panel, which starts at x 3).
    int hintWidth = 0;
    // Worked number: a longest hint of 200 pixels gives 3 + 230 + 200 + 14 = 447, wider than the
    // 380 floor, so the window is 447 by 240.
    for (const QString &hint : {accountHint(), passwordHint(), longestHint()})
        hintWidth = qMax(hintWidth, fontMetrics().horizontalAdvance(hint));
    resize(qMax(380, 3 + 230 + hintWidth + 14), 240);
    // Places the widgets directly rather than waiting for a resize event, then starts on the login
    // panel.
    placeWidgets();
    SwitchPanel(Login);
}

void LoginWindow::buildLoginPanel()
{
    Pic2 = addPanel("Pic2", this);
    addLabel(11, tr("账 号："), Pic2, 60, 30);
    Text3 = addBox("Text3", Pic2, 110, 26, false);
    addLabel(10, tr("密 码："), Pic2, 60, 66);
    Text2 = addBox("Text2", Pic2, 110, 62, true);
    // A label longer than its place (in English) ends 4 pixels left of its box.
    for (QLabel *label : {tyh[11], tyh[10]})
        label->move(qMin(label->x(), Text2->x() - 4 - label->width()), label->y());
    Command1 = addButton("Command1", tr("登 陆"), Pic2, 110, 100);
    connect(Command1, &QPushButton::clicked, this, &LoginWindow::Command1_Click);
    // Index -1 keeps the two links out of tyh; they get their own object names instead.
    Label1 = addLabel(-1, tr("还没注册?"), Pic2, 90, 150);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = addLabel(-1, tr("找回密码？"), Pic2, 200, 150);
    Label2->setObjectName(QStringLiteral("Label2"));
    // QLabel has no click signal, so the event filter turns a left-button release on either link
    // into its action.
    for (QLabel *link : {Label1, Label2}) {
        link->setCursor(Qt::PointingHandCursor);
        SetReadableTextColour(link, Qt::blue);
        link->installEventFilter(this);
    }
}

void LoginWindow::buildRegistrationPanel()
{
    Pic1 = addPanel("Pic1", this);
    addLabel(0, tr("注册账号："), Pic1, 12, 22);
    zhanghao = addBox("zhanghao", Pic1, 80, 18, false);
    // Labels 2, 3 and 5 are the hint slots to the right of the three boxes; 5 starts empty and 2
    // and 3 get their rule hints below.
    addLabel(2, QString(), Pic1, 230, 22);
    addLabel(1, tr("设置密码："), Pic1, 12, 62);
    mima = addBox("mima", Pic1, 80, 58, true);
    addLabel(3, QString(), Pic1, 230, 62);
    addLabel(4, tr("重复密码："), Pic1, 12, 102);
    qmima = addBox("qmima", Pic1, 80, 98, true);
    addLabel(5, QString(), Pic1, 230, 102);
    setHint(2, accountHint(), false);
    setHint(3, passwordHint(), false);
    Command2 = addButton("Command2", tr("确认注册"), Pic1, 110, 145);
    connect(Command2, &QPushButton::clicked, this, &LoginWindow::Command2_Click);
    // The filter sees each box's FocusIn to refresh the hints.
    for (QLineEdit *box : {zhanghao, mima, qmima})
        box->installEventFilter(this);
}

QString LoginWindow::accountHint()
{
    return tr("可用字母,数字,汉字,3-10位");
}

QString LoginWindow::passwordHint()
{
    return tr("长度6-16位");
}

QString LoginWindow::longestHint()
{
    return tr("●密码不能少于6位不能多于16位");
}

// A label with index i >= 0 is stored in tyh[i] and named "tyh_<i>"; the indexes used are 0 to 5,
// 10 and 11 of the 12 slots.
QLabel *LoginWindow::addLabel(int i, const QString &text, QWidget *panel, int x, int y)
{
    auto *label = new QLabel(text, panel);
    label->move(x, y);
    label->adjustSize();
    if (i >= 0) {
        label->setObjectName(QStringLiteral("tyh_%1").arg(i));
        tyh[i] = label;
    }
    return label;
}

// Boxes are 145 by 24; password boxes hide what is typed.
QLineEdit *LoginWindow::addBox(const char *name, QWidget *panel, int x, int y, bool password)
{
    auto *box = new QLineEdit(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, 145, 24);
    if (password)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

// Any mode other than Login shows the registration panel.
void LoginWindow::SwitchPanel(int mode)
{
    const bool login = mode == Login;
    Pic2->setVisible(login);
    Pic1->setVisible(!login);
    ni_name->setText(login ? tr("用户登陆") : tr("用户注册"));
    ni_name->adjustSize();
}

// If another request is still out, its trigger is re-enabled at once, since that answer will now
// be dropped. Example: a login goes out as number 3, then a recovery as number 4; when the login
// answer arrives, 3 != 4 and it is ignored. m_pending is cleared before `answered` runs, so the
// handler may call giveBack or start a new request.
void LoginWindow::ask(Request request, const QString &path, std::function<void(const QString &)> answered)
{
    if (m_pending != Request::None)
        giveBack(m_pending);
    m_pending = request;
    const quint64 number = ++m_lastRequest;
    m_fetcher.fetchTextLater(ServiceBaseUrl() + path, this,
                             [this, number, answered](const QString &answer) {
                                 if (number != m_lastRequest)
                                     return;  // the window closed, or a newer request went out
                                 m_pending = Request::None;
                                 answered(answer);
                             });
}

// Returns "0" when the setting is missing.
QString LoginWindow::installationId() const
{
    return ReadSetting(m_settingsPath, "User", "Name", "0");
}

// The registration case also restores the caption that Command2_Click changes while waiting.
void LoginWindow::giveBack(Request request)
{
    switch (request) {
    case Request::Login:
        Command1->setEnabled(true);
        break;
    case Request::Recovery:
        Label2->setEnabled(true);
        break;
    case Request::Registration:
        Command2->setText(tr("确认注册"));
        Command2->setEnabled(true);
        break;
    case Request::None:
        break;
    }
}

// Closing only bumps the number; no trigger is given back, since the window is deleted on close.
void LoginWindow::closeEvent(QCloseEvent *event)
{
    // An answer still on its way finds the window closed and is dropped.
    ++m_lastRequest;
    m_pending = Request::None;
    QWidget::closeEvent(event);
}

void LoginWindow::tell(const QString &text)
{
    m_dialogs.tell(QString(), text);
}

// Login checks only that both boxes are filled and hold allowed characters; the length rules apply
// to registration alone.
void LoginWindow::Command1_Click()
{
    // Off while its request is out: a second click sends nothing.
    if (!Command1->isEnabled())
        return;
    const QString account = Text3->text();
    const QString password = Text2->text();
    if (account.isEmpty() || password.isEmpty())
        return tell(tr("请输入登录账号和密码"));
    if (!HasOnlyAllowedCharacters(account))
        return tell(tr("登录账号含有非法字符"));
    if (!HasOnlyAllowedCharacters(password))
        return tell(tr("密码含有非法字符"));

    Command1->setEnabled(false);
    // The account is captured by value, so what is stored after success is the name sent, not
    // whatever the box holds when the answer comes.
    ask(Request::Login, LoginRequestPath(account, password, installationId()), [this, account](const QString &answer) {
        if (answer == LoginAccepted) {
            // Saves and shows the name before closing; the close bumps m_lastRequest only after
            // this answer has been taken.
            loggedIn(account);
            close();
            return;
        }
        tell(LoginMessage(answer));
        giveBack(Request::Login);
    });
}

// An empty account is refused here, before the link is disabled.
void LoginWindow::Label2_Click()
{
    // Off while a request runs, and for good once a new password was shown.
    if (!Label2->isEnabled())
        return;
    const QString account = Text3->text();
    if (account.isEmpty())
        return tell(tr("找回密码必须输入账号！"));

    Label2->setEnabled(false);
    ask(Request::Recovery, RecoveryRequestPath(account, installationId()), [this](const QString &answer) {
        tell(RecoveryMessage(answer));
        // After a found password the link stays disabled for as long as this window lives.
        if (!RecoveryFoundPassword(answer))
            giveBack(Request::Recovery);
    });
}

// The checks run in this order: lengths, then the repeated password, then the characters. So "ab"
// with a matching pair still reports the length first.
void LoginWindow::Command2_Click()
{
    // Off while its request is out, and for good once the portal said this installation registered.
    if (!Command2->isEnabled())
        return;
    const QString account = zhanghao->text();
    const QString password = mima->text();
    if (!AccountLengthValid(account) || !PasswordLengthValid(password))
        return qmima_GotFocus();
    if (qmima->text() != password)
        return setHint(5, tr("●两次密码不一致"), true);
    if (!HasOnlyAllowedCharacters(account))
        return tell(tr("账号名含有非法字符(只能为数字-字母-汉字)"));
    if (!HasOnlyAllowedCharacters(password))
        return tell(tr("密码含有非法字符(只能为数字-字母-汉字)"));

    Command2->setEnabled(false);
    Command2->setText(tr("正在提交注册."));
    ask(Request::Registration, RegistrationRequestPath(account, password, installationId()),
        [this, account, password](const QString &answer) {
            // On success the user box and stored name change before the message is shown, and the
            // window closes after it.
            if (answer == RegistrationAccepted)
                loggedIn(account);
            tell(RegistrationMessage(answer, password));
            if (answer == RegistrationAccepted)
                close();
            else if (answer != AlreadyRegistered)
                giveBack(Request::Registration);
        });
}

// The stored "u_name" is what the main window reads at start to show the last user again.
void LoginWindow::loggedIn(const QString &account)
{
    WriteSetting("User", "u_name", account, m_settingsPath);
    ShowUserName(m_main, account);
}

// Hides denglu[1] and puts the name into denglu[0], cut to a display width of 16 by
// FitDisplayWidth. The main window compares denglu[0]'s text with the login caption to learn
// whether someone is logged in.
void LoginWindow::ShowUserName(MainWidgets &mainWidgets, const QString &account)
{
    mainWidgets.denglu[1]->hide();
    QLabel *name = mainWidgets.denglu[0];
    name->setText(FitDisplayWidth(account, 16));
    SetReadableTextColour(name, UserNameColour);
    name->adjustSize();
}

// Resizes the label to the new text, so a long error is not clipped.
void LoginWindow::setHint(int i, const QString &text, bool error)
{
    tyh[i]->setText(text);
    tyh[i]->adjustSize();
    SetReadableTextColour(tyh[i], error ? ErrorColour : HintColour);
}

// Only an error replaces the hint; a valid account leaves whatever hint label 2 already shows.
void LoginWindow::checkAccountHint()
{
    const QString account = zhanghao->text();
    if (account.isEmpty())
        setHint(2, tr("●用户名不能为空"), true);
    else if (!AccountLengthValid(account))
        setHint(2, tr("●用户名必须3-10位"), true);
}

void LoginWindow::checkPasswordHint()
{
    const QString password = mima->text();
    if (password.isEmpty())
        setHint(3, tr("●密码不能为空"), true);
    else if (!PasswordLengthValid(password))
        setHint(3, longestHint(), true);
}

// The focus hints cascade: the repeat box runs the password box's hint, which checks the account,
// then checks the password itself. Example: tabbing into the repeat box with a 2-character account
// marks label 2 red.
void LoginWindow::zhanghao_GotFocus()
{
    setHint(2, accountHint(), false);
}

void LoginWindow::mima_GotFocus()
{
    setHint(3, passwordHint(), false);
    checkAccountHint();
}

void LoginWindow::qmima_GotFocus()
{
    setHint(5, tr("重复确认密码"), false);
    mima_GotFocus();
    checkPasswordHint();
}

// Hover takes the cell from the hover strip at CloseHoverX, otherwise from the normal strip at
// CloseNormalX.
void LoginWindow::showGuan(bool hover)
{
    guan->setImage(m_main.ppt[hover ? HoverButtons : NormalButtons],
                   QRect(QPoint(hover ? CloseHoverX : CloseNormalX, 0), CloseSize));
}

// Schedules a repaint from the current strips and rounds the window's corners again.
void LoginWindow::F2_Paint()
{
    update();
    BorderlessFrame::RoundWindowCorners(this);
}

void LoginWindow::paintEvent(QPaintEvent *)
{
    // Nothing is painted while the frame strip is not loaded.
    const QPixmap &pieces = m_main.ppt[FramePieces];
    if (pieces.isNull())
        return;
    QPainter painter(this);
    PaintFramePieces(painter, pieces, Frame, size());
}

void LoginWindow::resizeEvent(QResizeEvent *)
{
    // A minimized window is not laid out again.
    if (!isMinimized())
        placeWidgets();
}

void LoginWindow::placeWidgets()
{
    F2_Paint();
    ni_name->move(15, 8);
    // Example: a 447 by 240 window gives both panels the rectangle (3, 26, 441, 210), and the
    // close button goes to x 409.
    const QRect panel(3, 26, width() - 6, height() - 30);
    Pic1->setGeometry(panel);
    Pic2->setGeometry(panel);
    guan->setGeometry(QRect(QPoint(width() - 38, 0), CloseSize));
    showGuan(false);
}

// Dragging anywhere on the window's surface moves it.
void LoginWindow::mousePressEvent(QMouseEvent *event)
{
    m_surfaceMove.pressed(event->buttons());
}

void LoginWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_surfaceMove.moved(this, event->buttons());
}

void LoginWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_surfaceMove.released();
}

// Focus events pass through unconsumed; a left click on either link is consumed after its action,
// so the label does not handle it too.
bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == zhanghao)
            zhanghao_GotFocus();
        else if (watched == mima)
            mima_GotFocus();
        else if (watched == qmima)
            qmima_GotFocus();
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            SwitchPanel(Registration);
            return true;
        }
        if (watched == Label2) {
            Label2_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
