/*
 * Tests the registry of tracked threads. A thread is listed with a name and a kind while a
 * Registration object lives on it. The registry can list its entries, capture the stack of a
 * tracked thread by id, and pass an exception from a tracked thread to a handler that runs on the
 * main thread. ParkedWorker gives a tracked thread that waits in a known, non-inlined function, so
 * its stack can be checked.
 */
#include "platform/diagnostics/ThreadList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// A tracked worker that parks in a named function until released.
class ParkedWorker
{
public:
    // The constructor blocks until the worker has stored its id, so id() is valid as soon as
    // construction returns.
    ParkedWorker()
        : m_thread([this] {
              diagnostics::ThreadList::Registration registration(QStringLiteral("Abgleich"),
                                                                 QStringLiteral("Worker"));
              parkInTrackedWorker(*this);
          })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_id != 0; });
    }

    // Setting m_released under the lock before notifying means the worker's wait cannot miss it;
    // join keeps the thread from outliving the members it uses.
    ~ParkedWorker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    diagnostics::ThreadId id() const { return m_id; }

    // Kept out of line so it shows as its own frame in a captured stack; the test searches the
    // stack text for this name.
    [[gnu::noinline]] friend void parkInTrackedWorker(ParkedWorker &worker)
    {
        std::unique_lock lock(worker.m_mutex);
        worker.m_id = diagnostics::currentThreadId();
        worker.m_changed.notify_all();
        worker.m_changed.wait(lock, [&] { return worker.m_released; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    diagnostics::ThreadId m_id = 0;
    bool m_released = false;
    // Declared last because members are initialized in declaration order: the thread uses the
    // mutex, condition variable and flags at once, so they must already exist.
    std::thread m_thread;
};

TEST(ThreadListTest, takesTheStackOfAWaitingTrackedThreadAndLeavesItWaiting)
{
    ParkedWorker worker;
    std::vector<diagnostics::TrackedThread> seen;
    diagnostics::ThreadList::forEachLocked(
        [&](const diagnostics::TrackedThread &thread) { seen.push_back(thread); });
    // Exactly one entry: only the worker registered itself, not the thread running the test.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, worker.id());
    EXPECT_EQ(seen[0].name, QStringLiteral("Abgleich"));

    // Capturing the stack must not end the worker's wait; the destructor still releases and joins
    // it normally.
    const auto stack = diagnostics::ThreadList::stackOf(worker.id());
    ASSERT_TRUE(stack.has_value());
    EXPECT_FALSE(
        diagnostics::describeStack(*stack).filter(QLatin1String("parkInTrackedWorker")).isEmpty());
    // The interrupted wait goes on: the worker still ends only when released (in the destructor).
}

TEST(ThreadListTest, aThreadThatIsGoneHasNoStack)
{
    diagnostics::ThreadId gone = 0;
    std::thread([&] { gone = diagnostics::currentThreadId(); }).join();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(diagnostics::ThreadList::stackOf(gone).has_value());
    // Asking about a thread that has ended must fail within a second rather than wait for a reply
    // that cannot come.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(ThreadListTest, anExceptionOfATrackedThreadReachesTheMainThreadWithItsEntry)
{
    diagnostics::TrackedThread reported;
    diagnostics::ThreadId handledOn = 0;
    diagnostics::ThreadList::setSyncExceptionHandler(
        [&](const diagnostics::TrackedThread &thread, std::exception_ptr error) {
            reported = thread;
            handledOn = diagnostics::currentThreadId();
            EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
        });
    std::thread([] {
        diagnostics::ThreadList::Registration registration(QStringLiteral("Import"),
                                                           QStringLiteral("Worker"));
        try {
            throw std::runtime_error("im Hintergrund");
        } catch (...) {
            diagnostics::ThreadList::syncException(std::current_exception());
        }
    }).join();
    // The handler runs here on the main thread, after the worker has been joined. The entry it
    // gets still carries the name the worker registered.
    QCoreApplication::processEvents();
    // Cleared because the handler captures locals that end with this test.
    diagnostics::ThreadList::setSyncExceptionHandler({});

    EXPECT_EQ(reported.name, QStringLiteral("Import"));
    EXPECT_NE(reported.id, diagnostics::mainThreadId());
    EXPECT_EQ(handledOn, diagnostics::mainThreadId());
}

} // namespace
