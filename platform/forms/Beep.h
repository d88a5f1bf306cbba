#pragma once

#include <functional>

namespace forms {

// The desktop's default sound, as a control gives it for a key it refuses.
void MessageBeep();

// Replaces the sound MessageBeep gives (tests count the beeps); returns the one it replaces.
using BeepSound = std::function<void()>;
BeepSound setBeepSound(BeepSound sound);

} // namespace forms
