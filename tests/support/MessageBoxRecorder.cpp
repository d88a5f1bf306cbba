/*
 * Installs itself as the message responder and records every request. It answers each box from a
 * queue of answers, falling back to the box's default, Escape or first button when the queue is
 * empty.
 */
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

forms::ModalResult unattendedAnswer(const forms::MessageRequest &request)
{
    if (request.defaultButton)
        return forms::modalResultOf(*request.defaultButton);
    if (request.escapeButton)
        return forms::modalResultOf(*request.escapeButton);
    const auto buttons = request.buttons.inOrder();
    // A box without buttons answers mrNone.
    return buttons.empty() ? forms::mrNone : forms::modalResultOf(buttons.front());
}

} // namespace

MessageBoxRecorder::MessageBoxRecorder()
    : m_previous(forms::setMessageResponder(
          [this](const forms::MessageRequest &request) { return respond(request); }))
{}

MessageBoxRecorder::~MessageBoxRecorder()
{
    forms::setMessageResponder(std::move(m_previous));
}

void MessageBoxRecorder::answer(forms::ModalResult result)
{
    m_answers.push_back(result);
}

const forms::MessageRequest &MessageBoxRecorder::last() const
{
    // ADD_FAILURE does not end the test, so a reference to an empty request is still returned.
    static const forms::MessageRequest none;
    if (m_shown.isEmpty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return m_shown.last();
}

forms::ModalResult MessageBoxRecorder::respond(const forms::MessageRequest &request)
{
    m_shown.append(request);
    if (m_answers.empty())
        return unattendedAnswer(request);
    // Queued answers are consumed first in, first out.
    const forms::ModalResult result = m_answers.front();
    m_answers.pop_front();
    return result;
}
