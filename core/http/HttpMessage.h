#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// One parsed request: the target is kept as raw text, since the portal's queries
// carry escape() sequences ("%u5927") that URL decoders would rewrite.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;              // raw request target, e.g. "/pp.htm?101-1-1-%u661F-11"
    QByteArray path;                // target before "?", still percent-encoded
    QByteArray query;               // target after the first "?", raw
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QString host;                   // Host header as sent, e.g. "127.0.0.1:8431"
    QString peer;                   // the client's IP address, e.g. "127.0.0.1"

    bool isHead() const { return method == "HEAD"; }
};

// What the portal answers: an in-memory body, or a slice of a file streamed from disk.
struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString filePath;               // when set, the body is bytes [fileOffset, fileOffset + fileLength) of this file
    qint64 fileOffset = 0;
    qint64 fileLength = 0;
    int delayMs = 0;                // test control: answer only after this many milliseconds
    bool drop = false;              // test control: close the connection without any answer
    bool endless = false;           // test control: a body without a length that never ends

    void addHeader(const QByteArray &name, const QByteArray &value) { headers.append(qMakePair(name, value)); }

    qint64 bodyLength() const { return filePath.isEmpty() ? body.size() : fileLength; }

    static HttpResponse text(int status, const QByteArray &utf8)
    {
        HttpResponse r;
        r.status = status;
        r.body = utf8;
        return r;
    }
    static HttpResponse html(int status, const QString &page)
    {
        HttpResponse r;
        r.status = status;
        r.contentType = "text/html; charset=utf-8";
        r.body = page.toUtf8();
        return r;
    }
};

// The standard reason phrase of a status code.
QByteArray HttpReasonPhrase(int status);
