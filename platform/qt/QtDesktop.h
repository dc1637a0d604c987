#pragma once
#include "platform/Desktop.h"

// Opens addresses and folders with the desktop's default programs (xdg-open).
class QtDesktop : public Desktop
{
public:
    bool openUrl(const QString &url) override;
    bool openFolder(const QString &path) override;
};
