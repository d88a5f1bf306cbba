/*
 * Tests how forms::guarded and forms::guardedSlot pass exceptions to the application exception
 * handler. Each test installs its own handler, keeps the one it replaced and restores it
 * afterwards, so later tests see the old routing. The checks cover the class and sender handed
 * over, a handler that throws itself, a silent abort, and slots on signals that Qt emits outside
 * event delivery.
 */
#include "platform/forms/ExceptionRouting.h"
#include "platform/core/Abort.h"
#include "platform/core/Exception.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QObject>
#include <QSessionManager>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

TEST(ExceptionRoutingTest, guardedHandsTheExceptionAndSenderToTheHandler)
{
    QObject sender;
    QString seenClass;
    QObject *seenSender = nullptr;
    // The handler rethrows the exception_ptr only to reach the exception object and read its class
    // name.
    const auto previous =
        forms::setApplicationExceptionHandler([&](std::exception_ptr error, QObject *from) {
            seenSender = from;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                seenClass = core::classNameOf(e);
            }
        });
    forms::guarded(&sender, [] { throw core::Exception(QStringLiteral("kaputt")); });
    forms::setApplicationExceptionHandler(previous);

    EXPECT_EQ(seenClass, QStringLiteral("Exception"));
    EXPECT_EQ(seenSender, &sender);
}

TEST(ExceptionRoutingTest, aFailingHandlerDoesNotEscape)
{
    const auto previous = forms::setApplicationExceptionHandler(
        [](std::exception_ptr, QObject *) { throw std::runtime_error("handler broke"); });
    // The guarded body throws and then the handler throws too; neither exception may leave
    // guarded.
    EXPECT_NO_THROW(forms::guarded(nullptr, [] { throw std::logic_error("x"); }));
    forms::setApplicationExceptionHandler(previous);
}

TEST(ExceptionRoutingTest, anAbortIsSilent)
{
    bool reported = false;
    const auto previous = forms::setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *) { reported = true; });
    forms::guarded(nullptr, [] { throw core::EAbort(QString()); });
    forms::setApplicationExceptionHandler(previous);
    EXPECT_FALSE(reported);
}

// Qt emits these signals outside the delivery of any event, where nothing but the slot itself
// can catch: a guarded slot that throws reports for its sender, gets the signal's arguments,
// and the loop goes on.
TEST(ExceptionRoutingTest, aGuardedSlotOnASignalOutsideAnyEventReportsAndTheLoopGoesOn)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    // The commitDataRequest case needs a real session manager to emit with, so the test stops if
    // the application has none as a child.
    QSessionManager *sessionManager = qApp->findChild<QSessionManager *>();
    ASSERT_NE(sessionManager, nullptr);
    // reportedAs is the receiver of every connection and also the object that guardedSlot reports
    // as sender, so the handler must see it rather than qApp or the dispatcher.
    QObject reportedAs;
    QObject *argument = nullptr;
    const auto fail = [](const char *what) { throw core::Exception(QString::fromLatin1(what)); };
    const struct
    {
        const char *name;
        std::function<void()> connect;
        std::function<void()> emitSignal;
        QObject *expectedArgument;
    } cases[] = {
        {"focusChanged",
         [&] {
             QObject::connect(qApp, &QApplication::focusChanged, &reportedAs,
                              forms::guardedSlot(&reportedAs, [&](QWidget *, QWidget *now) {
                                  argument = now;
                                  fail("focusChanged");
                              }));
         },
         [&] {
             // The activation comes from the window system, as after Alt+Tab.
             window.show();
             // The line edit is the window's only child, so it takes the focus and focusChanged
             // reports it as the new focus widget.
             window.activateWindow();
         },
         edit},
        {"aboutToBlock",
         [&] {
             // The connection is single-shot, so it drops itself after the first emission, because
             // aboutToBlock fires every time the loop is about to wait. For the same reason this
             // case emits nothing itself and expects no argument.
             QObject::connect(QAbstractEventDispatcher::instance(),
                              &QAbstractEventDispatcher::aboutToBlock, &reportedAs,
                              forms::guardedSlot(&reportedAs, [&] { fail("aboutToBlock"); }),
                              Qt::SingleShotConnection);
         },
         [] {}, nullptr},
        {"commitDataRequest",
         [&] {
             QObject::connect(qApp, &QGuiApplication::commitDataRequest, &reportedAs,
                              forms::guardedSlot(&reportedAs, [&](QSessionManager &manager) {
                                  argument = &manager;
                                  fail("commitDataRequest");
                              }));
         },
         [&] { emit qApp->commitDataRequest(*sessionManager); }, sessionManager},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        argument = nullptr;
        QEventLoop loop;
        QObject *seenSender = nullptr;
        const auto previous =
            forms::setApplicationExceptionHandler([&](std::exception_ptr, QObject *from) {
                seenSender = from;
                // Taken only by a loop that still runs.
                QMetaObject::invokeMethod(
                    &loop, [&] { loop.exit(1); }, Qt::QueuedConnection);
            });
        c.connect();
        // Emitting from a zero timer happens inside the running loop, after exec() has started.
        QTimer::singleShot(0, &loop, c.emitSignal);
        // Exit code 99 after five seconds means the handler never queued its exit; -1 remains only
        // if exec() threw.
        QTimer::singleShot(5000, &loop, [&] { loop.exit(99); });
        int exitCode = -1;
        EXPECT_NO_THROW(exitCode = loop.exec());
        forms::setApplicationExceptionHandler(previous);
        // Removes every connection from qApp to reportedAs, so a slot from one case does not fire
        // again in the next.
        QObject::disconnect(qApp, nullptr, &reportedAs, nullptr);
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(seenSender, &reportedAs);
        EXPECT_EQ(argument, c.expectedArgument);
    }
}
