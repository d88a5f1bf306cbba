#include "fuzz/FuzzMain.h"

#include <QGuiApplication>

#include <cstdlib>

// The application object the readers need (picture plugins, the fonts of report styles), made
// once before the first input.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}
