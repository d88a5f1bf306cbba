/*
 * Installs respond as the forms input responder while the object lives, keeping the one it
 * replaced to put back in the destructor. respond records every request and uses queued answers
 * first in, first out; once none are left it accepts the request's own value.
 */
#include "tests/support/InputBoxRecorder.h"

#include <gtest/gtest.h>

InputBoxRecorder::InputBoxRecorder()
    : m_previous(forms::setInputResponder(
          [this](const forms::InputRequest &request) { return respond(request); }))
{}

InputBoxRecorder::~InputBoxRecorder()
{
    forms::setInputResponder(std::move(m_previous));
}

void InputBoxRecorder::answer(bool accepted, const QString &text)
{
    m_answers.push_back({accepted, text});
}

const forms::InputRequest &InputBoxRecorder::last() const
{
    // A static empty request keeps the returned reference valid after a failure.
    static const forms::InputRequest none;
    if (m_shown.isEmpty()) {
        ADD_FAILURE() << "no input box was shown";
        return none;
    }
    return m_shown.last();
}

forms::InputAnswer InputBoxRecorder::respond(const forms::InputRequest &request)
{
    m_shown.append(request);
    if (m_answers.empty())
        return {true, request.value};
    const forms::InputAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
