#pragma once
#include <QString>

// The portal's accounts and visit statistics in an SQLite file.
// Passwords are kept only as salted PBKDF2 hashes.
class AccountStore
{
public:
    AccountStore();
    ~AccountStore();
    AccountStore(const AccountStore &) = delete;
    AccountStore &operator=(const AccountStore &) = delete;

    // Opens (and creates when missing) the database file. False with a reason on failure.
    bool open(const QString &path, QString *error);

    bool accountExists(const QString &name) const;
    // True when the password matches the account's stored hash.
    bool passwordMatches(const QString &name, const QString &password) const;
    // True when an account was registered from this installation id.
    bool installationRegistered(const QString &installationId) const;
    // True when the account was registered from this installation id (never for an empty id).
    bool registeredFrom(const QString &name, const QString &installationId) const;
    // Adds an account (a null installation id for an installation without one); false when the name is taken or the write failed.
    bool addAccount(const QString &name, const QString &password, const QString &installationId);
    // Replaces an account's password.
    bool setPassword(const QString &name, const QString &password);

    // Records one statistics request of an installation.
    void recordVisit(const QString &installationId, const QString &userName);
    // How many statistics requests came from this installation.
    int visitCount(const QString &installationId) const;

private:
    QString m_connection;
};
