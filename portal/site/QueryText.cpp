/*
 * Extracts raw values from "&"-separated queries and decodes texts sent either in the escape()
 * form or as percent-encoded UTF-8.
 */
#include "site/QueryText.h"
#include "core/text/EscapeText.h"

#include <QList>
#include <QStringDecoder>

namespace {

bool findValue(const QByteArray &query, const QByteArray &key, QByteArray *value)
{
    // The first pair with the key wins. A bare "a" counts as present with an empty value, so
    // QueryHas tells "a" apart from absence while QueryValue cannot.
    for (const QByteArray &pair : query.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        if (name == key) {
            if (value)
                *value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
            return true;
        }
    }
    return false;
}

} // namespace

QByteArray QueryValue(const QByteArray &query, const QByteArray &key)
{
    QByteArray value;
    findValue(query, key, &value);
    return value;
}

bool QueryHas(const QByteArray &query, const QByteArray &key)
{
    return findValue(query, key, nullptr);
}

bool LooksReencoded(const QByteArray &target)
{
    // Lower-casing first makes "%7C" and "%7c" match alike.
    const QByteArray lower = target.toLower();
    return lower.contains("%25u") || lower.contains("%7c") || lower.contains("%253a");
}

QString DecodeEscaped(const QByteArray &raw)
{
    return UnescapeText(QString::fromLatin1(raw));
}

QString DecodeQueryText(const QByteArray &raw)
{
    // A "%u" marks the escape() form outright. Otherwise the bytes are tried as strict UTF-8, and
    // bytes that are not valid UTF-8 (a lone "%E9", say) fall back to escape() decoding as well.
    if (!raw.contains("%u") && !raw.contains("%U")) {
        const QByteArray bytes = QByteArray::fromPercentEncoding(raw);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return DecodeEscaped(raw);
}
