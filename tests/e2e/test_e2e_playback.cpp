// The client on its real engines against the demo portal: the window on a real display,
// a clip opened through the open-file button, a portal clip streamed with its download
// bar, and the next-episode lookup.
#include "PortalProcess.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "core/addresses/ServiceAddresses.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "playback/Continuation.h"
#include "playback/MediaStart.h"
#include "playback/TransportBar.h"
#include "shell/PictureButton.h"
#include "shell/TitleBar.h"
#include "core/text/EscapeText.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>


// Each private slot is a separate test that QTest::qExec runs in turn; every slot starts its own
// PortalProcess and RealWindow, so no portal, window or home folder carries over from one test to
// the next.
class TestEndToEndPlayback : public QObject
{
    Q_OBJECT
private slots:
    void windowIsRoundedAndShowsThePortal()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRegion mask = window.mask();
        QVERIFY(!mask.isEmpty());
        // The mask leaves out the corner pixel (0,0) but keeps (3,3) and the midpoints of the top
        // and left edges, so the corners are cut while the edges stay whole.
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(mask.contains(QPoint(3, 3)));
        QVERIFY(mask.contains(QPoint(window.width() / 2, 0)));
        QVERIFY(mask.contains(QPoint(0, window.height() / 2)));
        // The home view web(1) must reach the portal's base address plus "?31" within 20 s.
        QTRY_COMPARE_WITH_TIMEOUT(window.web(1)->currentUrl(), portal.baseUrl() + "?31", 20000);
    }

    void openedClipPlaysAndStopSavesItsPosition()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        const QString clip = PortalProcess::firstClip(".mp4");
        // firstClip gives an empty string when the media folder holds no ".mp4", and the failure
        // message then names that folder.
        QVERIFY2(!clip.isEmpty(), qPrintable(PortalProcess::mediaFolder()));
        // The clip is set on the dialogs before button 4 is clicked, so the file dialog that click
        // opens returns it without asking.
        client.dialogs.fileToChoose = clip;
        window.transport().bo_but_Click(4);

        QCOMPARE(w.bo_name->text(), MediaStart::FileTitle(clip));
        QVERIFY(w.qvod->isVisible());
        // On a timeout the message shows the last status text and the player's play state.
        QTRY_VERIFY2_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("),
                                  qPrintable(w.zhun->text() + " state " + QString::number(window.player()->playState())), 20000);
        QCOMPARE(w.bo_but[0]->toolTip(), QString("暂停"));
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() >= 2, 20000);
        QVERIFY(!w.bo_ad->isVisible());
        const int length = window.player()->duration();
        // A clip longer than 2 s lets the position reach 2 below before playback ends.
        QVERIFY(length > 2);
        // The status tick shows the times; the position it read is the one the stop saves,
        // so it must have seen the clip past its first second.
        QTRY_VERIFY_WITH_TIMEOUT(w.times->text().endsWith(" / " + QStringLiteral("00:%1").arg(length, 2, 10, QChar('0')))
                                     && !w.times->text().startsWith("00:00 "), 20000);
        QCOMPARE(w.huan->width(), w.gunt->width());   // a local file is all there

        // Button 0 pauses while playing, and button 1 then stops, which is when date_f.dat gets
        // the position.
        window.transport().bo_but_Click(0);
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->playState(), int(PlayerControl::Paused), 20000);
        QCOMPARE(w.zhun->text(), QString("已暂停"));
        window.transport().bo_but_Click(1);
        QCOMPARE(w.zhun->text(), QString("已停止"));
        const QByteArray history = client.home.read("date_f.dat");
        // escape() keeps the dot and slashes of the path literal, and "^" ties the match to the
        // first line; [1-9][0-9]* rejects a saved position of 0, e.g. "name|/dir/clip.mp4|3\r\n"
        // matches but "...|0\r\n" does not.
        const QRegularExpression saved("^" + QRegularExpression::escape(MediaStart::FileTitle(clip) + "|" + clip + "|")
                                       + "([1-9][0-9]*)\r\n");
        QVERIFY2(saved.match(QString::fromUtf8(history)).hasMatch(), history.constData());
    }

    void portalClipStreamsWithItsDownloadBarAndFindsTheNextEpisode()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();

        // The first episode link of the first title's play page, as the portal writes it.
        const QString home = QString::fromUtf8(FetchForTest(portal.baseUrl() + "?31"));
        const auto title = QRegularExpression("ozlavod://(\\d+)-").match(home);
        QVERIFY2(title.hasMatch(), qPrintable(home.left(300)));
        // "&amp;" is turned back into "&" so the regex below sees the link's "&&&" separators as
        // the page means them.
        const QString page = QString::fromUtf8(FetchForTest(portal.baseUrl() + "pp.htm?" + title.captured(1) + "-1-1-x-11"))
                                 .replace("&amp;", "&");
        const auto episode = QRegularExpression("razeri://qvod&&&([^&\"']+)&&&([^&\"']*)&&&([^&\"']*)&&&(\\d+)&&&(\\d+)&&&(\\d+)").match(page);
        QVERIFY2(episode.hasMatch(), qPrintable(page.left(600)));
        const QString media = episode.captured(1);

        // The page carries the media escaped, so it is unescaped before play.
        window.mediaStart().play(UnescapeText(media), "episode");
        MainState &state = window.state();
        state.SourceKind = 1;
        state.ItemKey = episode.captured(4);
        state.EpisodeKey = QStringList{episode.captured(4), episode.captured(5), episode.captured(6), episode.captured(2)}.join('-');
        // The "0" values stand for no next link or media found yet, so the checks below can tell
        // when the lookup has filled them in.
        state.NextEpisodeLink = "0";
        state.NextMediaUrl = "0";
        state.NextPrepStarted = 0;
        window.titleBar().npc_Click(9);

        QTRY_VERIFY2_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("),
                                  qPrintable(w.zhun->text() + " state " + QString::number(window.player()->playState())), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w.huan->width(), w.gunt->width(), 20000);   // the whole clip arrived
        QTRY_VERIFY_WITH_TIMEOUT(state.NextEpisodeLink.startsWith("razeri://qvod&&&"), 20000);
        // The next link ends with the episode number plus one: for a captured(6) of "1" it ends in
        // "&&&2".
        QVERIFY(state.NextEpisodeLink.endsWith("&&&" + QString::number(episode.captured(6).toInt() + 1)));
        QVERIFY(state.NextMediaUrl.startsWith(portal.baseUrl()));
        // This passes when no balloon was shown or when none of their texts contains "出错".
        QVERIFY(client.tray.balloons.isEmpty() || !client.tray.balloons.join(' ').contains("出错"));
    }
};

int main(int argc, char **argv)
{
    // PrepareEndToEndTest runs before the QApplication is built; qExec then runs every slot.
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndPlayback test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_playback.moc"
