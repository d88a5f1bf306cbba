#include "platform/diagnostics/ExceptionInfo.h"

#include "platform/core/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace diagnostics {

namespace {

QString typeName(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

QString messageOf(const std::exception &error)
{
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
        info.className = info.type ? typeName(*info.type) : QStringLiteral("unknown");
    }
    return info;
}

} // namespace diagnostics
