#pragma once

#include <QString>

// The main window's state that its pages and the order list's commands share: the short name as
// typed at login (the key of the user's sort choice), the administrator switch and the menu
// page's edit mode.
struct TSession
{
    QString sID;
    bool bAdmin = false;
    bool bEdit = false;
};
