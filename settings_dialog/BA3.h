#pragma once
#include <QWidget>
#include <array>

class PopupMenus;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class TransportBar;
struct MainWidgets;

// The settings window: an about page and a page of check boxes over the two-state options
// of config.ini. It is loaded hidden with the main window and owns the client's popup menus.
class BA3 : public QWidget
{
    Q_OBJECT
public:
    BA3(QWidget *mainWindow, const QString &settingsPath);

    PopupMenus &menus() { return *m_menus; }

    // Shows page 0 (about) or 1 (settings).
    void d_z_Click(int tab);
    // Saves the boxes into config.ini.
    void cmdApply_Click();
    // Saves and closes.
    void cmdOK_Click();
    // Closes without saving.
    void cmdCancel_Click();

    // Arms the automatic shutdown at the end of playback.
    void kaiqi_Click(MainWidgets &w, TransportBar &transport);
    // Disarms it.
    void quxiao_Click(MainWidgets &w, TransportBar &transport);

    QCheckBox *box(int i) const { return m_boxes[i]; }
    QWidget *page(int i) const { return m_pages[i]; }
    QString header() const;

    static inline const QString ArmedTip = QStringLiteral("已开启自动关机");
    static inline const QString DisarmedTip = QStringLiteral("计划关机");

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    // The shutdown state lives in the shutdown button's tooltip and picture and the menu's marks.
    void setShutdownArmed(MainWidgets &w, TransportBar &transport, bool armed);
    void loadBoxes();

    QString m_settingsPath;
    PopupMenus *m_menus;
    std::array<QLabel *, 2> m_tabs{};
    std::array<QWidget *, 2> m_pages{};
    std::array<QCheckBox *, 9> m_boxes{};
    QLabel *m_header = nullptr;
    QStackedLayout *m_pageStack = nullptr;
};
