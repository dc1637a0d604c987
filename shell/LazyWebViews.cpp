/*
 * Delays making each numbered web view until its holder widget is first shown. An event filter on
 * each holder calls make, which creates the view through the factory, applies the stored geometry
 * and page, and runs every callback registered through whenMade. Until then, open and place only
 * record the address and the rectangle. giveFirstTurnTo lets one view load first: views whose
 * holders show in the meantime wait until that view's first downloadComplete or the time limit.
 */
#include "shell/LazyWebViews.h"

#include "platform/WebView.h"

#include <QEvent>
#include <QWidget>

#include <utility>

void LazyWebViews::setHolder(int number, QWidget *holder)
{
    m_holders.at(number) = holder;
    holder->installEventFilter(this);
}

WebView *LazyWebViews::operator[](int number)
{
    WebView *view = m_views.at(number);
    // Indexing makes the view at once, even if its holder has never been shown.
    return view ? view : make(number);
}

void LazyWebViews::giveFirstTurnTo(int number, int maxWaitMs)
{
    m_firstTurn = number;
    m_firstTurnLimit.setSingleShot(true);
    connect(&m_firstTurnLimit, &QTimer::timeout, this, &LazyWebViews::endFirstTurn);
    m_firstTurnLimit.start(maxWaitMs);
}

void LazyWebViews::endFirstTurn()
{
    if (!m_firstTurn)
        return;
    m_firstTurn = 0;
    m_firstTurnLimit.stop();
    // A container hidden again meanwhile gets its view when it shows next.
    for (const int number : std::exchange(m_waitingForTurn, {}))
        if (!m_views.at(number) && m_holders.at(number)->isVisible())
            make(number);
}

void LazyWebViews::open(int number, const QString &url)
{
    if (WebView *view = m_views.at(number))
        view->navigate(url);
    else
        m_pages.at(number) = url;
}

void LazyWebViews::refresh(int number)
{
    if (WebView *view = m_views.at(number))
        view->refresh();
}

void LazyWebViews::place(int number, const QRect &geometry)
{
    m_places.at(number) = geometry;
    if (WebView *view = m_views.at(number))
        view->widget()->setGeometry(geometry);
}

void LazyWebViews::whenMade(std::function<void(int, WebView *)> setUp)
{
    for (int number = 1; number <= Count; ++number) {
        if (m_views.at(number))
            setUp(number, m_views.at(number));
    }
    m_setUps.push_back(std::move(setUp));
}

bool LazyWebViews::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        for (int number = 1; number <= Count; ++number) {
            if (watched != m_holders.at(number) || m_views.at(number))
                continue;
            if (m_firstTurn && m_firstTurn != number)
                m_waitingForTurn.push_back(number);
            else
                make(number);
        }
    }
    return QObject::eventFilter(watched, event);
}

WebView *LazyWebViews::make(int number)
{
    QWidget *holder = m_holders.at(number);
    WebView *view = m_factory->createWebView(QStringLiteral("Web%1").arg(number), holder);
    m_views.at(number) = view;
    // Removing the filter keeps later shows from making a second view.
    holder->removeEventFilter(this);
    if (number == m_firstTurn)
        connect(view, &WebView::downloadComplete, this, &LazyWebViews::endFirstTurn, Qt::SingleShotConnection);
    if (m_places.at(number).isValid())
        view->widget()->setGeometry(m_places.at(number));
    view->widget()->show();
    for (const auto &setUp : m_setUps)
        setUp(number, view);
    // The page opens after the setUps run, so their connections are in place before loading
    // begins.
    if (!m_pages.at(number).isEmpty())
        view->navigate(m_pages.at(number));
    return view;
}
