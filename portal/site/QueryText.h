#pragma once
#include <QByteArray>
#include <QString>

// The raw value of the first "key=value" pair of a query with this key; empty when absent.
QByteArray QueryValue(const QByteArray &query, const QByteArray &key);

// True when the query has a pair with this key.
bool QueryHas(const QByteArray &query, const QByteArray &key);

// True when an address holds what a URL library makes of the client's addresses instead
// of sending them as written: "%25u" (QUrl's "%u5927"), "%7C" ("|") or "%253A" ("%3A" with
// every "%" encoded again). The portal publishes no address with these forms.
bool LooksReencoded(const QByteArray &target);

// Decodes a value sent in the escape() form (the client's account requests).
QString DecodeEscaped(const QByteArray &raw);

// Decodes a value that a browser or the client sent: either the escape() form
// or percent-encoded UTF-8 (what a browser makes of Chinese text in an address).
QString DecodeQueryText(const QByteArray &raw);
