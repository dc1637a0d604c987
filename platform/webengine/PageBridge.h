#pragma once
#include <QObject>
#include <QPoint>
#include <QString>

// The object the injected page script talks to over the web channel: it carries what
// only the page knows exactly (the raw text of a link) to the view.
class PageBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // The user clicked a private link; href is its attribute text as written in the page.
    void privateLinkClicked(const QString &href) { emit linkClicked(href); }
    // The user asked for a context menu at a screen position; href of the link there, or "".
    void contextMenu(const QString &href, int screenX, int screenY)
    {
        emit contextMenuRequested(href, QPoint(screenX, screenY));
    }

signals:
    void linkClicked(const QString &href);
    void contextMenuRequested(const QString &href, const QPoint &screenPos);
};
