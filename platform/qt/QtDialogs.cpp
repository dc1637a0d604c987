/*
 * Wraps Qt's message boxes and file dialogs, each parented to the active window. An empty title
 * gets a fixed fallback name. The file and folder pickers start in the given folder only if it
 * exists, and otherwise in the home directory. qtFilter turns the pipe-separated filter text into
 * Qt's form.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString boxTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Zorbidud") : title;
}

} // namespace

bool QtDialogs::askYesNo(const QString &title, const QString &text)
{
    // Yes is the default button, so pressing Enter answers yes.
    return QMessageBox::question(QApplication::activeWindow(), boxTitle(title), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void QtDialogs::tell(const QString &title, const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), boxTitle(title), text, QMessageBox::Ok);
}

QString QtDialogs::chooseOpenFile(const QString &title, const QString &filter, const QString &folder)
{
    const QString start = !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
    // Qt's own dialog, in the client's language: a desktop's native one (GTK's, with some
    // platform themes) speaks the desktop's.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start, qtFilter(filter), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString QtDialogs::chooseFolder(const QString &title, const QString &folder)
{
    const QString start = !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

QString QtDialogs::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // The text is read as name/pattern pairs, and a trailing name without patterns is dropped.
    // Example: "Videos|*.mp4;*.mkv|All|*" becomes "Videos (*.mp4 *.mkv);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        entries << parts[i] + QStringLiteral(" (") + patterns.replace(u';', u' ') + u')';
    }
    return entries.join(QStringLiteral(";;"));
}
