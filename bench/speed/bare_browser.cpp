// The peer of the client's start-up: a bare browser of one web view that loads one page.
// It names its page "Web1" for the benchmark's DevTools look-up, as the client names its views.
#include <QApplication>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineScript name;
    name.setSourceCode(QStringLiteral("window.zorbidudView = 'Web1';"));
    name.setInjectionPoint(QWebEngineScript::DocumentCreation);
    name.setWorldId(QWebEngineScript::MainWorld);
    QWebEngineProfile::defaultProfile()->scripts()->insert(name);
    QWebEngineView view;
    view.resize(1000, 700);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
