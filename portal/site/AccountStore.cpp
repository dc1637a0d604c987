/*
 * Keeps accounts and visit records in an SQLite file, reached through a Qt SQL connection with a
 * per-instance name. open must succeed before any other method, because each query looks up the
 * connection by that name. Passwords go through PBKDF2 with SHA-256 and a fresh 16-byte salt on
 * each add or change; only the salt and the 32-byte key are stored. Every lookup reports a failed
 * query the same way as a missing row.
 */
#include "site/AccountStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The iteration count is not stored per row, so changing it makes every stored hash stop matching.
constexpr int Iterations = 10000;

QByteArray hashOf(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, Iterations, 32);
}

QByteArray newSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    // 16 bytes divided by 4 gives four 32-bit random words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return salt;
}

int nextConnectionNumber()
{
    // Each store gets its own connection name (ending in 1, 2, and so on), so two instances never
    // share one Qt connection.
    static int number = 0;
    return ++number;
}

} // namespace

AccountStore::AccountStore()
    : m_connection(QStringLiteral("zorbidud-portal-%1").arg(nextConnectionNumber()))
{
}

AccountStore::~AccountStore()
{
    // database(name, false) only fetches the handle without opening it, and the connection name is
    // then released.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool AccountStore::open(const QString &path, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // IF NOT EXISTS keeps existing data when the file is reopened. The name primary key makes a
    // second insert of the same name fail.
    const bool made = query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY, salt BLOB NOT NULL,"
                                                " hash BLOB NOT NULL, installation TEXT, created TEXT NOT NULL)"))
        && query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS visits (installation TEXT NOT NULL, user_name TEXT NOT NULL,"
                                     " at TEXT NOT NULL)"));
    if (!made)
        *error = query.lastError().text();
    return made;
}

bool AccountStore::accountExists(const QString &name) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT 1 FROM accounts WHERE name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next();
}

bool AccountStore::passwordMatches(const QString &name, const QString &password) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT salt, hash FROM accounts WHERE name = ?"));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return false;
    // An unknown name also gives false, so callers check existence first to tell the two cases
    // apart.
    return hashOf(password, query.value(0).toByteArray()) == query.value(1).toByteArray();
}

bool AccountStore::installationRegistered(const QString &installationId) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT 1 FROM accounts WHERE installation = ?"));
    query.addBindValue(installationId);
    return query.exec() && query.next();
}

bool AccountStore::registeredFrom(const QString &name, const QString &installationId) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT 1 FROM accounts WHERE name = ? AND installation = ?"));
    query.addBindValue(name);
    query.addBindValue(installationId);
    // An empty id returns false before the query runs.
    return !installationId.isEmpty() && query.exec() && query.next();
}

bool AccountStore::addAccount(const QString &name, const QString &password, const QString &installationId)
{
    const QByteArray salt = newSalt();
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO accounts (name, salt, hash, installation, created) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(name);
    query.addBindValue(salt);
    query.addBindValue(hashOf(password, salt));
    query.addBindValue(installationId);
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return query.exec();
}

bool AccountStore::setPassword(const QString &name, const QString &password)
{
    const QByteArray salt = newSalt();
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("UPDATE accounts SET salt = ?, hash = ? WHERE name = ?"));
    query.addBindValue(salt);
    query.addBindValue(hashOf(password, salt));
    query.addBindValue(name);
    // An unknown name updates zero rows and so returns false.
    return query.exec() && query.numRowsAffected() == 1;
}

void AccountStore::recordVisit(const QString &installationId, const QString &userName)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO visits (installation, user_name, at) VALUES (?, ?, ?)"));
    query.addBindValue(installationId);
    query.addBindValue(userName);
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // The result is ignored, so a failed write loses that visit without notice.
    query.exec();
}

int AccountStore::visitCount(const QString &installationId) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM visits WHERE installation = ?"));
    query.addBindValue(installationId);
    // Gives 0 both when the query fails and when there are no visits.
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}
