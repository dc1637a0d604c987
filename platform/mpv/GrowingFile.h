#pragma once
#include <QFile>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>

// A cache file that a download fills from its start while libmpv reads it on its own
// thread. The writer publishes how far the file is valid; a reader waits for the bytes
// it needs until they arrive, the download ends, fails, or the read is cancelled.
class GrowingFile
{
public:
    explicit GrowingFile(const QString &path);

    // Writer side (the download, on the GUI thread).
    void setPath(const QString &path);
    void setTotal(qint64 bytes);
    void setAvailable(qint64 bytes);
    void finish();
    void fail();
    void restart();  // the file is refilled from its first byte

    // Reader side (any thread). One reader per GrowingFile::Reader.
    class Reader
    {
    public:
        explicit Reader(std::shared_ptr<GrowingFile> file);
        // Reads up to `max` bytes at the current offset: >0 bytes, 0 at the end, -1 on failure.
        qint64 read(char *buffer, qint64 max);
        // Moves the offset; always possible, later reads wait for the bytes.
        qint64 seek(qint64 offset);
        // Total size, or -1 while unknown.
        qint64 size() const;
        // Makes a waiting read return at once (libmpv aborts the stream).
        void cancel();

    private:
        std::shared_ptr<GrowingFile> m_file;
        QFile m_handle;
        qint64 m_offset = 0;
        std::atomic<bool> m_cancelled{false};
    };

private:
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QString m_path;
    qint64 m_total = -1;
    qint64 m_available = 0;
    bool m_finished = false;
    bool m_failed = false;
};
