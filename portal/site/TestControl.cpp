/*
 * Keeps one misbehaviour rule per path key and rewrites a finished response by it. set() and
 * setFromText() fill the table, apply() looks up keys in keyOf()'s form, and describe() reports
 * the table. A Normal rule with no delay is never stored, so each stored rule changes something.
 */
#include "site/TestControl.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int SlowDefaultMs = 5000;
// The bound that set() clamps every delay to: two minutes.
constexpr int LongestDelayMs = 120000;

// Maps modes back to parseMode's names. "slow" has no mode of its own, so a slow rule is reported
// as "normal" with its delay.
const char *modeName(TestControl::Mode mode)
{
    switch (mode) {
    case TestControl::Fail: return "fail";
    case TestControl::Garbage: return "garbage";
    case TestControl::Empty: return "empty";
    case TestControl::Drop: return "drop";
    case TestControl::Endless: return "endless";
    case TestControl::LineBreak: return "crlf";
    case TestControl::Separator: return "amp";
    case TestControl::Nul: return "nul";
    case TestControl::Normal: break;
    }
    return "normal";
}

} // namespace

bool TestControl::parseMode(const QString &name, Mode &mode, int &defaultDelay)
{
    // Every name but "slow" leaves the default delay at zero; an unknown name returns false
    // without touching `mode`.
    defaultDelay = 0;
    if (name == u"normal")
        mode = Normal;
    else if (name == u"slow") {
        mode = Normal;
        defaultDelay = SlowDefaultMs;
    } else if (name == u"fail")
        mode = Fail;
    else if (name == u"garbage")
        mode = Garbage;
    else if (name == u"empty")
        mode = Empty;
    else if (name == u"drop")
        mode = Drop;
    else if (name == u"endless")
        mode = Endless;
    else if (name == u"crlf")
        mode = LineBreak;
    else if (name == u"amp")
        mode = Separator;
    else if (name == u"nul")
        mode = Nul;
    else
        return false;
    return true;
}

QString TestControl::keyOf(const QByteArray &path)
{
    // Drops the first byte, the leading "/", whatever it is.
    const QString key = QString::fromLatin1(path.mid(1));
    return key.isEmpty() ? QStringLiteral("home") : key;
}

void TestControl::set(const QString &path, const Rule &rule)
{
    const QString key = path.isEmpty() || path == u"/" ? QStringLiteral("home") : path;
    // Removing a no-op rule instead of storing it keeps describe() to the rules in force, and lets
    // "path=normal" undo an earlier rule.
    if (rule.mode == Normal && rule.delayMs == 0)
        m_rules.remove(key);
    else
        m_rules.insert(key, {rule.mode, qBound(0, rule.delayMs, LongestDelayMs)});
}

bool TestControl::setFromText(const QString &text)
{
    const int equals = text.indexOf(u'=');
    // Also rejects an empty path ("=fail").
    if (equals <= 0)
        return false;
    QString modeText = text.mid(equals + 1);
    int delay = -1;
    const int colon = modeText.indexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        delay = modeText.mid(colon + 1).toInt(&ok);
        if (!ok || delay < 0)
            return false;
        modeText.truncate(colon);
    }
    Rule rule;
    int defaultDelay = 0;
    if (!parseMode(modeText, rule.mode, defaultDelay))
        return false;
    // Examples: "h.asp=slow" gives Normal with 5000 ms, "h.asp=fail:200" gives Fail with 200 ms,
    // and "h.asp=slow:0" sets the delay to zero and so removes the rule.
    rule.delayMs = delay >= 0 ? delay : defaultDelay;
    set(text.left(equals), rule);
    return true;
}

void TestControl::clear()
{
    m_rules.clear();
}

void TestControl::apply(const QString &path, HttpResponse &response) const
{
    // The lookup is by exact key, so callers pass keyOf()'s form, not the raw path.
    const auto rule = m_rules.constFind(path);
    if (rule == m_rules.constEnd())
        return;
    switch (rule->mode) {
    // Fail, Garbage, Empty and Endless replace the whole answer, and Drop only flags it; the last
    // three modes keep the normal status and prepend to its body.
    case Fail:
        response = HttpResponse::text(500, QStringLiteral("服务器内部错误（测试控制）").toUtf8());
        break;
    case Garbage:
        response = HttpResponse::text(200, QStringLiteral("#@!乱码 garbage 0 1 \x01 <html>").toUtf8());
        break;
    case Empty:
        response = HttpResponse::text(200, QByteArray());
        break;
    case Drop:
        response.drop = true;
        break;
    case Endless:
        response = HttpResponse::text(200, QByteArray());
        response.endless = true;
        break;
    case LineBreak:
        // A forged history line, as a hostile service would try to slip in.
        response.body.prepend("\r\n666|%u4F2A%u9020|e|http%3A//127.0.0.1/forged.mp4|1|1|0\r\n");
        break;
    case Separator:
        response.body.prepend("&&&");
        break;
    case Nul:
        response.body.prepend(QByteArray(1, '\0'));
        break;
    case Normal:
        break;
    }
    // The delay holds for every mode, so a Normal rule still answers late.
    response.delayMs = rule->delayMs;
}

QByteArray TestControl::describe() const
{
    QJsonObject rules;
    for (auto it = m_rules.constBegin(); it != m_rules.constEnd(); ++it)
        rules.insert(it.key(), QJsonObject{{"mode", modeName(it->mode)}, {"delay", it->delayMs}});
    return QJsonDocument(rules).toJson(QJsonDocument::Compact);
}
