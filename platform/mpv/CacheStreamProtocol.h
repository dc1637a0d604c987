#pragma once
#include "platform/mpv/GrowingFile.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

struct mpv_handle;

// Lets libmpv read a cache file while its download fills it, through the private
// stream protocol "zorbcache://<number>". Only the player creates these addresses;
// a media address in this form from outside is refused before it gets here.
class CacheStreamProtocol
{
public:
    // Registers the protocol on `mpv`; false when libmpv refuses.
    bool install(mpv_handle *mpv);
    // The address under which libmpv reads `file`.
    QString addressFor(std::shared_ptr<GrowingFile> file);

private:
    static int open(void *self, char *uri, struct mpv_stream_cb_info *info);
    std::shared_ptr<GrowingFile> take(const QString &uri);

    QMutex m_mutex;
    QHash<QString, std::shared_ptr<GrowingFile>> m_files;
    quint64 m_next = 1;
};
