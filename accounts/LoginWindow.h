#pragma once
#include "shell/SurfaceMove.h"

#include <QWidget>
#include <array>
#include <functional>

struct MainWidgets;
class Dialogs;
class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;
class UrlFetcher;

// The login window "users": a small skinned window with a login panel (with password
// recovery) and a registration panel that checks what is typed field by field.
class LoginWindow : public QWidget
{
    Q_OBJECT
public:
    enum Panel { Registration = 0, Login = 1 };

    // `mainWidgets` gives the skin strips (read whenever the window paints) and the user box
    // labels changed after a login; `mainWindow` owns the window.
    LoginWindow(MainWidgets &mainWidgets, UrlFetcher &fetcher, Dialogs &dialogs, const QString &settingsPath,
                QWidget *mainWindow);

    // Shows the login panel (Login) or the registration panel (Registration).
    void SwitchPanel(int mode);
    // Logs in with the account and password of the login panel.
    void Command1_Click();
    // Registers the account of the registration panel.
    void Command2_Click();
    // Asks the portal for the forgotten password of the login panel's account.
    void Label2_Click();
    // Repaints the frame from the main window's current skin (also after a skin change).
    void F2_Paint();
    // The hints shown when the user clicks into the registration boxes.
    void zhanghao_GotFocus();
    void mima_GotFocus();
    void qmima_GotFocus();

    // Shows a logged-in user's name in the main window's user box.
    static void ShowUserName(MainWidgets &mainWidgets, const QString &account);

    QLabel *title() const { return ni_name; }
    PictureButton *closeButton() const { return guan; }
    QWidget *loginPanel() const { return Pic2; }
    QWidget *registrationPanel() const { return Pic1; }
    QLineEdit *loginAccount() const { return Text3; }
    QLineEdit *loginPassword() const { return Text2; }
    QPushButton *loginButton() const { return Command1; }
    QLabel *registerLink() const { return Label1; }
    QLabel *recoveryLink() const { return Label2; }
    QLineEdit *newAccount() const { return zhanghao; }
    QLineEdit *newPassword() const { return mima; }
    QLineEdit *repeatedPassword() const { return qmima; }
    QPushButton *registerButton() const { return Command2; }
    QLabel *label(int i) const { return tyh.at(i); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The portal requests and the trigger each comes from.
    enum class Request { None, Login, Recovery, Registration };

    // The window moves by its surface.
    SurfaceMove m_surfaceMove;
    // The request out, whose answer is awaited, and the number of the last one sent (or of
    // the close): an answer with an older number is dropped.
    Request m_pending = Request::None;
    quint64 m_lastRequest = 0;

    void buildLoginPanel();
    void buildRegistrationPanel();
    // Repaints the frame and places the title, the panels and the close button for the size.
    void placeWidgets();
    QLabel *addLabel(int i, const QString &text, QWidget *panel, int x, int y);
    // The hints beside the registration boxes: the name's rule, the password's, and the
    // password's when it is too long.
    static QString accountHint();
    static QString passwordHint();
    static QString longestHint();
    QLineEdit *addBox(const char *name, QWidget *panel, int x, int y, bool password);
    void setHint(int i, const QString &text, bool error);
    void checkAccountHint();
    void checkPasswordHint();
    void showGuan(bool hover);
    // Sends a request to the portal while the window goes on; `answered` gets its answer
    // ("" on failure) unless the window closed or a newer request went out meanwhile, which
    // gives the older request's trigger back to the user.
    void ask(Request request, const QString &path, std::function<void(const QString &)> answered);
    // Makes a request's trigger usable again, as before the request.
    void giveBack(Request request);
    // This installation's id, read afresh for every request.
    QString installationId() const;
    // What a login or registration changes: the stored name, the user box.
    void loggedIn(const QString &account);
    void tell(const QString &text);

    MainWidgets &m_main;
    UrlFetcher &m_fetcher;
    Dialogs &m_dialogs;
    QString m_settingsPath;
    QLabel *ni_name = nullptr;
    PictureButton *guan = nullptr;
    QWidget *Pic2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QWidget *Pic1 = nullptr;
    QLineEdit *zhanghao = nullptr;
    QLineEdit *mima = nullptr;
    QLineEdit *qmima = nullptr;
    QPushButton *Command2 = nullptr;
    std::array<QLabel *, 12> tyh{};
};
