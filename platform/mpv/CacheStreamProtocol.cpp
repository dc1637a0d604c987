/*
 * Serves files that a download is still filling to libmpv under single-use numbered addresses.
 * addressFor files a GrowingFile under a fresh number. When libmpv opens that address, open takes
 * the file out of the table, so a second open of it fails, and wraps it in a Reader that the
 * callbacks below drive. A mutex guards the table because open runs on libmpv's thread.
 */
#include "platform/mpv/CacheStreamProtocol.h"

#include "platform/mpv/MpvLibrary.h"


namespace {

const char Scheme[] = "zorbcache";

GrowingFile::Reader *reader(void *cookie) { return static_cast<GrowingFile::Reader *>(cookie); }

int64_t readCb(void *cookie, char *buf, uint64_t nbytes) { return reader(cookie)->read(buf, qint64(nbytes)); }

int64_t seekCb(void *cookie, int64_t offset)
{
    const qint64 at = reader(cookie)->seek(offset);
    return at < 0 ? int64_t(MPV_ERROR_GENERIC) : at;
}

int64_t sizeCb(void *cookie)
{
    const qint64 size = reader(cookie)->size();
    // An unknown size of -1 reaches libmpv as unsupported rather than as a length.
    return size < 0 ? int64_t(MPV_ERROR_UNSUPPORTED) : size;
}

// libmpv calls this when the stream closes; the Reader goes, and with it this stream's share of
// the file.
void closeCb(void *cookie) { delete reader(cookie); }

void cancelCb(void *cookie) { reader(cookie)->cancel(); }

} // namespace

bool CacheStreamProtocol::install(mpv_handle *mpv)
{
    return Mpv().stream_cb_add_ro(mpv, Scheme, this, &CacheStreamProtocol::open) >= 0;
}

QString CacheStreamProtocol::addressFor(std::shared_ptr<GrowingFile> file)
{
    QMutexLocker lock(&m_mutex);
    // Numbers only grow, so an address taken by open is never handed out again.
    const QString uri = QStringLiteral("%1://%2").arg(QLatin1String(Scheme)).arg(m_next++);
    m_files.insert(uri, std::move(file));
    return uri;
}

std::shared_ptr<GrowingFile> CacheStreamProtocol::take(const QString &uri)
{
    QMutexLocker lock(&m_mutex);
    return m_files.take(uri);
}

int CacheStreamProtocol::open(void *self, char *uri, mpv_stream_cb_info *info)
{
    std::shared_ptr<GrowingFile> file = static_cast<CacheStreamProtocol *>(self)->take(QString::fromUtf8(uri));
    if (!file)
        return MPV_ERROR_LOADING_FAILED;
    // Opening never waits: the first read waits for the bytes, and libmpv can cancel it.
    info->cookie = new GrowingFile::Reader(std::move(file));
    info->read_fn = readCb;
    info->seek_fn = seekCb;
    info->size_fn = sizeCb;
    info->close_fn = closeCb;
    info->cancel_fn = cancelCb;
    return 0;
}
