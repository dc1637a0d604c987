#pragma once
#include <QByteArray>
#include <QString>

// The raw value of the first "key=value" pair of a query with this key; empty when absent.
QByteArray QueryValue(const QByteArray &query, const QByteArray &key);

// True when the query has a pair with this key.
bool QueryHas(const QByteArray &query, const QByteArray &key);

// Undoes one round of percent-encoding that a URL library put over an escape() text:
// QUrl turns "%u5927" into "%25u5927" and then every "%" into "%25". When each "%" of the
// value is followed by "25", the value is taken to be re-encoded and each "%25" becomes "%".
QByteArray UndoReencoding(const QByteArray &raw);

// Decodes a value sent in the escape() form (the client's account requests).
QString DecodeEscaped(const QByteArray &raw);

// Decodes a value that a browser or the client sent: either the escape() form
// or percent-encoded UTF-8 (what a browser makes of Chinese text in an address).
QString DecodeQueryText(const QByteArray &raw);
