#pragma once

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace diagnostics {

// The return addresses of one thread's stack, innermost first, and when they were taken.
struct StackTrace
{
    std::vector<std::uintptr_t> frames;
    QDateTime taken;

    bool isEmpty() const { return frames.empty(); }
};

// The stack of the calling thread, starting at the caller of this function.
StackTrace captureCurrentStack();

// One line per frame with address, module, offset in the module and, where the program's symbols
// and debug information give them, the function, the offset into it and the source line.
QStringList describeStack(const StackTrace &trace);

// An address printed with as many hexadecimal digits as a pointer has.
QString addressText(std::uintptr_t address);

} // namespace diagnostics
