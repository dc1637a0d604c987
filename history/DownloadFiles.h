#pragma once
#include <QString>
#include <QStringList>

// The files the player engine downloads into its download folder, found again by name
// so that the user can delete what a history entry left behind.

// The folders searched for downloaded files. On this system the engine folder is the
// player engine's own folder (it holds "QvodPlayer.xml", which names the download folder
// in its attribute Defaultsavepath); folders are written with a trailing "/".
struct DownloadPlaces {
    // The player engine's folder, which holds its "QvodPlayer.xml": <application folder>/player/.
    QString defaultEngineFolder;
    // The two fixed media folders, also searched when deleting downloaded files:
    // ~/Media/ and ~/Videos/Media/. The first stands in for the download folder when the
    // engine has no settings file.
    QString firstMediaFolder;
    QString secondMediaFolder;

    // The places of this user: the application folder's player/ and the two folders under home.
    static DownloadPlaces standard();
    // Where downloaded media go: the folder the engine's settings file names, else the first media folder.
    QString downloadFolder() const;
};

// The download folder named by the engine's settings file (as stored, normally ending
// in "/"), or "" when the file is missing or names none.
QString FindDownloadFolder(const QString &xmlPath);

// The names (without folder) of the ordinary, visible files of `folder` that match the
// wildcard `pattern`, in the order the file system lists them. Folders, hidden files and
// symbolic links are left out. Empty when the folder is missing, empty or relative.
QStringList ListFolderFiles(const QString &folder, const QString &pattern);

// The beginning of a downloaded file's base name that every episode of its series shares:
// the first half (rounded half to even), or the whole name when that half is under 3.
QString DownloadPrefix(const QString &baseName);

// The text after the last "/" of a path; "" when it holds none.
QString FileNameOfPath(const QString &path);

// A file name without its extension: the text before the last "."; "" when it holds none.
QString NameWithoutExtension(const QString &fileName);

// The files of `folder` (as ListFolderFiles lists them) whose names begin with `prefix`,
// compared exactly, letter case included.
QStringList MatchingFiles(const QString &folder, const QString &prefix);

// Deletes the named files of `folder`. Only an ordinary file directly inside the folder is
// deleted: a name with a "/", a folder or a symbolic link is left alone. True when none of
// the names is there any more afterwards.
bool DeleteFolderFiles(const QString &folder, const QStringList &names);

// The base name of the files the player keeps for a media address (already unescaped):
// for a Qvod address ("…|…|name|") its third piece, unescaped, without its extension;
// for an http/https address the file name of its path without its extension (the engine
// caches network media in the download folder under that file name); otherwise "".
QString DownloadBaseName(const QString &mediaAddress);
