#pragma once

#include <QRect>

namespace forms {

// A rectangle from its edges, right and bottom exclusive, the way the controls' drawing rules
// state their coordinates.
constexpr QRect Rect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace forms
