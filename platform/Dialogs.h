#pragma once
#include <QString>

// Message boxes and the open-file dialog. A box given no title shows "Zorbidud".
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString &title, const QString &text) = 0;
    // A notice with an OK button.
    virtual void tell(const QString &title, const QString &text) = 0;
    // The open-file dialog, showing `folder` first (the home folder when it is "" or gone);
    // `filter` is "name|patterns|name|patterns…" with patterns separated by ";". Returns the
    // chosen path, or "" when cancelled.
    virtual QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) = 0;
    // The folder dialog, showing `folder` first (the home folder when it is "" or gone);
    // the chosen folder, or "" when cancelled.
    virtual QString chooseFolder(const QString &title, const QString &folder) = 0;
};
