/*
 * Shows and edits the download options. load fills the fields from the settings file and falls
 * back to the engine's folder. apply checks the folder and writes the options, then hands folder
 * and hardware decoding to the player and limits, seeding and folder to the terminal, reporting
 * the outcome in the note label. While the page is visible, a timer asks the terminal for its
 * media once per RefreshMs, with at most one question outstanding. showFiles sorts each answer and
 * rebuilds the table only when the set of media changes. Each row's delete button goes through
 * removeRow, which asks the user before telling the terminal to remove the file.
 */
#include "settings_dialog/DownloadsPage.h"

#include "core/settings/DownloadOptions.h"
#include "core/terminal/TerminalProtocol.h"
#include "history/HistoryCommands.h"
#include "platform/Dialogs.h"
#include "platform/PlayerControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// config.ini keeps at most this many characters of a value.
constexpr int LongestFolder = 254;

// Table columns in order. ColumnCount sizes the table, and RemoveColumn holds a button widget
// rather than an item, so the item loops stop before it.
enum Column { NameColumn, ProgressColumn, PeersColumn, DownColumn, UpColumn, RemoveColumn, ColumnCount };

// A rate box from 0 to the terminal's maximum in steps of 50; Qt shows the special text instead of
// the number while the box sits at its minimum, 0.
QSpinBox *limitBox(const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, TerminalProtocol::MaxRateKB);
    box->setSingleStep(50);
    box->setSuffix(QStringLiteral(" KB/s"));
    box->setSpecialValueText(QCoreApplication::translate("DownloadsPage", "不限制"));
    return box;
}

// Formats a rate, e.g. 120 becomes "120 KB/s".
QString rateText(int kbps)
{
    return QStringLiteral("%1 KB/s").arg(kbps);
}

} // namespace

DownloadsPage::DownloadsPage(const QString &settingsPath, TerminalLink &terminal, PlayerEngine &player, Dialogs &dialogs,
                             QWidget *parent)
    : QWidget(parent), m_settingsPath(settingsPath), m_terminal(terminal), m_player(player), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("downloads_page"));
    build();
    // The timer is only configured here; showEvent starts it and hideEvent stops it.
    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &DownloadsPage::refreshList);
}

void DownloadsPage::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto *form = new QFormLayout;
    auto *folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("download_dir"));
    m_folder->setMinimumWidth(260);
    auto *browse = new QPushButton(tr("浏览…"), this);
    browse->setObjectName(QStringLiteral("download_dir_browse"));
    connect(browse, &QPushButton::clicked, this, &DownloadsPage::chooseFolder);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    form->addRow(tr("下载目录："), folderRow);
    m_maxDownload = limitBox(QStringLiteral("max_download"), this);
    m_maxUpload = limitBox(QStringLiteral("max_upload"), this);
    form->addRow(tr("下载限速："), m_maxDownload);
    form->addRow(tr("上传限速："), m_maxUpload);
    root->addLayout(form);

    m_seed = new QCheckBox(tr("下载完成后继续做种（上传给其他用户）"), this);
    m_seed->setObjectName(QStringLiteral("seed"));
    root->addWidget(m_seed);
    m_hardwareDecoding = new QCheckBox(tr("使用硬件解码（不确定时请不要开启）"), this);
    m_hardwareDecoding->setObjectName(QStringLiteral("hwdec"));
    root->addWidget(m_hardwareDecoding);

    root->addWidget(new QLabel(tr("P2P终端中的影片："), this));
    m_list = new QTableWidget(0, ColumnCount, this);
    m_list->setObjectName(QStringLiteral("downloads"));
    m_list->setHorizontalHeaderLabels({tr("名称"), tr("进度"), tr("用户"), tr("下载"), tr("上传"), QString()});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The name column takes the spare width, and the others fit their contents.
    m_list->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column = ProgressColumn; column < ColumnCount; ++column)
        m_list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_list->setMinimumSize(460, 150);
    root->addWidget(m_list, 1);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("download_note"));
    m_note->setWordWrap(true);
    root->addWidget(m_note);
}

void DownloadsPage::load()
{
    const DownloadOptions options = DownloadOptions::read(m_settingsPath);
    // An empty stored folder shows the engine's current folder instead.
    m_folder->setText(QDir::toNativeSeparators(options.downloadFolder.isEmpty() ? m_player.downloadFolder()
                                                                                : options.downloadFolder));
    m_maxDownload->setValue(options.maxDownloadKBps);
    m_maxUpload->setValue(options.maxUploadKBps);
    m_seed->setChecked(options.seed);
    m_hardwareDecoding->setChecked(options.hardwareDecoding);
    // Clears any note left over from an earlier apply or failure.
    setNote(QString(), false);
}

QString DownloadsPage::usableFolder()
{
    // The text is trimmed, converted to forward slashes and cleaned, e.g. " /data/films/ " becomes
    // "/data/films". The checks run in order, and the first failure gives the reason shown.
    const QString typed = QDir::cleanPath(QDir::fromNativeSeparators(m_folder->text().trimmed()));
    QString reason;
    if (typed.isEmpty() || QDir::isRelativePath(typed))
        reason = tr("下载目录必须是完整路径（以 / 开头）。");
    else if (typed.size() > LongestFolder)
        reason = tr("下载目录的路径太长（最多 %1 个字符）。").arg(LongestFolder);
    else if (!QDir().mkpath(typed) || !QFileInfo(typed).isWritable())
        reason = tr("无法写入下载目录：%1").arg(typed);
    if (reason.isEmpty())
        return typed;
    setNote(reason, true);
    return QString();
}

void DownloadsPage::apply()
{
    // The stored options are read first, so any field this page does not edit keeps its value when
    // the options are written back.
    DownloadOptions options = DownloadOptions::read(m_settingsPath);
    // A folder that cannot take downloads is not kept: the one before stays in use. The
    // engine's own folder is written down only once the user chose another, so that it
    // follows the application folder until then.
    const QString folder = usableFolder();
    // The engine's folder is cleaned the same way before comparing, so equal paths written
    // differently still match.
    if (!folder.isEmpty() && folder != QDir::cleanPath(m_player.downloadFolder()))
        options.downloadFolder = folder;
    options.maxDownloadKBps = m_maxDownload->value();
    options.maxUploadKBps = m_maxUpload->value();
    options.seed = m_seed->isChecked();
    options.hardwareDecoding = m_hardwareDecoding->isChecked();
    // A failed write stops here, before the player or the terminal sees any new value.
    if (!options.write(m_settingsPath)) {
        setNote(tr("设置无法保存（磁盘空间不足？）。"), true);
        return;
    }
    // The player is given a folder only if one has been stored; otherwise it keeps its own.
    if (!options.downloadFolder.isEmpty())
        m_player.setDownloadFolder(options.downloadFolder);
    m_player.setHardwareDecoding(options.hardwareDecoding);
    // The terminal gets the player's folder as it stands after that step, so both use the same
    // place.
    const TerminalControls controls{options.maxDownloadKBps, options.maxUploadKBps, options.seed, m_player.downloadFolder()};
    // folderTaken is captured by value because the answer arrives after apply has returned.
    m_terminal.configureLater(controls, this, [this, folderTaken = !folder.isEmpty()](const QString &error) {
        if (error.isEmpty()) {
            if (folderTaken)   // else the note keeps saying why the folder was not
                setNote(tr("设置已应用。"), false);
        } else
            setNote(tr("P2P终端未接受新设置（%1），它下次启动时使用新设置。").arg(error), true);
    });
}

void DownloadsPage::chooseFolder()
{
    const QString chosen = m_dialogs.chooseFolder(tr("选择下载目录"), m_folder->text());
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
}

void DownloadsPage::refreshList()
{
    // One question at a time: a tick that comes while an answer is pending is dropped, and the
    // callback clears the flag.
    if (m_asking)
        return;
    m_asking = true;
    m_terminal.filesLater(this, [this](const QList<TerminalFile> &files, bool answered) {
        m_asking = false;
        showFiles(files, answered);
    });
}

void DownloadsPage::showFiles(const QList<TerminalFile> &files, bool answered)
{
    QList<TerminalFile> sorted = files;
    // Rows are sorted by file name alone, under the locale's rules, so they keep a stable order
    // between refreshes.
    std::sort(sorted.begin(), sorted.end(), [](const TerminalFile &a, const TerminalFile &b) {
        return QFileInfo(a.path).fileName().localeAwareCompare(QFileInfo(b.path).fileName()) < 0;
    });
    QStringList before, now;
    for (const TerminalFile &file : std::as_const(m_shown))
        before << file.address;
    for (const TerminalFile &file : std::as_const(sorted))
        now << file.address;
    m_shown = sorted;
    // The rows and their buttons are made again only when the media change, so a press on a
    // button is never lost to a refresh.
    if (before != now) {
        // Setting the count to 0 first drops every old item and button before the new rows are
        // made.
        m_list->setRowCount(0);
        m_list->setRowCount(int(sorted.size()));
        for (int row = 0; row < sorted.size(); ++row) {
            for (int column = NameColumn; column < RemoveColumn; ++column)
                m_list->setItem(row, column, new QTableWidgetItem);
            auto *remove = new QPushButton(tr("删除"), m_list);
            remove->setObjectName(QStringLiteral("remove_%1").arg(row));
            // The button keeps its row number. Rows are rebuilt whenever the addresses change, so
            // m_shown at that row still names the same media when the button is pressed.
            connect(remove, &QPushButton::clicked, this, [this, row] { removeRow(row); });
            m_list->setCellWidget(row, RemoveColumn, remove);
        }
    }
    for (int row = 0; row < sorted.size(); ++row) {
        const TerminalFile &file = sorted.at(row);
        m_list->item(row, NameColumn)->setText(QFileInfo(file.path).fileName());
        m_list->item(row, NameColumn)->setToolTip(QDir::toNativeSeparators(file.path));
        // progress counts tenths of a percent: 537 shows as "53.7%".
        m_list->item(row, ProgressColumn)->setText(QStringLiteral("%1%").arg(file.progress / 10.0, 0, 'f', 1));
        m_list->item(row, PeersColumn)->setText(QString::number(file.peers));
        m_list->item(row, DownColumn)->setText(rateText(file.rateKBps));
        m_list->item(row, UpColumn)->setText(rateText(file.uploadRateKBps));
    }
    // A later answer clears only the not-responding note; notes left by apply stay.
    if (!answered)
        setNote(tr("P2P终端没有运行或没有响应。"), false);
    else if (m_note->text() == tr("P2P终端没有运行或没有响应。"))
        setNote(QString(), false);
}

void DownloadsPage::removeRow(int row)
{
    // A stale or out-of-range row does nothing.
    if (row < 0 || row >= m_shown.size())
        return;
    // A copy, not a reference into m_shown, and it is kept for the whole exchange.
    const TerminalFile file = m_shown.at(row);
    const QFileInfo info(file.path);
    // Asked as the history list's "删除已下载文件" asks.
    const QString question = HistoryCommands::DeleteFilesQuestion(
        QDir::toNativeSeparators(info.absolutePath() + u'/'), {info.fileName()});
    if (!m_dialogs.askYesNo(tr("提示："), question))
        return;
    // The list is asked for again whether or not the removal went through.
    if (!m_terminal.remove(file.address, true))
        setNote(tr("P2P终端没有响应，文件未删除。"), true);
    refreshList();
}

void DownloadsPage::setNote(const QString &text, bool trouble)
{
    m_note->setText(text);
    // Trouble shows in red; an empty style sheet returns the label to its default colour.
    m_note->setStyleSheet(trouble ? QStringLiteral("color: #b00000;") : QString());
}

void DownloadsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asks at once instead of waiting a full interval, then keeps polling; hideEvent stops the
    // timer, so no questions go out while the page is unseen.
    refreshList();
    m_refresh.start();
}

void DownloadsPage::hideEvent(QHideEvent *event)
{
    m_refresh.stop();
    QWidget::hideEvent(event);
}
