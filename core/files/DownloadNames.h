#pragma once
#include <QHash>
#include <QString>

// Which file of the download folder holds which network media. A media is kept under
// its own file name; when another address already owns that name (two series that both
// call an episode "01.mp4"), it gets "01 (2).mp4" and so on. The list is kept in the
// folder, so it still holds at the next start. A media is known by a key: its address.
class DownloadNames
{
public:
    // The names of `folder` kept in its list file `listFile` (each program that saves into
    // the folder keeps its own list; a file on disk is never taken by another one).
    explicit DownloadNames(const QString &folder, const QString &listFile = QString::fromLatin1(ListFile));

    // The file name the media of `url` is kept under; a new one is taken and remembered.
    QString claim(const QString &url);
    // The same for a media known by `key` whose own file name is `wantedName`.
    QString claim(const QString &key, const QString &wantedName);
    // The file name the media of `url` was given, or empty when it has none yet.
    QString recorded(const QString &url) const;
    // The name of `url` itself: its last path part, made safe as a file name.
    static QString baseNameFor(const QString &url);

    // The hidden file that keeps the list of the player's own downloads.
    static const char ListFile[];
    // `name` made safe to use inside the folder: no separators, not hidden, not empty, and at
    // most 250 bytes of UTF-8 (room for ".part"), cut on a character and keeping its extension.
    static QString safeFileName(QString name);

private:
    bool isFree(const QString &name) const;
    void save() const;

    QString m_folder;
    QString m_listFile;
    QHash<QString, QString> m_urlOfName;
    QHash<QString, QString> m_nameOfUrl;
};
