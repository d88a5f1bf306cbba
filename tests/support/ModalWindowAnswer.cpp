#include "tests/support/ModalWindowAnswer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int pollInterval = 10;

// Closes the window as its frame would; a window that refuses is hidden, which ends a dialog's
// loop all the same.
void closeWindow(QWidget &window)
{
    window.close();
    if (window.isVisible())
        window.hide();
}

} // namespace

namespace detail {

void answerModalWindow(const QMetaObject &kind, const std::function<void()> &opening,
                       const std::function<void(QWidget &)> &answer,
                       const std::function<bool(QWidget &)> &ready,
                       std::chrono::milliseconds patience)
{
    enum class Stage
    {
        Waiting,
        Answered,
        Closing
    };
    Stage stage = Stage::Waiting;
    const QDeadlineTimer deadline(patience);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QPointer<QWidget> window = QApplication::activeModalWidget();
        if (stage == Stage::Closing) {
            if (window)
                closeWindow(*window);
            return;
        }
        if (stage != Stage::Waiting)
            return;
        if (!window || !kind.cast(window) || !ready(*window)) {
            if (!deadline.hasExpired())
                return;
            ADD_FAILURE() << "no " << kind.className() << " was ready within " << patience.count()
                          << " ms";
            stage = Stage::Closing;
            return;
        }
        stage = Stage::Answered;
        const bool failedBefore = ::testing::Test::HasFatalFailure();
        answer(*window);
        if (!failedBefore && ::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "the answer to the " << kind.className() << " failed";
            stage = Stage::Closing;
            if (window)
                closeWindow(*window);
            return;
        }
        poll.stop();
    });
    poll.start(pollInterval);
    opening();
    poll.stop();
    if (stage == Stage::Waiting)
        ADD_FAILURE() << "no " << kind.className() << " opened";
}

} // namespace detail
