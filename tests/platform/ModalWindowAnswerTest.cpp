#include "tests/support/ModalWindowAnswer.h"

#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QList>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Shows a modal dialog after other events had their turn, as a window does that opens once
// something else has answered.
int showLate(QDialog &dialog)
{
    QEventLoop before;
    QTimer::singleShot(50, &before, &QEventLoop::quit);
    before.exec();
    return dialog.exec();
}

} // namespace

TEST(ModalWindowAnswerTest, aWindowThatOpensLateIsAnswered)
{
    QInputDialog box;
    int result = -1;
    answerModalWindow<QInputDialog>([&] { result = showLate(box); },
                                    [](QInputDialog &shown) { shown.accept(); });
    EXPECT_EQ(result, QDialog::Accepted);
}

// The test fails saying what did not come, and the window that came instead is closed, so the
// code that waits on it goes on.
TEST(ModalWindowAnswerTest, aWindowOfAnotherKindFailsTheTestAndIsClosed)
{
    QDialog other;
    int result = -1;
    bool answered = false;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        answerModalWindow<QInputDialog>([&] { result = other.exec(); },
                                        [&](QInputDialog &) { answered = true; }, {},
                                        std::chrono::milliseconds(200));
    }
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(answered);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                ::testing::EndsWith("no QInputDialog was ready within 200 ms"));
}

// After the answer the watch goes on until the opening call returns: an answer that leaves the
// window open, or a second window that nobody answers, fails the test saying so and is closed,
// so the opening call returns instead of hanging the test.
TEST(ModalWindowAnswerTest, aWindowStillOpenAfterTheAnswerFailsTheTestAndIsClosed)
{
    struct Case
    {
        const char *name;
        std::function<void(QInputDialog &)> answer;
        const char *stillOpen;
    };
    const Case cases[] = {
        {"answer that leaves the box open",
         [](QInputDialog &shown) { shown.setTextValue(QStringLiteral("vergessen")); },
         "QInputDialog"},
        {"second box", [](QInputDialog &shown) { shown.accept(); }, "QDialog"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QInputDialog box;
        QDialog second;
        QList<int> results;
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            answerModalWindow<QInputDialog>(
                [&] {
                    results << box.exec();
                    if (results.last() == QDialog::Accepted)
                        results << second.exec();
                },
                c.answer, {}, std::chrono::milliseconds(200));
        }
        EXPECT_FALSE(box.isVisible());
        EXPECT_FALSE(second.isVisible());
        EXPECT_EQ(results.last(), QDialog::Rejected);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_THAT(failures.GetTestPartResult(0).message(),
                    ::testing::HasSubstr(std::string("a ") + c.stillOpen +
                                         " was still open 200 ms after the answer to the "
                                         "QInputDialog"));
    }
}
