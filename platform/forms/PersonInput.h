#pragma once

#include <QtGlobal>

namespace forms {

// A mark of the person's last press of a key or mouse button that the window system delivered:
// it changes with every press, before anything the press sets off runs, and stays while that
// runs (the click on its release, the focus it moves, the page it shows). Presses count from the
// first time it is asked.
quint64 personInput();

} // namespace forms
