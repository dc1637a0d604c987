#pragma once
#include <QByteArray>
#include <QString>

// The raw value of the first "key=value" pair of a query with this key; empty when absent.
QByteArray QueryValue(const QByteArray &query, const QByteArray &key);

// True when the query has a pair with this key.
bool QueryHas(const QByteArray &query, const QByteArray &key);

// Decodes a value sent in the escape() form (the client's account requests).
QString DecodeEscaped(const QByteArray &raw);

// Decodes a value that a browser or the client sent: either the escape() form
// or percent-encoded UTF-8 (what a browser makes of Chinese text in an address).
QString DecodeQueryText(const QByteArray &raw);
