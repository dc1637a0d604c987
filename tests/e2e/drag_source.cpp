// A desktop program the end-to-end tests drag files from: a small window at the given place
// that starts a drag of the given files when the left button goes down on it, as a file
// manager does. Prints "ready" once it is on the screen, "dragging" once the drag has begun
// and "dropped <action>" when the drag ends.
//   drag_source <x> <y> <file> [file...]
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::puts(line.constData());
    std::fflush(stdout);
}

class DragSource : public QWidget
{
public:
    explicit DragSource(const QStringList &files) : m_files(files)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setFixedSize(60, 60);
        setStyleSheet("background: #2255aa");
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &file : m_files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        QTimer::singleShot(0, [] { say("dragging"); });   // runs inside the drag's own loop
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        say("dropped " + QByteArray::number(int(action)));
    }

private:
    QStringList m_files;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4)
        return 2;
    DragSource source(arguments.mid(3));
    source.move(arguments.at(1).toInt(), arguments.at(2).toInt());
    source.show();
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (source.windowHandle() && source.windowHandle()->isExposed()) {
            shown.stop();
            say("ready");
        }
    });
    shown.start(20);
    return app.exec();
}
