#pragma once

class QAbstractItemView;
class QString;

// A click of the mouse through the window system on the row whose first column shows the text;
// fails the test when no row shows it.
void clickRowShowing(QAbstractItemView *view, const QString &text);
