#pragma once
#include <QJsonObject>
#include <QString>

namespace TerminalProtocol {

// Sends one request to the terminal listening on `socketPath` and waits for its answer: an
// empty object when no terminal takes the connection within connectMs or no whole answer
// comes within answerMs.
QJsonObject ask(const QString &socketPath, const QJsonObject &request, int connectMs, int answerMs);

}  // namespace TerminalProtocol
