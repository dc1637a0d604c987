#pragma once
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

class QWidget;
class WebView;
class WebViewFactory;

// The main window's web views Web1..Web5, each made the first time it is needed: when
// the client reaches for it, or when the container that holds it is first shown. A view
// that nobody sees costs no page process until then; once made, it behaves as if it had
// been there from the start (its hooks, its place and the page it was pointed at).
class LazyWebViews : public QObject
{
    Q_OBJECT
public:
    static constexpr int Count = 5;

    // Views are made by factory; view `number` lives in holder.
    void setFactory(WebViewFactory *factory) { m_factory = factory; }
    void setHolder(int number, QWidget *holder);

    // View `number` (1..Count), made now when it does not exist yet.
    WebView *operator[](int number);
    // Makes view `number` now, before anything needs it.
    void makeNow(int number) { (*this)[number]; }
    // Views whose containers show before view `number` has finished its first page are made
    // once it has (or `maxWaitMs` after this call, whichever comes first), so that page loads
    // with the machine to itself. Called once, before view `number` is made.
    void giveFirstTurnTo(int number, int maxWaitMs);
    // View `number` when it exists, else nullptr.
    WebView *existing(int number) const { return m_views.at(number); }

    // Points view `number` at url: at once when it exists, else it opens url when made.
    void open(int number, const QString &url);
    // Reloads view `number` when it exists (a view made later opens its page fresh).
    void refresh(int number);
    // Places view `number` inside its holder: at once when it exists, else when made.
    void place(int number, const QRect &geometry);
    // Runs setUp on every view: at once on those that exist, on the others when made.
    void whenMade(std::function<void(int number, WebView *view)> setUp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WebView *make(int number);
    void endFirstTurn();

    WebViewFactory *m_factory = nullptr;
    std::array<QWidget *, Count + 1> m_holders{};
    std::array<WebView *, Count + 1> m_views{};
    std::array<QString, Count + 1> m_pages;
    std::array<QRect, Count + 1> m_places;
    std::vector<std::function<void(int, WebView *)>> m_setUps;
    int m_firstTurn = 0;           // the view whose first page comes first; 0 when none waits
    std::vector<int> m_waitingForTurn;
    QTimer m_firstTurnLimit;
};
