#pragma once

#include <QIcon>
#include <QImage>

// The program's own picture: the window and tray icon in every size it is drawn in, and the
// largest drawing as the logo the dialogs show.
QIcon ProgramIcon();
QImage ProgramLogo();
