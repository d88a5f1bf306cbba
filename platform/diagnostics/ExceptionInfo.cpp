/*
 * Turns an exception_ptr into report data by rethrowing it inside a try block. A std::exception
 * yields its class name, message, object address and type. Any other object yields only its type
 * name, taken from the C++ ABI.
 */
#include "platform/diagnostics/ExceptionInfo.h"

#include "platform/core/Demangle.h"
#include "platform/core/Exception.h"

#include <cxxabi.h>

namespace diagnostics {

namespace {

QString messageOf(const std::exception &error)
{
    // The program's own exception class supplies its message directly, in place of what().
    if (const auto *own = dynamic_cast<const core::Exception *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

} // namespace

ExceptionInfo describeException(std::exception_ptr error)
{
    ExceptionInfo info;
    if (!error)
        return info;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        info.className = core::classNameOf(e);
        info.message = messageOf(e);
        info.object = dynamic_cast<const void *>(&e);
        info.type = &typeid(e);
    } catch (...) {
        info.type = abi::__cxa_current_exception_type();
        info.className =
            info.type ? core::demangledName(info.type->name()) : QStringLiteral("unknown");
    }
    return info;
}

} // namespace diagnostics
