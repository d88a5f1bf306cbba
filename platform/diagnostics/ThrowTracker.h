#pragma once

#include "platform/diagnostics/StackTrace.h"
#include "platform/diagnostics/ThreadList.h"

#include <optional>
#include <typeinfo>

namespace diagnostics {

// One throw as seen from inside the throw: the stack is that of the throwing code, not of the
// handler that later catches the exception.
struct ThrowRecord
{
    const void *object = nullptr;
    const std::type_info *type = nullptr;
    std::uintptr_t address = 0; // where the throw happened
    StackTrace stack;
};

// Records the stack of every C++ throw while tracking is on, keeping each thread's newest few,
// also for the last few threads that ended.
class ThrowTracker
{
public:
    static void start();
    static void stop();
    static bool isTracking();

    // The newest throw of `thread` of the given object and type; what is not given (null) is not
    // compared. Stopping forgets all throws.
    static std::optional<ThrowRecord> find(ThreadId thread, const void *object,
                                           const std::type_info *type);
};

} // namespace diagnostics
