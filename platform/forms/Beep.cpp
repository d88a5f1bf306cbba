/*
 * Plays a replaceable beep that starts as the desktop beep.
 */
#include "platform/forms/Beep.h"

#include <QApplication>

#include <utility>

namespace forms {

namespace {

BeepSound &currentSound()
{
    static BeepSound sound = [] { QApplication::beep(); };
    return sound;
}

} // namespace

void MessageBeep()
{
    // An empty function, such as one set with setBeepSound({}), makes beeps silent.
    if (currentSound())
        currentSound()();
}

BeepSound setBeepSound(BeepSound sound)
{
    return std::exchange(currentSound(), std::move(sound));
}

} // namespace forms
