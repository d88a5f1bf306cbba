#pragma once

#include "platform/forms/MessageBox.h"

// Shows the real message boxes while it lives, each in its own modal loop, so that a test can
// answer one from inside that loop as a user would:
//
//     RealMessageBoxes boxes;
//     answerModalWindow<forms::MessageBox>(codeThatAsks, [](forms::MessageBox &box) {
//         QTest::mouseClick(box.buttonFor(forms::mbYes), Qt::LeftButton);
//     });
//
// The responder it replaces is restored on destruction.
class RealMessageBoxes
{
public:
    RealMessageBoxes();
    ~RealMessageBoxes();
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

private:
    forms::MessageResponder m_previous;
};
