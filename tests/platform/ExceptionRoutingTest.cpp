#include "platform/forms/ExceptionRouting.h"
#include "platform/core/Abort.h"
#include "platform/core/Exception.h"

#include <QObject>

#include <gtest/gtest.h>

TEST(ExceptionRoutingTest, guardedHandsTheExceptionAndSenderToTheHandler)
{
    QObject sender;
    QString seenClass;
    QObject *seenSender = nullptr;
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

TEST(ExceptionRoutingTest, aGuardedSlotGetsTheSignalsArgumentsAndReportsForItsSender)
{
    QObject emitter;
    QObject reportedAs;
    QString seenName;
    QObject *seenSender = nullptr;
    const auto previous = forms::setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *from) { seenSender = from; });
    QObject::connect(&emitter, &QObject::objectNameChanged, &reportedAs,
                     forms::guardedSlot(&reportedAs, [&](const QString &name) {
                         seenName = name;
                         throw core::Exception(QStringLiteral("kaputt"));
                     }));
    EXPECT_NO_THROW(emitter.setObjectName(QStringLiteral("Neu")));
    forms::setApplicationExceptionHandler(previous);

    EXPECT_EQ(seenName, QStringLiteral("Neu"));
    EXPECT_EQ(seenSender, &reportedAs);
}
