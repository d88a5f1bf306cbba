#pragma once

class QAbstractButton;

// A click of the mouse on the mark of a check box or radio button, where a person clicks it
// whatever the width of the control's text.
void clickMark(QAbstractButton *button);
