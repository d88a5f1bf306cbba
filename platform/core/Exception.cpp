/*
 * Builds the message and its UTF-8 copy, and finds the class name of any std::exception.
 */
#include "platform/core/Exception.h"

#include "platform/core/Demangle.h"

#include <typeinfo>

namespace core {

// m_message is declared before m_utf8, so it is filled first; what() then returns a pointer that
// lives as long as the exception.
Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString classNameOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->className();
    return demangledName(typeid(error).name());
}

} // namespace core
