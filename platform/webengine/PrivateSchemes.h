#pragma once
#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QUrl;

// The client's private link forms ("ozlavod://", "razeri://", "open://", "delk://"):
// the engine must route them to the before-navigate hook and never load them.
namespace PrivateSchemes {
// Declares the schemes to the engine; must run before the application object exists.
void registerWithEngine();
// True when the address uses one of the private schemes.
bool isPrivate(const QUrl &url);
// The scheme names, lower case.
const QList<QByteArray> &names();
}

// Refuses every request for a private scheme. Installing it is what makes the engine
// show such navigations to acceptNavigationRequest instead of blocking them unseen.
class PrivateSchemeRefuser : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
