/*
 * Checks that describeException turns any captured exception pointer into a class name, an
 * optional message and a non-null type, whatever was thrown. Each case is thrown inside a lambda
 * and caught with catch (...), so the describer sees only a std::exception_ptr. Exceptions derived
 * from std::exception or core::Exception give their message; a thrown int or QString gives only
 * its type name and no message.
 */
#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

ZMB_DECLARE_EXCEPTION(EDatabaseError, core::Exception);

struct Case
{
    const char *name;
    std::function<void()> raise;
    QString className;
    std::optional<QString> message;
};

TEST(ExceptionInfoTest, namesClassAndMessageOfAnyThrownObject)
{
    // The project's own exception is named without a namespace, while the standard one keeps its
    // std:: prefix.
    const Case cases[] = {
        {"own exception", [] { throw EDatabaseError(QStringLiteral("Tabelle fehlt")); },
         QStringLiteral("EDatabaseError"), QStringLiteral("Tabelle fehlt")},
        {"standard exception", [] { throw std::out_of_range("index"); },
         QStringLiteral("std::out_of_range"), QStringLiteral("index")},
        {"number", [] { throw 42; }, QStringLiteral("int"), std::nullopt},
        {"text object", [] { throw QStringLiteral("x"); }, QStringLiteral("QString"), std::nullopt},
    };
    for (const Case &c : cases) {
        std::exception_ptr error;
        try {
            c.raise();
        } catch (...) {
            error = std::current_exception();
        }
        const diagnostics::ExceptionInfo info = diagnostics::describeException(error);
        EXPECT_EQ(info.className, c.className) << c.name;
        EXPECT_EQ(info.message, c.message) << c.name;
        EXPECT_NE(info.type, nullptr) << c.name;
    }
}

} // namespace
