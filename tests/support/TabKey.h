#pragma once

class QWidget;

// Tab, or Shift+Tab when not `forward`, pressed through the window of `inside` as a person presses
// it: key preview, shortcuts and the focus of that window all take part.
void pressTab(QWidget &inside, bool forward);

// Tab or Shift+Tab pressed in the focused `control` until the focus leaves it: how many presses
// that took, or 0 when it is still there after `most`.
int tabsToLeave(QWidget &control, bool forward, int most = 5);
