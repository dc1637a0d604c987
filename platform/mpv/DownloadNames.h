#pragma once
#include <QHash>
#include <QString>

// Which file of the download folder holds which network media. A media is kept under
// its own file name; when another address already owns that name (two series that both
// call an episode "01.mp4"), it gets "01 (2).mp4" and so on. The list is kept in the
// folder, so it still holds at the next start.
class DownloadNames
{
public:
    explicit DownloadNames(const QString &folder);

    // The file name the media of `url` is kept under; a new one is taken and remembered.
    QString claim(const QString &url);
    // The file name the media of `url` was given, or empty when it has none yet.
    QString recorded(const QString &url) const;
    // The name of `url` itself: its last path part, made safe as a file name.
    static QString baseNameFor(const QString &url);

    // The hidden file that keeps the list.
    static const char ListFile[];

private:
    bool isFree(const QString &name) const;
    void save() const;

    QString m_folder;
    QHash<QString, QString> m_urlOfName;
    QHash<QString, QString> m_nameOfUrl;
};
