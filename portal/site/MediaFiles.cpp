/*
 * Serves files from the media subfolder of the data folder. A name is first checked as plain and
 * existing, then the Range header is resolved against the file size. The response points at the
 * file with an offset and a length rather than carrying its bytes.
 */
#include "site/MediaFiles.h"
#include "core/http/ByteRange.h"

#include <QDir>
#include <QFileInfo>

MediaFiles::MediaFiles(const QString &dataFolder)
    : m_folder(QDir(dataFolder).filePath(QStringLiteral("media")))
{
}

// Bytes other than letters, digits, '_', '-' and '.' are refused, so no slash can appear and the
// name stays inside the media folder. Names over 100 bytes are refused too.
bool MediaFiles::isPlainName(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > 100 || name.startsWith('.') || name.contains(".."))
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// The suffix is compared lower-cased, so "A.MP4" gives video/mp4, and an unknown suffix gives
// application/octet-stream.
QByteArray MediaFiles::contentType(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"mp4")
        return "video/mp4";
    if (suffix == u"webm")
        return "video/webm";
    if (suffix == u"ogg")
        return "audio/ogg";
    if (suffix == u"m4a")
        return "audio/mp4";
    return "application/octet-stream";
}

bool MediaFiles::exists(const QString &name) const
{
    const QFileInfo info(QDir(m_folder).filePath(name));
    // Symbolic links are refused even when they lead to a file.
    return info.isFile() && !info.isSymLink();
}

HttpResponse MediaFiles::serve(const QByteArray &name, const QByteArray &rangeHeader) const
{
    const QString fileName = QString::fromLatin1(name);
    if (!isPlainName(name) || !exists(fileName))
        return HttpResponse::html(404, QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>404</title>"
                                                      "<p>找不到这个片源文件。演示片源由 portal/make-media 生成。</p>"));
    const QFileInfo info(QDir(m_folder).filePath(fileName));
    const qint64 size = info.size();
    const ByteRange range = ResolveByteRange(rangeHeader, size);

    HttpResponse response;
    response.addHeader("Accept-Ranges", "bytes");
    if (range.kind == ByteRange::Unsatisfiable) {
        response.status = 416;
        response.body = "Range Not Satisfiable\n";
        response.addHeader("Content-Range", "bytes */" + QByteArray::number(size));
        return response;
    }
    response.contentType = contentType(fileName);
    response.filePath = info.filePath();
    response.fileOffset = range.first;
    response.fileLength = range.length();
    if (range.kind == ByteRange::Partial) {
        response.status = 206;
        // For example, range 100-199 of a 1000-byte file gives "bytes 100-199/1000". A whole-file
        // answer keeps the response's default status.
        response.addHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-'
                                                      + QByteArray::number(range.last) + '/' + QByteArray::number(size));
    }
    return response;
}
