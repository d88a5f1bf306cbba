/*
 * Sends left clicks to the control's top-level window at a point mapped from control to window
 * coordinates, failing the test on a null control.
 */
#include "tests/support/WindowClick.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

void clickThroughTheWindow(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    clickThroughTheWindow(control, control->rect().center());
}

void clickThroughTheWindow(QWidget *control, const QPoint &at)
{
    ASSERT_NE(control, nullptr);
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}
