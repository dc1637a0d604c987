#pragma once
// What a screenshot of one window can tell: the window lies inside the screen's work area,
// the settings boxes do not overlap, and the named texts read at 4.5:1 or better against
// what the screenshot shows behind them; and whether a page fits the web view showing it.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class ScreenChecks
{
public:
    // Saves the screenshot of `window` (with the desktop's frame) as <folder>/<name>.png and
    // checks it; `texts` are the widgets whose text must read.
    void shoot(const QString &folder, const QString &name, QWidget *window, const QList<QWidget *> &texts);
    // Checks that the given boxes of a window lie apart and inside it.
    void checkApart(const QString &name, QWidget *window, const QList<QWidget *> &boxes);
    // Waits (up to 20 s) until the web view shows a page whose address contains `page`, then
    // checks that the page fits the view: nothing wider than the view, no text under the
    // parts of the view its window hides, no heading or box cutting its text, and every link
    // on one line, inside the view and on top where it shows; `withLinks`: the page must show links.
    void checkPageFits(const QString &name, QWidget *view, const QString &page, bool withLinks);

    // One line per check that failed, and one per check made.
    QStringList failures() const { return m_failures; }
    QStringList report() const { return m_report; }
    // Records a check that failed.
    void fail(const QString &line);

private:

    QStringList m_failures;
    QStringList m_report;
};
