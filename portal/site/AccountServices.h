#pragma once
#include <QByteArray>
#include <QString>

class AccountStore;

// True when every character may appear in an account name or password:
// "_", "`", "a"-"z", "0"-"9" and any non-ASCII character (Chinese text). Empty text passes.
bool HasOnlyAccountCharacters(const QString &text);

// "tj/dl.asp?ac=dl&user=&mima=&tt=": "1" logged in, "0" unknown account, "2" wrong password, "3" invalid input.
// "tj/dl.asp?ac=zz&user=&tt=": a new temporary password in a text containing "你的密码为" when the
// installation tt registered the account, else "5" (unknown account).
QByteArray AccountLoginReply(AccountStore &store, const QByteArray &query);

// "tj/reg.asp?user=&mima=&tt=": "0" registered, "1" name taken, "2" installation registered before, "3" invalid input.
QByteArray AccountRegisterReply(AccountStore &store, const QByteArray &query);
