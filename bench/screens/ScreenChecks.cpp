/*
 * Checks a live window from its screenshot and its widgets, and a web page from inside the page.
 * shoot grabs the screen under the window's frame and saves it. It then checks that the frame lies
 * in the work area, and that each given text is whole and contrasts with the colour colourBehind
 * finds under it. checkApart tests boxes for overlap and size, and checkPageFits fills
 * PageFitScript with the page and the view's hidden margins, then polls until the page answers.
 * Every check ends in fail or an "ok" line, so failures() and report() gather all calls in order.
 */
#include "ScreenChecks.h"
#include "RealWindow.h"

#include "shell/ReadableText.h"

#include <QAbstractButton>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>
#include <cstdio>

namespace {

// What lies behind a text in a rectangle of the picture: the commonest colour (close shades
// counted together, so a gradient counts as one) among the pixels that are not the text's own ink.
QColor colourBehind(const QImage &picture, const QRect &rect, const QColor &ink)
{
    struct Bucket {
        int count = 0;
        qint64 r = 0, g = 0, b = 0;
    };
    QHash<int, Bucket> buckets;
    const QRect inside = rect.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Pixels within 1.5:1 of the ink are taken as the text itself or its anti-aliased edge
            // and left out.
            if (ContrastRatio(pixel, ink) < 1.5)
                continue;
            // The key keeps the top four bits of each channel, giving 4096 buckets; e.g.
            // (200,100,50) gives 12<<8|6<<4|3 = 3171, and so does (207,111,63), while the sums
            // keep the exact mean.
            Bucket &bucket = buckets[(pixel.red() >> 4) << 8 | (pixel.green() >> 4) << 4 | pixel.blue() >> 4];
            ++bucket.count;
            bucket.r += pixel.red();
            bucket.g += pixel.green();
            bucket.b += pixel.blue();
        }
    const Bucket *best = nullptr;
    for (const Bucket &bucket : std::as_const(buckets))
        if (!best || bucket.count > best->count)
            best = &bucket;
    // When the rectangle lies outside the picture or all its pixels are ink-like, the ink itself
    // is returned, so the caller measures the ink against itself.
    if (!best)
        return ink;
    return QColor(int(best->r / best->count), int(best->g / best->count), int(best->b / best->count));
}

// Names a widget in messages: a label's or button's text, else its object name; shoot skips any
// widget for which this is empty.
QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return widget->objectName();
}

// Measures the page in the view once it is loaded and its address contains %1 (a JSON
// string): null before, else the view's width, the number of links and what does not fit.
// The window hides %2, %3 and %4 pixels of the view at its left, right and top.
const char *const PageFitScript = R"JS((function(page,hid){
if(document.readyState!='complete'||location.href.indexOf(page)<0)return null;
var d=document.documentElement,w=d.clientWidth,bad=[];
function name(e){return '"'+e.textContent.trim().slice(0,24)+'"';}
if(d.scrollWidth>w)bad.push('the page is '+d.scrollWidth+' px wide in a view of '+w);
document.querySelectorAll('body *').forEach(function(e){
  if(!(e instanceof HTMLElement)||e.getBoundingClientRect().width==0)return;
  var r=e.getBoundingClientRect();
  if(getComputedStyle(e).overflowX!='visible'&&e.scrollWidth>e.clientWidth)bad.push(name(e)+' is cut');
  if(/^H[1-6]$/.test(e.tagName)&&(r.left<0||r.right>w))bad.push('heading '+name(e)+' runs past the edge');
});
var walk=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),text;
while((text=walk.nextNode())){
  if(!text.data.trim()||text.parentElement.closest('script,style'))continue;
  var range=document.createRange();range.selectNodeContents(text);
  var t=range.getBoundingClientRect();
  if(t.width>0&&(t.left<hid.left||t.right>w-hid.right||t.top+window.scrollY<hid.top))
    bad.push('"'+text.data.trim().slice(0,24)+'" lies under the edge of the view');
}
var links=document.querySelectorAll('a');
links.forEach(function(a){
  var rs=a.getClientRects();
  if(rs.length!=1){bad.push('link '+name(a)+' breaks over '+rs.length+' lines');return;}
  if(rs[0].left<0||rs[0].right>w){bad.push('link '+name(a)+' runs past the edge');return;}
  window.scrollBy(0,rs[0].top-window.innerHeight/2);
  var r=a.getBoundingClientRect(),hit=document.elementFromPoint(r.left+r.width/2,r.top+r.height/2);
  if(!hit||!a.contains(hit))bad.push('link '+name(a)+' lies under something else');
});
window.scrollTo(0,0);
return {width:w,links:links.length,bad:bad};
})(%1,{left:%2,right:%3,top:%4}))JS";

} // namespace

// Keeps the line bare in failures() and with a FAIL mark in report(), so the report holds every
// check in order.
void ScreenChecks::fail(const QString &line)
{
    m_failures << line;
    m_report << QStringLiteral("FAIL ") + line;
}

void ScreenChecks::shoot(const QString &folder, const QString &name, QWidget *window, const QList<QWidget *> &texts)
{
    // Paint now what a change asked for: on a busy machine the queued paint may not have
    // reached the display yet, and the shot would show the window as it was before.
    window->repaint();
    QScreen *screen = window->screen();
    const QRect frame = window->frameGeometry();
    // Window id 0 grabs the whole screen, cut to the frame rectangle, so the shot shows the title
    // bar and whatever lies on top of the window.
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
    shot.save(path);
    std::printf("%s\n", qPrintable(path));

    const QRect area = screen->availableGeometry();
    // The whole frame, title bar included, must lie within the available geometry.
    if (!area.contains(frame))
        fail(QStringLiteral("%1: the window (%2,%3 %4x%5) leaves the work area (%6x%7)")
                 .arg(name).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                 .arg(area.width()).arg(area.height()));
    else
        m_report << QStringLiteral("ok   %1: inside the work area").arg(name);

    const QImage picture = shot.toImage();
    // The shot is in device pixels while widget positions are logical, so places are scaled by
    // this ratio.
    const qreal ratio = shot.devicePixelRatio();
    for (QWidget *text : texts) {
        if (!text || !text->isVisible() || textOf(text).isEmpty())
            continue;
        const QRect inWindow(text->mapTo(window, QPoint(0, 0)), text->size());
        const auto *label = qobject_cast<const QLabel *>(text);
        const bool wraps = label && label->wordWrap();
        // A text that does not wrap is cut when its widget is narrower than its size hint;
        // word-wrapped labels are exempt, since they can break their text over lines.
        if (!window->rect().contains(inWindow) || (!wraps && text->width() < text->sizeHint().width()))
            fail(QStringLiteral("%1: \"%2\" is cut").arg(name, textOf(text)));
        // Measured from the frame's corner, not the client area's, because the shot starts at the
        // frame; e.g. at ratio 2 a 100x30 widget at (10,20) from the frame covers (20,40) 200x60
        // in the picture.
        const QPoint at = text->mapToGlobal(QPoint(0, 0)) - frame.topLeft();
        const QRect place(QPointF(at * ratio).toPoint(), QSizeF(text->size() * ratio).toSize());
        const QColor ink = text->palette().color(QPalette::WindowText);
        const QColor behind = colourBehind(picture, place, ink);
        const double contrast = ContrastRatio(ink, behind);
        const QString line = QStringLiteral("%1: \"%2\" %3 on %4 reads %5:1")
                                 .arg(name, textOf(text), ink.name(), behind.name()).arg(contrast, 0, 'f', 2);
        if (contrast < 4.5)
            fail(line);
        else
            m_report << QStringLiteral("ok   ") + line;
    }
}

void ScreenChecks::checkApart(const QString &name, QWidget *window, const QList<QWidget *> &boxes)
{
    // Only failures added by this call decide whether the ok line is written.
    const qsizetype failedBefore = m_failures.size();
    QList<QRect> places;
    for (QWidget *box : boxes) {
        const QRect place(box->mapTo(window, QPoint(0, 0)), box->size());
        if (!window->rect().contains(place))
            fail(QStringLiteral("%1: \"%2\" sticks out of the window").arg(name, textOf(box)));
        if (box->width() < box->sizeHint().width() || box->height() < box->sizeHint().height())
            fail(QStringLiteral("%1: \"%2\" is cut").arg(name, textOf(box)));
        // Each box is compared with those before it, so a box overlapping two earlier ones fails
        // twice.
        for (const QRect &other : std::as_const(places))
            if (place.intersects(other))
                fail(QStringLiteral("%1: \"%2\" overlaps another box").arg(name, textOf(box)));
        places << place;
    }
    if (m_failures.size() == failedBefore)
        m_report << QStringLiteral("ok   %1: %2 boxes apart and whole").arg(name).arg(boxes.size());
}

void ScreenChecks::checkPageFits(const QString &name, QWidget *view, const QString &page, bool withLinks)
{
    // Anything but a visible web view fails the check at once.
    if (!qobject_cast<QWebEngineView *>(view) || !view->isVisible()) {
        fail(QStringLiteral("%1: no web view shows %2").arg(name, page));
        return;
    }
    // QJsonDocument holds only arrays and objects, so the page is wrapped in an array and the
    // brackets cut off, leaving a quoted, escaped JS string; e.g. js/music.html becomes
    // "js/music.html" with its quotes.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{page}).toJson(QJsonDocument::Compact));
    const QRect place = view->geometry();
    // Margins are the parts of the view beyond its parent's rectangle, both in parent coordinates;
    // e.g. a view at x = -10 hides 10 px at its left, and a view wholly inside its parent hides
    // nothing.
    const QRect shown = view->parentWidget() ? view->parentWidget()->rect() : place;
    const QString script = QString::fromUtf8(PageFitScript)
                               .arg(literal.mid(1).chopped(1))
                               .arg(qMax(0, shown.left() - place.left()))
                               .arg(qMax(0, place.right() - shown.right()))
                               .arg(qMax(0, shown.top() - place.top()));
    QVariantMap measures;
    (void)QTest::qWaitFor([&] {
        measures = PageValue(view, script, 2000).toMap();
        return !measures.isEmpty();
    }, 20000);
    if (measures.isEmpty()) {
        fail(QStringLiteral("%1: %2 did not show in the view").arg(name, page));
        return;
    }
    const QStringList misfits = measures.value("bad").toStringList();
    for (const QString &misfit : misfits)
        fail(QStringLiteral("%1: %2").arg(name, misfit));
    // A missing link replaces the ok line; when withLinks is false, zero links is still reported
    // as ok.
    if (withLinks && measures.value("links").toInt() == 0)
        fail(QStringLiteral("%1: the page shows no link").arg(name));
    else if (misfits.isEmpty())
        m_report << QStringLiteral("ok   %1: fits its %2-px view, %3 links whole and on top")
                        .arg(name).arg(measures.value("width").toInt()).arg(measures.value("links").toInt());
}
