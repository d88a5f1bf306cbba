#pragma once

#include <QWidget>

#include <chrono>
#include <functional>

namespace detail {

void answerModalWindow(const QMetaObject &kind, const std::function<void()> &opening,
                       const std::function<void(QWidget &)> &answer,
                       const std::function<bool(QWidget &)> &ready,
                       std::chrono::milliseconds patience);

} // namespace detail

// Runs `opening`, which shows a modal window with a loop of its own, and answers that window from
// inside its loop as a person would: `answer` runs once the active modal window is a `Window`
// (and `ready` holds for it, when given).
//
//     answerModalWindow<QInputDialog>([&] { accepted = InputQuery(caption, prompt, value); },
//                                     [](QInputDialog &box) { box.accept(); });
//
// When no such window comes within the patience, when none has come by the time `opening`
// returns, when `answer` fails fatally, or when after the answer a modal window stays open for
// the patience (the answered one, or a second one that nobody answers), the test fails saying
// so, and every modal window that is open until `opening` returns is closed: the loop ends
// instead of hanging the test.
template <class Window>
void answerModalWindow(const std::function<void()> &opening,
                       const std::function<void(Window &)> &answer,
                       const std::function<bool(Window &)> &ready = {},
                       std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    detail::answerModalWindow(
        Window::staticMetaObject, opening,
        [&answer](QWidget &window) { answer(static_cast<Window &>(window)); },
        [&ready](QWidget &window) { return !ready || ready(static_cast<Window &>(window)); },
        patience);
}
