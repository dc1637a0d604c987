// The playback rules that need no window: time format, rounding, status texts and the
// next-episode service's request and replies.
#include "platform/PlayerControl.h"
#include "playback/NextEpisode.h"
#include "playback/PlayTime.h"
#include "playback/StatusText.h"

#include <QtTest>

class TestPlaybackRules : public QObject
{
    Q_OBJECT
private slots:
    // Under an hour the text is two-digit minutes and seconds, so 75 gives "01:15". From an hour
    // on, unpadded hours come first, so 3725 (1 h 2 min 5 s) gives "1:02:05".
    void formatPlayTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("59") << 59 << "00:59";
        QTest::newRow("75") << 75 << "01:15";
        QTest::newRow("hour") << 3600 << "1:00:00";
        QTest::newRow("3725") << 3725 << "1:02:05";
        QTest::newRow("11 hours") << 39600 + 61 << "11:01:01";
    }
    void formatPlayTime()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatPlayTime(seconds), text);
    }

    // Exact halves go to the even neighbour on both sides of zero: 2.5 to 2, 3.5 to 4 and -1.5 to
    // -2. A value past the half, such as 2.51, goes up to 3.
    void halvesGoToTheEvenSecond_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("2.51") << 2.51 << 3;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
    }
    void halvesGoToTheEvenSecond()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(RoundHalfEven(value), rounded);
    }

    // State 0 is the only state whose text depends on the loaded flag. In state 3 the bracketed
    // 800 is the last argument passed by the test method, and a rate above zero only appends the
    // advice. State 4 prints the rate itself instead.
    void statusTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("finished") << 0 << true << 0 << "播放完毕";
        QTest::newRow("ready") << 0 << false << 0 << "准备就绪";
        QTest::newRow("stopped") << 1 << true << 5 << "已停止";
        QTest::newRow("paused") << 2 << true << 5 << "已暂停";
        QTest::newRow("playing, nothing arriving") << 3 << true << 0 << "播放中(800 Kbps)";
        QTest::newRow("playing, downloading") << 3 << true << 12 << "播放中(800 Kbps)  如播放卡，先暂停1-2分钟，等等更流畅";
        QTest::newRow("buffering") << 4 << true << 37 << "正在缓冲 (37Kbps/S)   如播放卡，先暂停1-2分钟，等等更流畅";
        QTest::newRow("waiting") << 5 << true << 0 << "等待中";
        QTest::newRow("ended") << 6 << true << 0 << "播放完毕";
        QTest::newRow("preparing") << 7 << true << 0 << "准备读";
        QTest::newRow("reconnecting") << 8 << true << 0 << "重连中";
        QTest::newRow("torrent") << 9 << true << 0 << "BT种子下载中";
        QTest::newRow("connecting") << 10 << true << 0 << "正在连接 (0KB/S)  请等待大约30秒，即可观看";
        QTest::newRow("stopping") << 11 << true << 0 << "正在停止";
    }
    void statusTexts()
    {
        QFETCH(int, state);
        QFETCH(bool, loaded);
        QFETCH(int, rate);
        QFETCH(QString, text);
        // Wrapping the expected text in std::optional makes a state that yields no text fail here,
        // rather than match an empty string.
        QCOMPARE(StatusText(state, loaded, rate, 800), std::optional<QString>(text));
    }

    // Numbers just outside the listed states, 12 and -1, yield no text at all, so a caller can
    // keep whatever the strip already shows.
    void unknownStateLeavesTheTextAlone()
    {
        QVERIFY(!StatusText(12, true, 0, 0));
        QVERIFY(!StatusText(-1, true, 0, 0));
    }

    // The key's first part is the id, its second part minus one is v, and its third part is copied
    // as v1, so "12-1-5-abc" gives id=12, v=0, v1=5. In "9-" the empty second part counts as 0,
    // giving v=-1. A key with no dash yields no request.
    void requestPath_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::newRow("episode") << "12-1-5-abc" << "h.asp?id=12&v=0&v1=5";
        QTest::newRow("title with dash") << "7-3-2-a-b" << "h.asp?id=7&v=2&v1=2";
        QTest::newRow("missing parts") << "9-" << "h.asp?id=9&v=-1&v1=";
        QTest::newRow("no episode") << "0" << "";
        QTest::newRow("no dash") << "12" << "";
    }
    void requestPath()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        const auto made = NextEpisode::RequestPath(key);
        QCOMPARE(made.value_or(QString()), path);
        QCOMPARE(made.has_value(), !path.isEmpty());
    }

    // A reply of exactly "1" or "0" passes through as both link and media. A "name$address" reply
    // builds a link from the key "12-1-5-abc": escaped address, title "abc", escaped name, id 12,
    // the key's second part 1 and its third part plus one, 6. Refused replies give "3" and "0",
    // and whitespace is not trimmed.
    void replies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("failed");
        QTest::newRow("no further episode") << "1" << "1" << "1" << false;
        QTest::newRow("not out yet") << "0" << "0" << "0" << false;
        QTest::newRow("next episode")
            << QString::fromUtf8("第6集$http://127.0.0.1:8431/media/a 6.mp4")
            << QString("razeri://qvod&&&http%3A//127.0.0.1%3A8431/media/a%206.mp4&&&abc&&&%u7B2C6%u96C6&&&12&&&1&&&6")
            << "http://127.0.0.1:8431/media/a 6.mp4" << false;
        QTest::newRow("extra parts ignored") << "n$http://u$x" << "razeri://qvod&&&http%3A//u&&&abc&&&n&&&12&&&1&&&6" << "http://u" << false;
        QTest::newRow("one with a line break") << "1\r\n" << "3" << "0" << true;
        QTest::newRow("zero with a space") << "0 " << "3" << "0" << true;
        QTest::newRow("empty") << "" << "3" << "0" << true;
        QTest::newRow("garbage") << "<html>error</html>" << "3" << "0" << true;
        // A reply must never add, split or shift a history line or a link field.
        QTest::newRow("line break in the name") << "n\r\n7|x|y|z|1|1|0$u" << "3" << "0" << true;
        QTest::newRow("line feed in the address") << "n$u\nv" << "3" << "0" << true;
        QTest::newRow("NUL") << QString::fromUtf8("n\0x$u", 5) << "3" << "0" << true;
        QTest::newRow("field separator in the name") << "a&&&b$u" << "3" << "0" << true;
        QTest::newRow("name ending in &") << "a&$u" << "3" << "0" << true;
        QTest::newRow("history separator in the name") << "a|b$u" << "3" << "0" << true;
        QTest::newRow("& and | in the address are escaped")
            << "n$http://h/a?x=1&y=|" << "razeri://qvod&&&http%3A//h/a%3Fx%3D1%26y%3D%7C&&&abc&&&n&&&12&&&1&&&6"
            << "http://h/a?x=1&y=|" << false;
    }
    void replies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, link);
        QFETCH(QString, media);
        QFETCH(bool, failed);
        const NextEpisode::Result result = NextEpisode::FromReply(reply, "12-1-5-abc");
        QCOMPARE(result.link, link);
        QCOMPARE(result.mediaUrl, media);
        QCOMPARE(result.failed, failed);
    }

    // The key's fourth part is cut at its next dash, and the already escaped title keeps its "%"
    // without escaping it again.
    void titleWithDashIsCutAtItsFirstDash()
    {
        const auto result = NextEpisode::FromReply("n$http://u", "12-1-5-%u5927-b");
        QCOMPARE(result.link, QString("razeri://qvod&&&http%3A//u&&&%u5927&&&n&&&12&&&1&&&6"));
    }
};

QTEST_APPLESS_MAIN(TestPlaybackRules)
#include "test_playback_rules.moc"
