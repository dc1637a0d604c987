/*
 * Shares a download's progress with readers on other threads. Each writer call changes state under
 * the mutex and wakes every waiting read. A read waits until its offset is below the available
 * count, or the file finishes, fails or the read is cancelled. It then reads from disk through its
 * own handle, opened on first use.
 */
#include "platform/mpv/GrowingFile.h"

namespace {
// A waiting read rechecks its conditions at least this often.
constexpr unsigned long WaitSliceMs = 200;
}

GrowingFile::GrowingFile(const QString &path) : m_path(path) {}

void GrowingFile::setPath(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_path = path;
}

void GrowingFile::setTotal(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_total = bytes;
    m_changed.wakeAll();
}

void GrowingFile::setAvailable(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_available = bytes;
    m_changed.wakeAll();
}

void GrowingFile::finish()
{
    QMutexLocker lock(&m_mutex);
    m_finished = true;
    // An unknown total becomes the bytes received, so size() is known once the download ends.
    if (m_total < 0)
        m_total = m_available;
    m_changed.wakeAll();
}

void GrowingFile::fail()
{
    QMutexLocker lock(&m_mutex);
    m_failed = true;
    m_changed.wakeAll();
}

void GrowingFile::restart()
{
    QMutexLocker lock(&m_mutex);
    m_available = 0;
    m_finished = false;
    m_failed = false;
    m_changed.wakeAll();
}

GrowingFile::Reader::Reader(std::shared_ptr<GrowingFile> file) : m_file(std::move(file)) {}

qint64 GrowingFile::Reader::read(char *buffer, qint64 max)
{
    GrowingFile &f = *m_file;
    qint64 count = 0;
    QString path;
    {
        QMutexLocker lock(&f.m_mutex);
        while (m_offset >= f.m_available && !f.m_finished && !f.m_failed && !m_cancelled)
            f.m_changed.wait(&f.m_mutex, WaitSliceMs);
        if (m_offset >= f.m_available)
            return (f.m_finished && !m_cancelled) ? 0 : -1;
        count = qMin(max, f.m_available - m_offset);
        path = f.m_path;
    }
    if (!m_handle.isOpen()) {
        m_handle.setFileName(path);
        if (!m_handle.open(QIODevice::ReadOnly))
            return -1;
    }
    if (!m_handle.seek(m_offset))
        return -1;
    const qint64 got = m_handle.read(buffer, count);
    if (got > 0)
        m_offset += got;
    return got;
}

qint64 GrowingFile::Reader::seek(qint64 offset)
{
    if (offset < 0)
        return -1;
    m_offset = offset;
    return m_offset;
}

qint64 GrowingFile::Reader::size() const
{
    QMutexLocker lock(&m_file->m_mutex);
    return m_file->m_total;
}

void GrowingFile::Reader::cancel()
{
    m_cancelled = true;
    QMutexLocker lock(&m_file->m_mutex);
    m_file->m_changed.wakeAll();
}
