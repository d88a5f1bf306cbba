#include "tests/support/ModalWindowAnswer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int pollInterval = 10;

// Looks at the active modal window on every tick until it is the awaited one, then answers it.
// After the answer it goes on looking until the opening call returns: a window that stays open
// then (the answered one left open, or another one) for the patience fails the test. Once the
// test has failed, it closes every modal window that shows.
class ModalWindowWatch
{
public:
    ModalWindowWatch(const QMetaObject &kind, const std::function<void(QWidget &)> &answer,
                     const std::function<bool(QWidget &)> &ready,
                     std::chrono::milliseconds patience)
        : m_kind(kind), m_answer(answer), m_ready(ready), m_patience(patience),
          m_deadline(patience), m_before(QApplication::activeModalWidget())
    {}

    void tick()
    {
        QPointer<QWidget> window = QApplication::activeModalWidget();
        if (m_stage == Stage::Closing && window)
            close(*window);
        if (m_stage == Stage::Waiting) {
            if (isAwaited(window))
                answer(window);
            else if (m_deadline.hasExpired())
                giveUp("no " + kindName() + " was ready within " + milliseconds());
        }
        if (m_stage == Stage::Answered)
            watchAfterAnswer(window);
    }

    void endWithCaller()
    {
        if (m_stage == Stage::Waiting)
            ADD_FAILURE() << "no " << kindName() << " opened";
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
        giveUp("the answer to the " + kindName() + " failed");
        if (window)
            close(*window);
    }

    // A modal window other than the one that was open before the opening call, staying open.
    void watchAfterAnswer(QWidget *window)
    {
        if (!window || window == m_before) {
            m_lingering = nullptr;
        } else if (window != m_lingering) {
            m_lingering = window;
            m_lingerDeadline.setRemainingTime(m_patience);
        } else if (m_lingerDeadline.hasExpired()) {
            giveUp("a " + std::string(window->metaObject()->className()) + " was still open " +
                   milliseconds() + " after the answer to the " + kindName());
            close(*window);
        }
    }

    bool isAwaited(QWidget *window) const
    {
        return window && m_kind.cast(window) && m_ready(*window);
    }

    void giveUp(const std::string &failure)
    {
        ADD_FAILURE() << failure;
        m_stage = Stage::Closing;
    }

    std::string kindName() const { return m_kind.className(); }
    std::string milliseconds() const { return std::to_string(m_patience.count()) + " ms"; }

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
    const QPointer<QWidget> m_before;
    QPointer<QWidget> m_lingering;
    QDeadlineTimer m_lingerDeadline;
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
    QObject::connect(&poll, &QTimer::timeout, [&] { watch.tick(); });
    poll.start(pollInterval);
    opening();
    poll.stop();
    watch.endWithCaller();
}

} // namespace detail
