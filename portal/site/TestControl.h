#pragma once
#include "core/http/HttpMessage.h"

#include <QHash>
#include <QString>

// Lets tests make any page or service of the portal misbehave: answer late,
// fail with an error status, answer garbage or nothing, drop the connection, send a
// body that never ends, or put a line break, "&&&" or a NUL in front of the normal answer.
class TestControl
{
public:
    enum Mode { Normal, Fail, Garbage, Empty, Drop, Endless, LineBreak, Separator, Nul };

    struct Rule
    {
        Mode mode = Normal;
        int delayMs = 0;
    };

    // Sets the rule of one path ("h.asp", "tj/dl.asp", "home" for the home page).
    void set(const QString &path, const Rule &rule);
    // Reads "<path>=<mode>[:<delay ms>]" (modes: normal, slow, fail, garbage, empty, drop,
    // endless, crlf, amp, nul). False when malformed.
    bool setFromText(const QString &text);
    void clear();

    // Applies the rule of this path to the normal answer.
    void apply(const QString &path, HttpResponse &response) const;

    // The rules in force, as JSON text.
    QByteArray describe() const;

    static bool parseMode(const QString &name, Mode &mode, int &defaultDelay);
    // The key for a request path: "/tj/dl.asp" -> "tj/dl.asp", "/" -> "home".
    static QString keyOf(const QByteArray &path);

private:
    QHash<QString, Rule> m_rules;
};
