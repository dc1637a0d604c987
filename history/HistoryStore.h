#pragma once
#include <QObject>
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The two viewing histories of the application folder: date.dat (portal episodes)
// and date_f.dat (local files), newest first, each with the last play position,
// and their pages c.htm and f.htm.
class HistoryStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString NetworkFile = QStringLiteral("date.dat");
    static inline const QString LocalFile = QStringLiteral("date_f.dat");

    explicit HistoryStore(const QString &folder, QObject *parent = nullptr);

    // Puts a portal episode at the top of the network history (older line of the same id removed);
    // an episode whose texts hold a line end, NUL or "|" is not recorded.
    void AddNetworkEntry(qint64 id, const QString &title, const QString &episode, const QString &address,
                         qint64 v, qint64 v1, qint64 position);
    // Puts a local file at the top of the local history (older line of the same path removed);
    // a name or path holding a line end, NUL or "|" is not recorded.
    void AddLocalEntry(const QString &name, const QString &path, qint64 position);
    // Remembers where the user stopped a portal episode.
    void SaveNetworkPosition(qint64 id, qint64 position);
    // Remembers where the user stopped a local file.
    void SaveLocalPosition(const QString &path, qint64 position);
    // Deletes line n (counted from 1) of a history file and rebuilds its page.
    void RemoveEntry(const QString &fileName, int lineNumber);
    // Empties a whole list and rebuilds its page.
    void ClearList(const QString &fileName);
    // Writes the page of a history file (c.htm for date.dat, f.htm for date_f.dat).
    void BuildHistoryPage(const QString &fileName);
    // Creates a missing history file as one empty line.
    void EnsureHistoryFile(const QString &fileName);

    // The page written from a history file.
    static QString PageName(const QString &fileName);
    // Where the user last stopped a local file (seconds), as its entry in the local history
    // says; 0 when it has no entry.
    int LocalPosition(const QString &path) const;
    // The path of the newest entry of the local history; "" when it is empty.
    QString NewestLocalPath() const;
    // Line n (counted from 1) of a history file, or nothing when there is no such line.
    std::optional<QByteArray> Line(const QString &fileName, int lineNumber) const;
    QString folder() const { return m_folder; }

signals:
    // A page was written; the view that shows it navigates there again.
    void pageBuilt(const QString &fileName, const QString &pagePath);
    // A history or its page could not be written (a full disk): the old one stays as it was.
    // Sent once, and again only after a write has succeeded in between.
    void notSaved();

private:
    QString path(const QString &fileName) const;
    bool writeHistory(const QString &fileName, const QByteArray &content);
    bool writeOwnerOnly(const QString &path, const QByteArray &content);
    void addEntry(const QString &fileName, const QByteArray &newLine, const std::function<bool(const QByteArray &)> &sameKey);
    void savePosition(const QString &fileName, const std::function<QByteArray(const QByteArray &)> &rewrite);

    QString m_folder;
    bool m_failing = false;
};
