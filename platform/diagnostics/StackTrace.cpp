/*
 * Captures the calling thread's return addresses with backtrace and turns each into one readable
 * line through a Symbolizer that is built once per description. It also formats addresses at
 * pointer width.
 */
#include "platform/diagnostics/StackTrace.h"

#include "platform/diagnostics/Symbolizer.h"

#include <execinfo.h>

namespace diagnostics {

namespace {
constexpr int maxFrames = 128;
}

// Kept out of line so that the first captured frame is this function's own and can be skipped,
// leaving the caller as the innermost frame.
[[gnu::noinline]] StackTrace captureCurrentStack()
{
    void *buffer[maxFrames];
    const int count = backtrace(buffer, maxFrames);
    StackTrace trace;
    trace.taken = QDateTime::currentDateTime();
    // The first frame lies in this function.
    for (int i = 1; i < count; ++i)
        trace.frames.push_back(reinterpret_cast<std::uintptr_t>(buffer[i]));
    return trace;
}

QStringList describeStack(const StackTrace &trace)
{
    const Symbolizer symbolizer;
    QStringList lines;
    for (const std::uintptr_t frame : trace.frames)
        lines << symbolizer.describeReturnAddress(frame);
    return lines;
}

QString addressText(std::uintptr_t address)
{
    // Zero-padded to two digits per pointer byte and upper-cased: on a 64-bit build, 0x4011a0
    // prints as 00000000004011A0.
    return QStringLiteral("%1")
        .arg(address, int(2 * sizeof(void *)), 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace diagnostics
