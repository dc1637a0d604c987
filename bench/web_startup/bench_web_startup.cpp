// Prints how long a fresh process takes from its start to the first completed load of a
// local page in real web views: one view, and the six of the main window.
#include "platform/webengine/WebEngineViewFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char ChildFlag[] = "--load-page";
constexpr int Runs = 5;

// In the measured process: shows `views` views on the page and prints "loaded" at the
// first completed load and "all" when every view has loaded.
int showPage(int argc, char **argv, const QString &page, int views)
{
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    WebEngineViewFactory factory;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    int loaded = 0;
    for (int i = 1; i <= views; ++i) {
        WebView *view = factory.createWebView(QStringLiteral("Web%1").arg(i), &window);
        layout->addWidget(view->widget());
        QObject::connect(view, &WebView::downloadComplete, &app, [&] {
            if (++loaded == 1)
                std::puts("loaded");
            if (loaded == views) {
                std::puts("all");
                app.quit();
            }
            std::fflush(stdout);
        });
        view->navigate(page);
    }
    window.resize(1000, 700);
    window.show();
    return app.exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Starts the measured process `Runs` times; prints the median times to "loaded" and "all".
void measure(const QString &program, const QString &page, int views)
{
    std::vector<double> first, all;
    for (int run = 0; run < Runs; ++run) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(program, {ChildFlag, page, QString::number(views)});
        double firstMs = -1;
        while (child.waitForReadyRead(30000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "loaded")
                    firstMs = clock.nsecsElapsed() / 1e6;
                if (line == "all") {
                    first.push_back(firstMs);
                    all.push_back(clock.nsecsElapsed() / 1e6);
                }
            }
            if (all.size() > size_t(run))
                break;
        }
        child.waitForFinished(30000);
        if (all.size() <= size_t(run)) {
            std::printf("%d view(s): the page did not load (%s)\n", views, child.readAllStandardError().constData());
            return;
        }
    }
    std::printf("%d view(s): process start to first page loaded %8.0f ms, to all loaded %8.0f ms (median of %d)\n",
                views, median(first), median(all), Runs);
}
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], ChildFlag) == 0)
        return showPage(argc, argv, QString::fromLocal8Bit(argv[2]), atoi(argv[3]));

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QFile page(folder.filePath("c.htm"));
    if (!page.open(QIODevice::WriteOnly))
        return 1;
    page.write("<html><body><table><tr><td><a href='open://1/'>\xe5\xa4\xa7\xe5\xad\xa6</a></td></tr></table></body></html>");
    page.close();
    for (int views : {1, 6})
        measure(QCoreApplication::applicationFilePath(), page.fileName(), views);
    return 0;
}
