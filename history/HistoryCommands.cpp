#include "history/HistoryCommands.h"
#include "shell/WindowTexts.h"
#include "shell/ReadableText.h"

#include "core/MainState.h"
#include "core/text/TextNumber.h"
#include "core/history/HistoryLines.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/TerminalLink.h"
#include "platform/WebView.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/TitleBar.h"
#include "core/text/EscapeText.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <climits>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Two spellings of one folder ("/x/Media" and " /x/Media/ ") are the same folder.
bool sameFolder(const QString &a, const QString &b)
{
    // cleanPath is purely textual, so a trailing "/" or surrounding spaces do not matter, but two
    // paths that reach the same folder through a link still differ.
    return QDir::cleanPath(a.trimmed()) == QDir::cleanPath(b.trimmed());
}

int lineNumber(const QString &text)
{
    const qint64 number = TextToNumber(text);
    // Anything outside 1..INT_MAX becomes 0.
    return number > 0 && number <= INT_MAX ? int(number) : 0;
}

} // namespace

HistoryCommands::HistoryCommands(MainWidgets &w, MainState &state, HistoryStore &history, TitleBar &titleBar,
                                 Dialogs &dialogs, Desktop &desktop, TerminalLink &terminal, Balloon balloon,
                                 QMenu *listToolsMenu, const DownloadPlaces &places,
                                 QObject *parent)
    : QObject(parent), w(w), m_state(state), m_history(history), m_titleBar(titleBar), m_dialogs(dialogs),
      m_desktop(desktop), m_terminal(terminal), m_balloon(std::move(balloon)), m_listTools(listToolsMenu),
      m_places(places)
{
}

bool HistoryCommands::localListInView() const
{
    return w.qk->text() == WindowTexts::ClearList();
}

bool HistoryCommands::clearList(const QString &fileName)
{
    // Returns false when the list file is missing, so callers skip their refresh.
    if (!QFileInfo::exists(QDir(m_history.folder()).filePath(fileName)))
        return false;
    m_history.ClearList(fileName);
    return true;
}

void HistoryCommands::qk_Click()
{
    SetReadableTextColour(w.qk, QColor(90, 90, 90));
    // In the network view, the button opens the list tools menu instead of clearing.
    if (!localListInView()) {
        if (m_listTools)
            m_listTools->popup(QCursor::pos());
        return;
    }
    if (m_dialogs.askYesNo(tr("提示："), tr("确定要删除全部[本地播放]列表吗？")))
        clearList(HistoryStore::LocalFile);
}

void HistoryCommands::qk_xl()
{
    if (localListInView() || !m_dialogs.askYesNo(tr("提示："), tr("确定要删除全部[网络任务]列表吗？")))
        return;
    // The page is refreshed only when the file existed and SourceKind is not 1.
    if (clearList(HistoryStore::NetworkFile) && m_state.SourceKind != 1)
        w.web.refresh(5);
}

std::optional<QString> HistoryCommands::engineDownloadFolder()
{
    const QString xml = QDir(m_places.defaultEngineFolder).filePath(QStringLiteral("QvodPlayer.xml"));
    // Unlike downloadFolder(), this separates "no settings file" (nullopt) from a file that names
    // no folder ("").
    if (!QFileInfo::exists(xml))
        return std::nullopt;
    return FindDownloadFolder(xml);
}

void HistoryCommands::qk_xw()
{
    // When the settings file names no folder, folder is "", ListFolderFiles returns nothing, and
    // no folder opens.
    const QString folder = engineDownloadFolder().value_or(m_places.firstMediaFolder);
    if (ListFolderFiles(folder, QStringLiteral("*")).isEmpty())
        return;
    if (w.npc[4]->toolTip() == WindowTexts::Unpin())
        m_titleBar.npc_Click(4);
    m_desktop.openFolder(folder);
}

void HistoryCommands::forwardMenuLink(const QString &scheme)
{
    if (!m_state.MenuLink.contains(QStringLiteral("//")))
        return;
    w.web[3]->navigate(scheme + QString(m_state.MenuLink).remove(QStringLiteral("open://")));
}

void HistoryCommands::CCC_Click()
{
    forwardMenuLink(QStringLiteral("open://"));
}

void HistoryCommands::ddd_Click()
{
    forwardMenuLink(QStringLiteral("delk://"));
}

QString HistoryCommands::DeleteFilesQuestion(const QString &folder, const QStringList &names)
{
    QString text = tr("确定要删除 [%1] 下面的这些文件吗？").arg(folder) + CrLf + CrLf;
    for (const QString &name : names)
        text += name + CrLf;
    return text;
}

bool HistoryCommands::askToDelete(const QString &folder, const QStringList &names)
{
    return m_dialogs.askYesNo(tr("提示："), DeleteFilesQuestion(folder, names));
}

void HistoryCommands::dropFromTerminal(const QString &folder, const QStringList &names)
{
    for (const TerminalFile &file : m_terminal.files()) {
        const QFileInfo held(file.path);
        // Folders are compared through sameFolder, so spelling differences between the terminal's
        // path and the download folder do not matter.
        if (sameFolder(held.absolutePath(), folder) && names.contains(held.fileName()))
            m_terminal.remove(file.address, true);
    }
}

void HistoryCommands::deleteDownloadedFiles(const QString &prefix)
{
    const std::optional<QString> download = engineDownloadFolder();
    if (download) {
        const QStringList names = MatchingFiles(*download, prefix);
        if (!names.isEmpty()) {
            if (askToDelete(*download, names)) {
                // Terminal entries for the files are removed before the files themselves are
                // deleted.
                dropFromTerminal(*download, names);
                // The notice shows only when a balloon is set and some name remains.
                if (!DeleteFolderFiles(*download, names) && m_balloon)
                    m_balloon(tr("部分文件可能正在使用中，未删除成功！请手动删除！"));
            } else if (!ListFolderFiles(*download, QStringLiteral("*")).isEmpty()) {
                m_desktop.openFolder(*download);
            }
        }
    }
    // The fixed media folders: no notice for what cannot be deleted there, nothing opened on No.
    for (const QString &folder : {m_places.firstMediaFolder, m_places.secondMediaFolder}) {
        // A fixed folder that is the download folder is skipped, so its files are not asked about
        // twice.
        if (download && sameFolder(folder, *download))
            continue;
        const QStringList names = MatchingFiles(folder, prefix);
        if (!names.isEmpty() && askToDelete(folder, names))
            DeleteFolderFiles(folder, names);
    }
}

void HistoryCommands::eee_Click()
{
    if (!m_state.MenuLink.contains(QStringLiteral("//")))
        return;
    QString n = m_state.MenuLink;
    n.remove(QStringLiteral("open://")).remove(QStringLiteral("delk://"));
    if (n.endsWith(u'/'))
        n.chop(1);
    // Without the network list file, nothing happens, not even the delete link.
    if (!QFileInfo::exists(QDir(m_history.folder()).filePath(HistoryStore::NetworkFile)))
        return;
    const QByteArray line = m_history.Line(HistoryStore::NetworkFile, lineNumber(n)).value_or(QByteArray());
    // Field 3 of a network line is the media address, stored escaped. When Line finds nothing, an
    // empty line is used instead.
    const QString baseName = DownloadBaseName(UnescapeText(QString::fromUtf8(HistoryLines::field(line, 3))));
    // With no base name, the entry is deleted without touching any files.
    if (baseName.isEmpty()) {
        w.web[3]->navigate(QStringLiteral("delk://") + n);
        return;
    }
    deleteDownloadedFiles(DownloadPrefix(baseName));
    // Pending events are handled before the delete link is sent.
    QCoreApplication::processEvents();
    w.web[3]->navigate(QStringLiteral("delk://") + n);
    if (m_state.SourceKind != 1)
        w.web.refresh(5);
}
