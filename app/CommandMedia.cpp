/*
 * Decides which media a command line names. decide() splits the text into arguments and resolves
 * each one to an existing file, an address with one of three accepted schemes, or a refusal. It
 * keeps every medium and the first refusal, and drops the refusal once anything will play.
 * HandOffMessage packs working folder and command line into one string with a NUL character
 * between them, and decode splits them back.
 */
#include "app/CommandMedia.h"

#include "core/text/FileNameText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// A POSIX path cannot contain NUL, so the first one found always ends the folder.
constexpr QChar Separator = QChar(0);

// One argument as a medium to open, or the reason it cannot be one.
struct Resolved {
    QString medium;
    QString refusal;
};

Resolved localFile(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (IsExistingFile(clean))
        return {clean, {}};
    // A folder is refused with only its last name, and anything else missing is refused with the
    // whole cleaned path.
    if (QFileInfo(clean).isDir())
        return {{}, CommandMedia::FolderNotice() + QFileInfo(clean).fileName()};
    return {{}, CommandMedia::MissingNotice() + clean};
}

Resolved resolve(QString argument, const QString &workingFolder)
{
    if (argument.endsWith(u'/'))
        argument.chop(1);
    static const QString FileScheme = QStringLiteral("file://");
    if (argument.startsWith(FileScheme, Qt::CaseInsensitive)) {
        QString rest = argument.mid(FileScheme.size());
        if (rest.startsWith(QStringLiteral("localhost/"), Qt::CaseInsensitive))
            rest = rest.mid(9);
        if (!rest.startsWith(u'/'))
            return {{}, CommandMedia::AddressNotice() + argument};
        // Decoded to the name's own bytes: a name that is not UTF-8 still names its file.
        return localFile(FileNameFromBytes(QByteArray::fromPercentEncoding(FileNameToBytes(rest))));
    }
    if (argument.startsWith(u'/'))
        return localFile(argument);
    if (const qsizetype schemeEnd = argument.indexOf(QStringLiteral("://")); schemeEnd >= 0) {
        const QString scheme = argument.left(schemeEnd).toLower();
        if (scheme == u"http" || scheme == u"https" || scheme == u"qvod")
            return {argument, {}};
        return {{}, CommandMedia::AddressNotice() + argument};
    }
    // A relative name with no known working folder cannot be resolved.
    if (workingFolder.isEmpty())
        return {{}, CommandMedia::NoFolderNotice() + argument};
    return localFile(workingFolder + u'/' + argument);
}

} // namespace

CommandMedia CommandMedia::decide(const QString &commandText, const QString &workingFolder)
{
    CommandMedia result;
    const QStringList arguments = QProcess::splitCommand(commandText);
    for (const QString &argument : arguments) {
        const Resolved one = resolve(argument, workingFolder);
        if (!one.medium.isEmpty())
            result.media << one.medium;
        else if (result.refusal.isEmpty())
            result.refusal = one.refusal;
    }
    // Unquoted "/home/a b.mp4" splits into two arguments that both fail. The whole text, with
    // quotes removed and trimmed, is then tried as one name.
    if (result.media.isEmpty() && arguments.size() > 1) {
        // A text whose spaces nobody quoted (an older copy, a hand-made link): one name, as before.
        QString whole = commandText;
        const Resolved one = resolve(whole.remove(u'"').trimmed(), workingFolder);
        if (!one.medium.isEmpty())
            result.media << one.medium;
    }
    // A refusal is reported only when nothing will play.
    if (!result.media.isEmpty())
        result.refusal.clear();
    return result;
}

QString HandOffMessage::encode() const
{
    return workingFolder + Separator + commandLine;
}

HandOffMessage HandOffMessage::decode(const QString &message)
{
    const qsizetype separator = message.indexOf(Separator);
    // Without a separator the whole message is the command line and the folder is empty.
    if (separator < 0)
        return {QString(), message};
    return {message.left(separator), message.mid(separator + 1)};
}

QString CommandMedia::MissingNotice()
{
    return QCoreApplication::translate("CommandMedia", "找不到文件：");
}

QString CommandMedia::FolderNotice()
{
    return QCoreApplication::translate("CommandMedia", "不能播放文件夹：");
}

QString CommandMedia::NoFolderNotice()
{
    return QCoreApplication::translate("CommandMedia", "不知道文件所在的文件夹：");
}

QString CommandMedia::AddressNotice()
{
    return QCoreApplication::translate("CommandMedia", "不能播放这个地址：");
}
