#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Plays a file dropped anywhere on the main window (over a page, the video or the frame)
// as a file picked with the open-file button does. Of several dropped items the first
// media file plays; when none is one, a balloon says why nothing plays.
class FileDrops : public QObject
{
    Q_OBJECT
public:
    // What a drop comes to: the file to play, or the notice that nothing plays.
    struct Decision {
        QString playPath;
        QString refusal;
    };

    FileDrops(QWidget &window, std::function<void(const QString &path)> play,
              std::function<void(const QString &notice)> balloon);
    ~FileDrops() override;

    // Decides a drop of these items: local files only; folders and files that are not
    // video or audio are refused.
    static Decision decide(const QList<QUrl> &items);

    // The beginnings of the notices for a dropped file that is no media and for a folder.
    static QString NotMediaNotice();
    static QString FolderNotice();

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    bool onMainWindow(QObject *target) const;

    QWidget &m_window;
    std::function<void(const QString &)> m_play;
    std::function<void(const QString &)> m_balloon;
};
