#pragma once
#include "platform/IdleInhibitor.h"
#include "platform/MediaControls.h"

#include <QList>

// Media controls that keep what was published; a test sends commands by emitting the
// signals and reads the position as the desktop would.
class FakeMediaControls : public MediaControls
{
public:
    void publish(const MediaControlsState &state) override
    {
        if (published.isEmpty() || published.last() != state)
            published << state;
    }
    void setPositionReader(std::function<qint64()> reader) override { m_position = std::move(reader); }
    void announceSeek(qint64 positionUs) override { seeks << positionUs; }

    // The position as the desktop reads it now.
    qint64 position() const { return m_position ? m_position() : 0; }
    // What the desktop shows now.
    MediaControlsState now() const { return published.isEmpty() ? MediaControlsState() : published.last(); }

    QList<MediaControlsState> published;   // every distinct state, in order
    QList<qint64> seeks;

private:
    std::function<qint64()> m_position;
};

// Records every change of the idle inhibition.
class FakeIdleInhibitor : public IdleInhibitor
{
public:
    void setInhibited(bool on) override
    {
        if (on != inhibited)
            changes << on;
        inhibited = on;
    }

    bool inhibited = false;
    QList<bool> changes;
};
