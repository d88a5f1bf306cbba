#pragma once

#include "platform/forms/MessageBox.h"

#include <QTimer>

#include <functional>

// Shows the real message boxes while it lives, each in its own modal loop, and answers the next
// one from inside that loop as a user would:
//
//     RealMessageBoxes boxes;
//     boxes.whenOpen([](forms::MessageBox &box) {
//         QTest::mouseClick(box.buttonFor(forms::mbYes), Qt::LeftButton);
//     });
//     codeThatAsks();
//
// The responder it replaces is restored on destruction; a box that never opened fails the test.
class RealMessageBoxes
{
public:
    RealMessageBoxes();
    ~RealMessageBoxes();
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    // Runs the step on the next box once it is open and the events that waited as it opened
    // are handled.
    void whenOpen(std::function<void(forms::MessageBox &)> step);

private:
    void poll();

    forms::MessageResponder m_previous;
    std::function<void(forms::MessageBox &)> m_step;
    QTimer m_poll;
    int m_pollsLeft = 0;
};
