#pragma once

class QPoint;
class QWidget;

// A click on the middle of the control through the window system, as a person's: it reaches the
// control under the pointer unless a modal window blocks it, and the press moves the focus as the
// control's focus policy says.
void clickThroughTheWindow(QWidget *control);
// The same at a point of the control.
void clickThroughTheWindow(QWidget *control, const QPoint &at);
