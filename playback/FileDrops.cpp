/*
 * Catches file drops anywhere on the main window through an application-wide event filter, before
 * a web page or child widget can take them. Drag enter and drag move carrying local files are
 * accepted as copies. On drop, decide picks the first local file whose MIME type or an ancestor
 * type is video, audio or one of a few other media types, and play receives its absolute path.
 * When none plays, balloon shows the first refusal, for a folder or a non-media file. The
 * constructor installs the filter and the destructor removes it.
 */
#include "playback/FileDrops.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QWidget>

namespace {

// Media types that do not say "video/" or "audio/" in their name.
const QStringList OtherMediaTypes = {
    QStringLiteral("application/vnd.rn-realmedia"), QStringLiteral("application/vnd.rn-realmedia-vbr"),
    QStringLiteral("application/ogg"), QStringLiteral("application/x-matroska"),
    QStringLiteral("application/mxf"),
};

bool isMedia(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Ancestors count too, so a type that inherits from a media type is played even when its own
    // name starts with neither prefix.
    for (const QString &name : QStringList(type.name()) + type.allAncestors()) {
        if (name.startsWith(QLatin1String("video/")) || name.startsWith(QLatin1String("audio/"))
            || OtherMediaTypes.contains(name))
            return true;
    }
    return false;
}

bool holdsLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    // One local file is enough; drags of remote addresses alone pass on to normal handling.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

}  // namespace

QString FileDrops::NotMediaNotice()
{
    return tr("不是影音文件，不能播放：");
}

QString FileDrops::FolderNotice()
{
    return tr("不能播放文件夹：");
}

FileDrops::FileDrops(QWidget &window, std::function<void(const QString &)> play,
                     std::function<void(const QString &)> balloon)
    : m_window(window), m_play(std::move(play)), m_balloon(std::move(balloon))
{
    // Drops reach only widgets that take them: the window takes those that land on its
    // frame and on children that take none; the filter catches them all first.
    m_window.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

FileDrops::~FileDrops()
{
    qApp->removeEventFilter(this);
}

FileDrops::Decision FileDrops::decide(const QList<QUrl> &items)
{
    Decision decision;
    for (const QUrl &item : items) {
        // Remote items are skipped without a refusal.
        if (!item.isLocalFile())
            continue;
        const QString path = item.toLocalFile();
        const QFileInfo info(path);
        if (info.isDir()) {
            // Only the first refusal is kept: a folder A dropped with notes.txt gives the notice
            // for A alone.
            if (decision.refusal.isEmpty())
                decision.refusal = FolderNotice() + info.fileName();
        } else if (info.isFile() && isMedia(path)) {
            decision.playPath = info.absoluteFilePath();
            // A playable file wins over any refusal before it, and the items after it are never
            // examined.
            decision.refusal.clear();
            return decision;
        } else if (decision.refusal.isEmpty()) {
            decision.refusal = NotMediaNotice() + info.fileName();
        }
    }
    return decision;
}

bool FileDrops::onMainWindow(QObject *target) const
{
    QWidget *widget = qobject_cast<QWidget *>(target);
    return widget && (widget == &m_window || m_window.isAncestorOf(widget));
}

bool FileDrops::eventFilter(QObject *target, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every other event goes on to its target untouched.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    if (!onMainWindow(target) || !holdsLocalFiles(drop->mimeData()))
        return false;
    // Files are ours wherever they land: a page must not open them itself.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        const Decision decision = decide(drop->mimeData()->urls());
        if (!decision.playPath.isEmpty())
            m_play(decision.playPath);
        else if (!decision.refusal.isEmpty())
            m_balloon(decision.refusal);
    }
    // Returning true for enter and move as well as drop keeps the target from seeing the drag, so
    // the accepted copy action stands and the drop lands here.
    return true;
}
