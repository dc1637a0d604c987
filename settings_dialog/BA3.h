#pragma once
#include <QWidget>
#include <array>

class DownloadsPage;
class PopupMenus;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class TransportBar;
struct MainWidgets;

// The settings window: an about page, a page of check boxes over the two-state options of
// config.ini, and the downloads page. It is loaded hidden with the main window and owns the
// client's popup menus.
class BA3 : public QWidget
{
    Q_OBJECT
public:
    BA3(QWidget *mainWindow, const QString &settingsPath);

    PopupMenus &menus() { return *m_menus; }

    // The number of pages (and tabs).
    static constexpr int PageCount = 3;
    // The tab of the downloads page.
    static constexpr int DownloadsTab = 2;

    // Shows page 0 (about), 1 (settings) or 2 (downloads).
    void d_z_Click(int tab);
    // Puts the downloads page in its place; it loads and applies with the others.
    void setDownloadsPage(DownloadsPage *page);
    // Saves the boxes into config.ini, and applies the downloads page.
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
    std::array<QLabel *, PageCount> m_tabs{};
    std::array<QWidget *, PageCount> m_pages{};
    DownloadsPage *m_downloads = nullptr;
    std::array<QCheckBox *, 9> m_boxes{};
    QLabel *m_header = nullptr;
    QStackedLayout *m_pageStack = nullptr;
};
