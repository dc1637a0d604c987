#include "accounts/AccountRequests.h"

#include "web/EscapeText.h"

#include <QList>

namespace {

const QString Busy = QStringLiteral("错误，网络繁忙，请重新尝试！");
const QString Invalid = QStringLiteral("用户名或密码输入有误！");
const QString PasswordFound = QStringLiteral("你的密码为");

// Length in characters as the user sees them (a character outside the BMP counts once).
int characterCount(const QString &text)
{
    return int(text.toUcs4().size());
}

}  // namespace

QString LoginRequestPath(const QString &account, const QString &password, const QString &installationId)
{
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
    if (answer == LoginAccepted)
        return QString();
    if (answer == QLatin1String("0"))
        return QStringLiteral("该用户名不存在，请重新输入！");
    if (answer == QLatin1String("2"))
        return QStringLiteral("密码错误，请重新输入密码！");
    if (answer == QLatin1String("3"))
        return Invalid;
    return Busy;
}

QString RegistrationMessage(const QString &answer, const QString &password)
{
    if (answer == RegistrationAccepted)
        return QStringLiteral("注册成功!请牢记你的密码：") + password;
    if (answer == QLatin1String("1"))
        return QStringLiteral("该用户名已经存在！");
    if (answer == AlreadyRegistered)
        return QStringLiteral("你已经注册过，请不要重复注册！");
    if (answer == QLatin1String("3"))
        return Invalid;
    return Busy;
}

bool RecoveryFoundPassword(const QString &answer)
{
    return answer.contains(PasswordFound);
}

QString RecoveryMessage(const QString &answer)
{
    if (answer == QLatin1String("5"))
        return QStringLiteral("用户名错误无法找回密码!");
    if (RecoveryFoundPassword(answer))
        return answer;
    return QStringLiteral("网络繁忙，请稍后尝试！");
}

bool HasOnlyAllowedCharacters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool allowed = (code >= 95 && code <= 122) || (code >= '0' && code <= '9') || code > 0x7F;
        if (!allowed)
            return false;
    }
    return true;
}

bool AccountLengthValid(const QString &account)
{
    const int length = characterCount(account);
    return length >= 3 && length <= 10;
}

bool PasswordLengthValid(const QString &password)
{
    const int length = characterCount(password);
    return length >= 6 && length <= 16;
}
