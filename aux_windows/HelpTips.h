#pragma once
#include <QWidget>
#include <array>

class QLabel;

// The help tips window: six short pages of tips under "你知道吗", one at a time.
class HelpTips : public QWidget
{
    Q_OBJECT
public:
    // `downloadFolder`: where downloaded media go, which the fifth tip names.
    HelpTips(QWidget *mainWindow, const QString &downloadFolder);

    // "下一条": shows the next tip, after the sixth the first again.
    void next_Click();
    // The tip shown now, 0..5.
    int counter() const { return m_counter; }
    QWidget *page(int i) const { return m_pages[i]; }
    QString numberText() const;

private:
    void showPage(int index);

    std::array<QWidget *, 6> m_pages{};
    QLabel *m_number = nullptr;
    int m_counter = 0;
};
