/*
 * Builds the portal's account request paths and turns the portal's short text answers into what
 * the user is told, plus the local rules a typed account or password must pass before anything is
 * sent. Callers build a path with one of the three path functions, send it, then pass the answer
 * to the matching message function. Each message function compares the answer with fixed codes; an
 * unmatched answer, including an empty one, falls through to a busy message.
 */
#include "accounts/AccountRequests.h"

#include "core/text/EscapeText.h"

#include <QCoreApplication>
#include <QList>

namespace {

// The words of the portal's answer that holds a found password.
const QString PasswordFound = QStringLiteral("你的密码为");

// What the user reads when the portal is busy, or refuses the name or password given.
QString busy()
{
    // Shared by login and registration as their fallback for any answer they do not recognise.
    return QCoreApplication::translate("AccountRequests", "错误，网络繁忙，请重新尝试！");
}

QString invalid()
{
    return QCoreApplication::translate("AccountRequests", "用户名或密码输入有误！");
}

// Length in characters as the user sees them (a character outside the BMP counts once).
int characterCount(const QString &text)
{
    // Counts code points, so a character stored as a surrogate pair counts as one, not two.
    return int(text.toUcs4().size());
}

}  // namespace

QString LoginRequestPath(const QString &account, const QString &password, const QString &installationId)
{
    // Account and password go through EscapeText; the installation id is appended as it is.
    return "tj/dl.asp?ac=dl&user=" + EscapeText(account) + "&mima=" + EscapeText(password) + "&tt=" + installationId;
}

QString RecoveryRequestPath(const QString &account, const QString &installationId)
{
    return "tj/dl.asp?ac=zz&user=" + EscapeText(account) + "&tt=" + installationId;
}

QString RegistrationRequestPath(const QString &account, const QString &password, const QString &installationId)
{
    return "tj/reg.asp?user=" + EscapeText(account) + "&mima=" + EscapeText(password) + "&tt=" + installationId;
}

QString LoginMessage(const QString &answer)
{
    // "1" gives an empty message, which tells the caller that no error is to be shown.
    if (answer == LoginAccepted)
        return QString();
    if (answer == QLatin1String("0"))
        return QCoreApplication::translate("AccountRequests", "该用户名不存在，请重新输入！");
    if (answer == QLatin1String("2"))
        return QCoreApplication::translate("AccountRequests", "密码错误，请重新输入密码！");
    if (answer == QLatin1String("3"))
        return invalid();
    return busy();
}

QString RegistrationMessage(const QString &answer, const QString &password)
{
    // On success the message repeats the password the user typed, filled into %1.
    if (answer == RegistrationAccepted)
        return QCoreApplication::translate("AccountRequests", "注册成功!请牢记你的密码：%1").arg(password);
    if (answer == QLatin1String("1"))
        return QCoreApplication::translate("AccountRequests", "该用户名已经存在！");
    if (answer == AlreadyRegistered)
        return QCoreApplication::translate("AccountRequests", "你已经注册过，请不要重复注册！");
    if (answer == QLatin1String("3"))
        return invalid();
    return busy();
}

bool RecoveryFoundPassword(const QString &answer)
{
    return answer.contains(PasswordFound);
}

QString RecoveryMessage(const QString &answer)
{
    // "5" is checked first, so that exact answer gets its own message even before the password
    // search.
    if (answer == QLatin1String("5"))
        return QCoreApplication::translate("AccountRequests", "用户名错误无法找回密码!");
    // The portal's whole answer is shown as it stands, since it holds the password.
    if (RecoveryFoundPassword(answer))
        return answer;
    return QCoreApplication::translate("AccountRequests", "网络繁忙，请稍后尝试！");
}

bool HasOnlyAllowedCharacters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // 95 to 122 covers '_', '`' and a to z; uppercase A to Z (65 to 90) and '-' are rejected,
        // so "Abc" fails at 'A'. Every code above 0x7F passes, surrogate halves included.
        const bool allowed = (code >= 95 && code <= 122) || (code >= '0' && code <= '9') || code > 0x7F;
        if (!allowed)
            return false;
    }
    return true;
}

bool AccountLengthValid(const QString &account)
{
    const int length = characterCount(account);
    // Example: "ab" (2) fails, "abc" (3) passes, eleven Chinese characters (11) fail.
    return length >= 3 && length <= 10;
}

bool PasswordLengthValid(const QString &password)
{
    const int length = characterCount(password);
    // Example: a 5-character password fails, one of 6 or 16 passes, one of 17 fails.
    return length >= 6 && length <= 16;
}
