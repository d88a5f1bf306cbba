#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <typeinfo>

namespace diagnostics {

// What a report tells about a caught exception. An object that is no std::exception has its type
// name as class name and no message.
struct ExceptionInfo
{
    QString className;
    std::optional<QString> message;
    const void *object = nullptr; // the thrown object, where it can be known
    const std::type_info *type = nullptr;

    bool isException() const { return message.has_value(); }
};

ExceptionInfo describeException(std::exception_ptr error);

} // namespace diagnostics
