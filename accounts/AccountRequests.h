#pragma once
#include <QString>

// The portal's account pages: the addresses asked (relative to the portal's base address)
// and what their short text answers mean to the user.

// Logging in with an account and its password.
QString LoginRequestPath(const QString &account, const QString &password, const QString &installationId);
// Asking the portal for a forgotten password.
QString RecoveryRequestPath(const QString &account, const QString &installationId);
// Registering a new account.
QString RegistrationRequestPath(const QString &account, const QString &password, const QString &installationId);

// The login page's answer that means the user is logged in.
inline const QString LoginAccepted = QStringLiteral("1");
// The registration page's answer that means the account was created.
inline const QString RegistrationAccepted = QStringLiteral("0");
// The registration page's answer for an installation that has registered before.
inline const QString AlreadyRegistered = QStringLiteral("2");

// What the user is told after a login answer; "" when logged in.
QString LoginMessage(const QString &answer);
// What the user is told after a registration answer; on success it repeats the password.
QString RegistrationMessage(const QString &answer, const QString &password);
// What the user is told after a recovery answer: the portal's own text when it holds the password.
QString RecoveryMessage(const QString &answer);
// True when the recovery answer holds the password (the user can't ask again then).
bool RecoveryFoundPassword(const QString &answer);

// True when every character may appear in an account or a password: '_', '`', a-z, digits,
// and anything beyond ASCII (Chinese characters). Empty text passes.
bool HasOnlyAllowedCharacters(const QString &text);
// A new account has 3 to 10 characters.
bool AccountLengthValid(const QString &account);
// A new password has 6 to 16 characters.
bool PasswordLengthValid(const QString &password);
