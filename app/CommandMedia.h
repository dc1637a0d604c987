#pragma once
#include <QString>
#include <QStringList>

// What a command line's media arguments come to, decided before anything playing is
// touched: the media to open, in order, or why none can be.
struct CommandMedia {
    QStringList media;   // absolute local paths and network addresses; the first plays
    QString refusal;     // why nothing plays, when `media` is empty

    // Sorts the arguments of a command line (as CommandLineText joined them) the way the
    // desktop hands files over: "file://" addresses are percent-decoded, relative paths are
    // taken from `workingFolder` (the folder the command was given in; "" when unknown),
    // and a local file must exist. Network addresses (http, https, qvod) pass as they are.
    static CommandMedia decide(const QString &commandText, const QString &workingFolder);

    // The beginnings of the refusals, in the user's language: a missing file, a folder, a
    // relative name without its folder, an address that is no media's.
    static QString MissingNotice();
    static QString FolderNotice();
    static QString NoFolderNotice();
    static QString AddressNotice();
};

// The hand-off message of a later copy: the folder it was started in and its command line.
// A message without a folder (from an older copy) is the command line alone.
struct HandOffMessage {
    QString workingFolder;
    QString commandLine;

    QString encode() const;
    static HandOffMessage decode(const QString &message);
};
