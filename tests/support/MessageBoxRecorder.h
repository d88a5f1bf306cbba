#pragma once

#include "platform/forms/MessageDialog.h"

#include <QList>

#include <deque>

// Answers every message box while it lives instead of showing it, and records each request:
// text, type, buttons, default and Escape button, caption (as shown), help context, position.
//
//     MessageBoxRecorder boxes;
//     boxes.answer(forms::mrYes);          // the next box answers Yes
//     codeThatAsks();
//     ASSERT_EQ(boxes.count(), 1);
//     EXPECT_EQ(boxes.last().caption, QStringLiteral("Warnung"));
//
// Queued answers are used in order. Once they are used up, a box answers as Enter would: with
// its default button, or, when it has none, as Escape would (Cancel, else No, else OK), else
// with its first button. The responder it replaces is restored on destruction.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    void answer(forms::ModalResult result);

    const QList<forms::MessageRequest> &shown() const { return m_shown; }
    int count() const { return static_cast<int>(m_shown.size()); }
    // The most recent box; fails the test when none was shown.
    const forms::MessageRequest &last() const;
    void clear() { m_shown.clear(); }

private:
    forms::ModalResult respond(const forms::MessageRequest &request);

    QList<forms::MessageRequest> m_shown;
    std::deque<forms::ModalResult> m_answers;
    forms::MessageResponder m_previous;
};
