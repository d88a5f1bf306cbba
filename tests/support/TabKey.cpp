/*
 * Sends Tab keys through the widget's window handle and counts how many presses move the focus out
 * of a control.
 */
#include "tests/support/TabKey.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void pressTab(QWidget &inside, bool forward)
{
    QTest::keyClick(inside.window()->windowHandle(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
}

int tabsToLeave(QWidget &control, bool forward, int most)
{
    for (int presses = 1; presses <= most; ++presses) {
        pressTab(control, forward);
        if (QApplication::focusWidget() != &control)
            return presses;
    }
    // Also reached at once, with no press, when `most` is below 1.
    return 0;
}
