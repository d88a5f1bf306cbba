#pragma once

#include "controls/DBDatePickerEdit.h"
#include "tests/support/WindowClick.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Where the caret stands when a person starts typing into a date.
enum class Caret
{
    Start,
    Middle,
    End,
};

inline const char *nameOf(Caret caret)
{
    switch (caret) {
    case Caret::Start:
        return "caret at the start";
    case Caret::Middle:
        return "caret in the middle";
    case Caret::End:
        break;
    }
    return "caret at the end";
}

// Clicks through the window into the date's shown text, as a person puts the caret there; for
// the middle, into the second part of a date.
inline void clickIntoTheDate(DBDatePickerEdit &picker, Caret caret)
{
    auto *text = picker.findChild<QLineEdit *>();
    const QString shown = text->text();
    const int before = caret == Caret::Middle ? int(shown.size() - 1) / 2 : 0;
    const int x = caret == Caret::End
                      ? text->width() - 2
                      : 2 + text->fontMetrics().horizontalAdvance(shown.left(before));
    clickThroughTheWindow(text, QPoint(x, text->height() / 2));
    ASSERT_TRUE(picker.hasFocus());
    const int at = text->cursorPosition();
    switch (caret) {
    case Caret::Start:
        ASSERT_EQ(at, 0);
        break;
    case Caret::Middle:
        if (shown.trimmed().isEmpty())
            break;
        ASSERT_GT(at, 0);
        ASSERT_LT(at, shown.size());
        break;
    case Caret::End:
        ASSERT_EQ(at, shown.size());
        break;
    }
}

// Each character as a key pressed through the window of `inside`, to the control with the focus.
inline void typeThroughTheWindow(QWidget &inside, const QString &keys)
{
    for (const QChar key : keys)
        QTest::keyClick(inside.window()->windowHandle(), key.toLatin1());
}
