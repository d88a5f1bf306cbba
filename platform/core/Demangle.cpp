#include "platform/core/Demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

// Demangles through the C++ ABI, and the unique_ptr frees the malloc'd result with std::free; any
// nonzero status or null result returns the input unchanged.
QString demangledName(const char *name)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void *)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && readable ? readable.get() : name);
}

} // namespace core
