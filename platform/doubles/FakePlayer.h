/*
 * Test doubles for the player. FakePlayer answers every query from public fields that a test sets,
 * and records each command as text in calls. It changes its state only as far as play, pause and
 * stop do. FakePlayerEngine hands out FakePlayers and keeps the last one, so a test can reach the
 * player the client created.
 */
#pragma once
#include "platform/PlayerControl.h"

#include <QStringList>
#include <QWidget>

// A player that plays nothing: a test scripts its state, position and rates, and reads
// back which commands it was given.
class FakePlayer : public PlayerControl
{
    Q_OBJECT
public:
    explicit FakePlayer(QWidget *parent);

    QWidget *widget() override { return m_widget; }
    QString mediaUrl() const override { return media; }
    // setMediaUrl("a.mp4") records "url:a.mp4".
    void setMediaUrl(const QString &url) override { media = url; calls << "url:" + url; }
    // The call is always recorded, but the state becomes Playing only when accepts is true, so a
    // test can script a refused media.
    bool play() override
    {
        calls << "play";
        if (!accepts)
            return false;
        state = Playing;
        return true;
    }
    void pause() override { calls << "pause"; state = Paused; }
    void stop() override { calls << "stop"; state = Stopped; }
    void setMute(bool mute) override { muted = mute; calls << (mute ? "mute" : "unmute"); }
    void setFullScreen(bool fullScreen) override { calls << (fullScreen ? "fullscreen" : "window"); }
    void setVideoCovered(bool covered) override { videoCovered = covered; }
    int volume() const override { return vol; }
    // Clamped to 0–100, so 150 stores 100; unlike most commands, no call is recorded.
    void setVolume(int percent) override { vol = qBound(0, percent, 100); }
    int duration() const override { return length; }
    int position() const override { return pos; }
    // Unlike the volume, the position is stored as given, with no clamp to the length.
    void setPosition(int seconds) override { pos = seconds; calls << "seek:" + QString::number(seconds); }
    double speed() const override { return playSpeed; }
    void setSpeed(double speed) override { playSpeed = speed; }
    bool saveScreenshot(const QString &path) override
    {
        calls << "screenshot:" + path;
        // Succeeds only while a media with video is playing, but records the path either way.
        return state == Playing && video;
    }
    int playState() const override { return state; }
    QString failure() const override { return failureText; }
    bool findsNoPeer() const override { return noPeer; }
    bool hasVideo() const override { return video; }
    int downloadRate() const override { return rate; }
    int downloadProgress() const override { return progress; }
    int mediaRate() const override { return bitRate; }
    void showVideoAdjust(int mode) override { calls << "adjust:" + QString::number(mode); }
    void preloadUrl(const QString &url) override { calls << "preload:" + url; }
    void setAdPageUrl(const QString &url) override { adPage = url; }
    QList<MediaTrack> tracks() const override { return trackList; }
    void selectTrack(MediaTrack::Kind kind, int id) override
    {
        // Records, for example, "select:audio:2"; any kind other than Audio is written as "sub".
        calls << QStringLiteral("select:%1:%2").arg(kind == MediaTrack::Audio ? "audio" : "sub").arg(id);
    }
    bool addSubtitleFile(const QString &path) override
    {
        calls << "subtitle:" + path;
        return true;
    }

    QString media;
    QString adPage;
    QString failureText;
    QList<MediaTrack> trackList;  // what tracks() answers
    // Every command in the order given, as text such as "play", "seek:30" or "mute".
    QStringList calls;
    // Holds PlayerControl's state constants and starts at Ready.
    int state = Ready;
    int pos = 0;
    int length = 0;
    int vol = 100;
    int rate = 0;
    int progress = 0;
    int bitRate = 0;
    double playSpeed = 1;
    bool muted = false;
    bool videoCovered = false;
    bool video = true;     // false: the media is sound alone
    bool noPeer = false;   // true: a "qvod://" media finds no peer
    bool accepts = true;   // false: the player refuses every media

private:
    QWidget *m_widget;
};

class FakePlayerEngine : public PlayerEngine
{
public:
    bool isAvailable() override { return available; }
    // Each call makes a new player and keeps it in last, replacing the previous one.
    PlayerControl *createPlayer(QWidget *parent) override { return last = new FakePlayer(parent); }
    QString downloadFolder() const override { return folder; }
    void setDownloadFolder(const QString &wanted) override { folder = wanted; }
    void setHardwareDecoding(bool on) override { hardwareDecoding = on; }

    bool available = true;
    FakePlayer *last = nullptr;
    // downloadFolder answers this until setDownloadFolder or a test changes it.
    QString folder = QStringLiteral("/fake/downloads");
    bool hardwareDecoding = false;
};
