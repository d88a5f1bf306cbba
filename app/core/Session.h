#pragma once

#include "app/core/NotReadyNotice.h"

#include <QString>

// The main window's state that its pages and the order list's commands share: the short name as
// typed at login (the key of the user's sort choice), the administrator switch, the menu
// page's edit mode, and whether the refresh has told that the database server is not ready.
struct TSession
{
    QString sID;
    bool bAdmin = false;
    bool bEdit = false;
    TNotReadyNotice nichtBereit;
};
