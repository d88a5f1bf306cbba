#pragma once

#include <QString>

namespace core {

// The readable form of a C++ symbol or type name; the name itself when it is not mangled.
QString demangledName(const char *name);

} // namespace core
