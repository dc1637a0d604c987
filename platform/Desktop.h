#pragma once
#include <QString>

// Hands an address or a folder to the desktop (the user's browser or file manager),
// never through a shell.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // Opens a web address in the user's browser.
    virtual bool openUrl(const QString &url) = 0;
    // Opens a folder in the user's file manager.
    virtual bool openFolder(const QString &path) = 0;
};
