#pragma once

#include <Qt>

#include <optional>

// The cursor the application shows over every window; nothing when none is set. Main thread
// only: the stack of such cursors belongs to it.
std::optional<Qt::CursorShape> overrideCursorShape();
