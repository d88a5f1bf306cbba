#include "tests/support/ModalWindowAnswer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int pollInterval = 10;

// Looks at the active modal window on every tick until it is the awaited one, then answers it.
// Once the test has failed, it closes every modal window that shows.
class ModalWindowWatch
{
public:
    ModalWindowWatch(const QMetaObject &kind, const std::function<void(QWidget &)> &answer,
                     const std::function<bool(QWidget &)> &ready,
                     std::chrono::milliseconds patience)
        : m_kind(kind), m_answer(answer), m_ready(ready), m_patience(patience), m_deadline(patience)
    {}

    // Whether to look again at the next tick.
    bool tick()
    {
        QPointer<QWidget> window = QApplication::activeModalWidget();
        if (m_stage == Stage::Closing && window)
            close(*window);
        if (m_stage == Stage::Waiting) {
            if (isAwaited(window))
                answer(window);
            else if (m_deadline.hasExpired())
                giveUp("no ", " was ready within " + std::to_string(m_patience.count()) + " ms");
        }
        return m_stage != Stage::Answered;
    }

    void endWithCaller()
    {
        if (m_stage == Stage::Waiting)
            ADD_FAILURE() << "no " << m_kind.className() << " opened";
    }

private:
    enum class Stage
    {
        Waiting,
        Answering,
        Answered,
        Closing
    };

    void answer(QPointer<QWidget> window)
    {
        m_stage = Stage::Answering;
        // The events that waited while the window opened come first, as for a person.
        QCoreApplication::processEvents();
        if (!window) {
            m_stage = Stage::Waiting;
            return;
        }
        const bool failedBefore = ::testing::Test::HasFatalFailure();
        m_answer(*window);
        if (failedBefore || !::testing::Test::HasFatalFailure()) {
            m_stage = Stage::Answered;
            return;
        }
        giveUp("the answer to the ", " failed");
        if (window)
            close(*window);
    }

    bool isAwaited(QWidget *window) const
    {
        return window && m_kind.cast(window) && m_ready(*window);
    }

    void giveUp(const std::string &before, const std::string &after)
    {
        ADD_FAILURE() << before << m_kind.className() << after;
        m_stage = Stage::Closing;
    }

    // As its frame would; a window that refuses is hidden, which ends a dialog's loop all the same.
    static void close(QWidget &window)
    {
        window.close();
        if (window.isVisible())
            window.hide();
    }

    const QMetaObject &m_kind;
    const std::function<void(QWidget &)> &m_answer;
    const std::function<bool(QWidget &)> &m_ready;
    const std::chrono::milliseconds m_patience;
    const QDeadlineTimer m_deadline;
    Stage m_stage = Stage::Waiting;
};

} // namespace

namespace detail {

void answerModalWindow(const QMetaObject &kind, const std::function<void()> &opening,
                       const std::function<void(QWidget &)> &answer,
                       const std::function<bool(QWidget &)> &ready,
                       std::chrono::milliseconds patience)
{
    ModalWindowWatch watch(kind, answer, ready, patience);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!watch.tick())
            poll.stop();
    });
    poll.start(pollInterval);
    opening();
    poll.stop();
    watch.endWithCaller();
}

} // namespace detail
