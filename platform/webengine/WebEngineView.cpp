#include "platform/webengine/WebEngineView.h"

#include "platform/webengine/PageBridge.h"
#include "platform/webengine/PrivateSchemes.h"
#include "platform/webengine/RendererMemoryGuard.h"
#include "platform/webengine/SilentPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// The world of the injected link script: the page's own scripts cannot reach it.
constexpr quint32 HooksWorld = QWebEngineScript::ApplicationWorld;

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isWebAddress(const QUrl &url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

// Whether QUrl would send other bytes than the ones written: it turns the escape form's
// "%u5927" into "%25u5927" (and then every "%" into "%25") and "|" into "%7C".
bool reencodedByQUrl(const QString &text, const QUrl &url)
{
    return url.toEncoded() != text.toUtf8();
}

// A page whose only work is to send the view to `text` through the engine's own URL
// parser, which keeps what the client wrote.
QString launchPage(const QString &text)
{
    // A JSON string in a script element; "<" written as an escape cannot end the element.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                                .replace(u'<', QStringLiteral("\\u003c"));
    return QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><script>location.replace(%1[0]);</script>")
        .arg(literal);
}

QWebEngineScript documentScript(const QString &name, const QString &source, quint32 world)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setWorldId(world);
    return script;
}
}

WebEngineView::WebEngineView(const QString &name, QWebEngineProfile *profile, QWidget *parent)
    : WebView(parent),
      m_view(new QWebEngineView(parent)),
      m_page(new SilentPage(profile,
                            [this](const QUrl &url, QWebEnginePage::NavigationType type) {
                                return acceptNavigation(url, type);
                            },
                            m_view)),
      m_bridge(new PageBridge(this))
{
    setObjectName(name);
    m_view->setObjectName(name);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    QWebEngineSettings *settings = m_page->settings();
    settings->setDefaultTextEncoding(QStringLiteral("UTF-8"));
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Pages that name no font (the history lists) read in the desktop's sans-serif face, as
    // the rest of the client does, not in a serif one.
    settings->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("WenQuanYi Micro Hei"));
    settings->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("WenQuanYi Micro Hei"));

    auto *channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("zorbidudBridge"), m_bridge);
    m_page->setWebChannel(channel, HooksWorld);
    injectScripts(name);

    connect(m_bridge, &PageBridge::linkClicked, this, &WebEngineView::onPrivateLinkClicked);
    connect(m_bridge, &PageBridge::contextMenuRequested, this, &WebView::contextMenuRequested);
    connect(m_view, &QWidget::customContextMenuRequested, this, &WebEngineView::onEngineContextMenu);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineView::onLoadingChanged);
    // A renderer that crashed, or that the memory guard stopped, leaves the page blank: the
    // view reports it as a failed page, so the portal's error panel (with its retry) shows.
    new RendererMemoryGuard(m_page);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                // A page still loading reports its load as failed by itself.
                if (status == QWebEnginePage::NormalTerminationStatus || m_loading)
                    return;
                emit navigateError(currentUrl());
                emit downloadComplete();
            });
    // A link or script asking for a new window opens its page in this view, past the handler.
    connect(m_page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) { navigate(request.requestedUrl().toString()); });
}

WebEngineView::~WebEngineView()
{
    delete m_view; // with its page, also when the view has no parent widget
}

void WebEngineView::injectScripts(const QString &name)
{
    // The view's name, readable by anyone looking at the page (end-to-end tests through
    // the DevTools port), and not writable by the page.
    const QString nameLiteral = QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact));
    const QString identity = QStringLiteral(
        "Object.defineProperty(window, 'zorbidudView', {value: %1[0], enumerable: false});").arg(nameLiteral);
    const QString hooks = resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))
        + resourceText(QStringLiteral(":/zorbidud/page_hooks.js"));

    QWebEngineScriptCollection &scripts = m_page->scripts();
    scripts.insert(documentScript(QStringLiteral("zorbidud-identity"), identity, QWebEngineScript::MainWorld));
    scripts.insert(documentScript(QStringLiteral("zorbidud-hooks"), hooks, HooksWorld));
}

QWidget *WebEngineView::widget()
{
    return m_view;
}

void WebEngineView::load(const QString &url)
{
    const QUrl target = url.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(url) : QUrl(url);
    // A private link that no handler took, or text that is no address: nothing to show.
    if (!target.isValid() || target.scheme().isEmpty() || PrivateSchemes::isPrivate(target))
        return;
    m_loadedText = url;
    m_loadedUrl = target;
    // Deferred: this may run inside the engine's own navigation callback (a handler that
    // re-navigates), where starting another load is not safe.
    QTimer::singleShot(0, m_page, [this, url, target] {
        if (isWebAddress(target) && reencodedByQUrl(url, target)) {
            openAsWritten(url, target);
        } else {
            m_openedByScript.clear();
            m_page->load(target);
        }
    });
}

void WebEngineView::openAsWritten(const QString &text, const QUrl &target)
{
    // Every load from C++ goes through QUrl, which cannot hold what the portal's addresses
    // hold. A small page of our own asks the engine to go there instead, whatever the view
    // showed before (a web page, a local page, the error page or nothing yet). The engine
    // takes its going on as a redirect within the same load: one page begins and completes,
    // and the view's history holds the address alone.
    m_openedByScript = target;
    m_page->setHtml(launchPage(text));
}

bool WebEngineView::acceptNavigation(const QUrl &url, QWebEnginePage::NavigationType type)
{
    if (!m_openedByScript.isEmpty() && url == m_openedByScript) {
        m_openedByScript.clear();  // started by load(): the handler has seen it
        return true;
    }
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:    // started by load(): the handler has seen it
    case QWebEnginePage::NavigationTypeReload:   // the page already shown
    case QWebEnginePage::NavigationTypeRedirect: // the handler saw the address that redirected
        return !PrivateSchemes::isPrivate(url);
    default:
        break;
    }
    // A private link the page script did not stop (it stops clicks and script navigations):
    // its text is only what the engine kept of it, and the engine never loads it.
    const QString text = url.toString();
    if (PrivateSchemes::isPrivate(url) || !url.isValid()) {
        if (!text.isEmpty())
            beforeNavigate(text);
        return false;
    }
    return !beforeNavigate(text);
}

void WebEngineView::onPrivateLinkClicked(const QString &href)
{
    navigate(href);
}

void WebEngineView::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loading = true;
        emit downloadBegin();
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        emit navigateError(textOf(info.url()));
        emit downloadComplete();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        emit downloadComplete();
        break;
    }
    m_loading = false;
}

void WebEngineView::onEngineContextMenu(const QPoint &pos)
{
    // Reached only when the page script did not take the menu (e.g. scripts disabled).
    const QWebEngineContextMenuRequest *request = m_view->lastContextMenuRequest();
    emit contextMenuRequested(request ? textOf(request->linkUrl()) : QString(), m_view->mapToGlobal(pos));
}

QString WebEngineView::textOf(const QUrl &url) const
{
    return url == m_loadedUrl ? m_loadedText : url.toString();
}

void WebEngineView::refresh()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebEngineView::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineView::goForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEngineView::copy()
{
    m_page->triggerAction(QWebEnginePage::Copy);
}

void WebEngineView::paste()
{
    m_page->triggerAction(QWebEnginePage::Paste);
}

void WebEngineView::setSilent(bool silent)
{
    m_page->setSilent(silent);
}

QString WebEngineView::currentUrl() const
{
    return textOf(m_page->url());
}
