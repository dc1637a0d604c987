/*
 * Turns the query strings of the login, recovery and registration pages into short reply bodies.
 * Names and passwords are decoded, then checked for length and characters before any AccountStore
 * lookup. Registration also binds an account to the sending installation id, and only that id can
 * later get a temporary password.
 */
#include "site/AccountServices.h"
#include "site/AccountStore.h"
#include "site/QueryText.h"

#include <QRandomGenerator>

namespace {

// Login accepts up to 64 characters, more than registration allows; longer input answers "3"
// without a lookup.
constexpr int LongestLoginText = 64;

bool validRegistration(const QString &name, const QString &password)
{
    // Names must be 3 to 10 characters and passwords 6 to 16: "ab" fails, while "abc" with
    // "secret1" passes.
    return name.size() >= 3 && name.size() <= 10 && password.size() >= 6 && password.size() <= 16
        && HasOnlyAccountCharacters(name) && HasOnlyAccountCharacters(password);
}

QString temporaryPassword()
{
    // The array holds 31 characters (no i, l, o, 0 or 1) plus its terminator; bounding by sizeof
    // minus 1 keeps the terminator from being picked.
    static const char letters[] = "abcdefghjkmnpqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 8; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return password;
}

QByteArray loginReply(const AccountStore &store, const QByteArray &query)
{
    const QString name = DecodeEscaped(QueryValue(query, "user"));
    const QString password = DecodeEscaped(QueryValue(query, "mima"));
    if (name.isEmpty() || password.isEmpty() || name.size() > LongestLoginText || password.size() > LongestLoginText
        || !HasOnlyAccountCharacters(name) || !HasOnlyAccountCharacters(password))
        return "3";
    // An unknown account is answered before any password check.
    if (!store.accountExists(name))
        return "0";
    return store.passwordMatches(name, password) ? "1" : "2";
}

QByteArray recoveryReply(AccountStore &store, const QByteArray &query)
{
    const QString name = DecodeEscaped(QueryValue(query, "user"));
    const QString installation = DecodeQueryText(QueryValue(query, "tt"));
    // Only the installation that registered the account may have a new password; anyone
    // else learns as much as about an account that does not exist.
    if (name.isEmpty() || name.size() > LongestLoginText || installation == u"0"
        || !store.registeredFrom(name, installation))
        return "5";
    const QString password = temporaryPassword();
    // If no row was updated, the old password stays and the reply is a busy message instead.
    if (!store.setPassword(name, password))
        return QStringLiteral("服务器忙，请稍后再试。").toUtf8();
    return QStringLiteral("你的密码为：%1 （这是新的临时密码，请用它登录）").arg(password).toUtf8();
}

} // namespace

bool HasOnlyAccountCharacters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Uppercase ASCII (65 to 90) falls outside every range, so "Abc" fails.
        if (!((u >= 95 && u <= 122) || (u >= 48 && u <= 57) || u > 127))
            return false;
    }
    return true;
}

QByteArray AccountLoginReply(AccountStore &store, const QByteArray &query)
{
    const QByteArray action = QueryValue(query, "ac");
    // The action value is compared as raw query bytes, without decoding.
    if (action == "dl")
        return loginReply(store, query);
    if (action == "zz")
        return recoveryReply(store, query);
    return QStringLiteral("未知的请求").toUtf8();
}

QByteArray AccountRegisterReply(AccountStore &store, const QByteArray &query)
{
    const QString name = DecodeEscaped(QueryValue(query, "user"));
    const QString password = DecodeEscaped(QueryValue(query, "mima"));
    const QString installation = DecodeQueryText(QueryValue(query, "tt"));
    if (!validRegistration(name, password))
        return "3";
    if (store.accountExists(name))
        return "1";
    // An installation that never got an id (the client sends "0") is not held to one account.
    const bool identified = !installation.isEmpty() && installation != u"0";
    if (identified && store.installationRegistered(installation))
        return "2";
    // A failed insert also answers "1", the same as a taken name.
    return store.addAccount(name, password, identified ? installation : QString()) ? "0" : "1";
}
