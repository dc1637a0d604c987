#pragma once
#include <QString>

// Which media addresses the player accepts. Only an existing local file (absolute
// path) or an http/https address ever gets played; every other form is refused.
struct MediaAddress {
    enum class Kind { Refused, LocalFile, Network };

    // Sorts the address the user or a page handed in.
    static MediaAddress classify(const QString &text);

    Kind kind = Kind::Refused;
    QString text;  // the address as accepted: cleaned local path, or the http(s) URL
};
