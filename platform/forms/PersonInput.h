#pragma once

#include <QtGlobal>

namespace forms {

// A mark of the person's last action: a press of a key or mouse button, a turn of the wheel, or
// a close of a window that is no modal box, tool tip or popup, whether the window system or the
// program asked for it. It is counted where the event enters the program, at its window, so it
// changes before anything the action sets off runs (the focus the press moves, the click on its
// release, the page it shows) and stays while that runs. Actions count from the first time it is
// asked.
quint64 personInput();

// Starts watching, so that the focus's arrival is known from the first window on.
void watchPersonInput();

// Counts an action that reaches the program without an event of a window (the desktop session
// ending).
void countPersonInput();

// How the focus came to the control that holds it, until it moves again or the person acts.
enum class FocusArrival
{
    // Moved within the window: by the person's action or by the program.
    WithinTheWindow,
    // The window was activated: the person came back from another window or program.
    WithTheWindow,
    // A modal window of the program closed and gave the focus back to the one it had blocked,
    // which stood open meanwhile; a window minimised or hidden then gets the focus with itself.
    GivenBack
};
FocusArrival focusArrival();

} // namespace forms
