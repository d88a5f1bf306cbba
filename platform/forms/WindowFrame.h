#pragma once

#include <QSize>

class QWidget;

namespace forms {

// What the frame of the widget's window adds to its client area. The window manager tells it only
// once the window is shown, and may tell it late; until then the frame of the window's owner
// stands in, or else the style's title bar and borders.
QSize windowFrameSize(const QWidget &widget);

} // namespace forms
