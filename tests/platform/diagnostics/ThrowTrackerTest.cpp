/*
 * Tests the throw tracker. While started, it records a stack for each thrown object, keyed by
 * thread, object address and type, so code at a catch site can look up where the exception was
 * thrown. describeException supplies the object and type of a captured exception_ptr for that
 * lookup. The fixture starts tracking before each test and stops it after.
 */
#include "platform/diagnostics/ThrowTracker.h"
#include "platform/diagnostics/ExceptionInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Not static and never inlined, so the stack names it.
[[gnu::noinline]] void throwFromDeepInside(int depth)
{
    if (depth == 0)
        throw std::runtime_error("kaputt");
    // With depth 2 the recorded stack holds three frames of this function, for depths 0, 1 and 2,
    // below caughtThrow.
    throwFromDeepInside(depth - 1);
    asm volatile(""); // keeps the recursion a real call
}

namespace {

std::exception_ptr caughtThrow()
{
    try {
        throwFromDeepInside(2);
    } catch (...) {
        return std::current_exception();
    }
    // Only reached if nothing was thrown, giving an empty pointer.
    return {};
}

class ThrowTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override { diagnostics::ThrowTracker::start(); }
    // Runs even when the test has already stopped tracking itself, as recordsNothingWhileStopped
    // does.
    void TearDown() override { diagnostics::ThrowTracker::stop(); }
};

TEST_F(ThrowTrackerTest, keepsTheStackOfTheThrowNotOfTheCatch)
{
    const std::exception_ptr error = caughtThrow();
    const diagnostics::ExceptionInfo info = diagnostics::describeException(error);

    const auto record =
        diagnostics::ThrowTracker::find(diagnostics::currentThreadId(), info.object, info.type);
    ASSERT_TRUE(record.has_value());
    const QStringList lines = diagnostics::describeStack(record->stack);
    // At least the three recursive frames plus caughtThrow.
    ASSERT_GE(lines.size(), 4);
    // The innermost frame is the throw itself, followed by the recursion that led there.
    EXPECT_TRUE(lines[0].contains(QLatin1String("throwFromDeepInside(int)")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("ThrowTrackerTest.cpp:")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains(QLatin1String("throwFromDeepInside(int)")));
    EXPECT_TRUE(lines.filter(QLatin1String("caughtThrow")).size() == 1);
    // The recorded throw address is the innermost frame of the stack.
    EXPECT_EQ(record->stack.frames.front(), record->address);
}

TEST_F(ThrowTrackerTest, findsTheThrowOfTheObjectAskedFor)
{
    const std::exception_ptr first = caughtThrow();
    const std::exception_ptr second = caughtThrow();
    // Two throws are recorded; looking up the first object must return its own record, not the
    // later one.
    const diagnostics::ExceptionInfo info = diagnostics::describeException(first);

    const auto record =
        diagnostics::ThrowTracker::find(diagnostics::currentThreadId(), info.object, info.type);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->object, info.object);
    // The same object asked for under another thread id finds nothing, so the thread is part of
    // the key.
    EXPECT_FALSE(diagnostics::ThrowTracker::find(diagnostics::currentThreadId() + 1, info.object,
                                                 info.type));
}

TEST_F(ThrowTrackerTest, recordsNothingWhileStopped)
{
    diagnostics::ThrowTracker::stop();
    const diagnostics::ExceptionInfo info = diagnostics::describeException(caughtThrow());
    EXPECT_FALSE(
        diagnostics::ThrowTracker::find(diagnostics::currentThreadId(), info.object, info.type));
}

} // namespace
