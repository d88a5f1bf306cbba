#pragma once

#include "platform/forms/InputBox.h"

#include <QList>

#include <deque>

// Answers every input box while it lives instead of showing it, and records each request.
//
//     InputBoxRecorder inputs;
//     inputs.answer(true, QStringLiteral("zmb"));   // the next box: OK with this text
//     codeThatAsks();
//     EXPECT_EQ(inputs.last().prompt, ...);
//
// Queued answers are used in order; once they are used up, a box answers as Enter would: OK
// with its initial text. The responder it replaces is restored on destruction.
class InputBoxRecorder
{
public:
    InputBoxRecorder();
    ~InputBoxRecorder();
    InputBoxRecorder(const InputBoxRecorder &) = delete;
    InputBoxRecorder &operator=(const InputBoxRecorder &) = delete;

    void answer(bool accepted, const QString &text = {});

    const QList<forms::InputRequest> &shown() const { return m_shown; }
    int count() const { return static_cast<int>(m_shown.size()); }
    // The most recent box; fails the test when none was shown.
    const forms::InputRequest &last() const;

private:
    forms::InputAnswer respond(const forms::InputRequest &request);

    QList<forms::InputRequest> m_shown;
    std::deque<forms::InputAnswer> m_answers;
    forms::InputResponder m_previous;
};
