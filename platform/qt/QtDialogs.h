#pragma once
#include "platform/Dialogs.h"

// Message boxes and the file dialog of Qt Widgets.
class QtDialogs : public Dialogs
{
public:
    bool askYesNo(const QString &title, const QString &text) override;
    void tell(const QString &title, const QString &text) override;
    QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseFolder(const QString &title, const QString &folder) override;

    // "name|patterns|name|patterns" as Qt's ";;"-separated "name (patterns)" list.
    static QString qtFilter(const QString &filter);
};
