#pragma once
#include "core/http/HttpMessage.h"

#include <QString>

// Serves the generated clips and tones of the data folder's "media" subfolder,
// with byte ranges so that players can seek.
class MediaFiles
{
public:
    explicit MediaFiles(const QString &dataFolder);

    // Answers a request for "/media/<name>": 200, 206, 404 or 416.
    HttpResponse serve(const QByteArray &name, const QByteArray &rangeHeader) const;

    // True when a clip of this file name exists in the media folder.
    bool exists(const QString &name) const;

    // The content type of a media file, from its extension.
    static QByteArray contentType(const QString &name);

    // Only plain file names are served: letters, digits, "_", "-" and "." (no leading dot, no "..").
    static bool isPlainName(const QByteArray &name);

private:
    QString m_folder;
};
