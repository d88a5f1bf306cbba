#pragma once

#include "platform/diagnostics/StackTrace.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace diagnostics {

using ThreadId = std::uint32_t;

// The kernel's thread IDs; the main thread's equals the process ID.
ThreadId currentThreadId();
ThreadId mainThreadId();

struct TrackedThread
{
    ThreadId id = 0;
    QString name;
    QString info;
};

// The threads that take part in error reports. A thread joins by holding a Registration for its
// lifetime; by joining it agrees to be interrupted briefly by a signal when a report takes its
// stack (blocking calls restart afterwards).
class ThreadList
{
public:
    class Registration
    {
    public:
        Registration(QString name, QString info);
        ~Registration();
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
    };

    using SyncExceptionHandler = std::function<void(const TrackedThread &, std::exception_ptr)>;

    // Visits the threads in the order they joined while holding the list locked, so none of
    // them leaves meanwhile.
    static void forEachLocked(const std::function<void(const TrackedThread &)> &visit);

    // The current stack of a thread of this process; none when it cannot be taken in time.
    static std::optional<StackTrace> stackOf(ThreadId thread);

    // Installs the main thread's receiver of exceptions that tracked threads hand over.
    static void setSyncExceptionHandler(SyncExceptionHandler handler);

    // Called by a thread with an exception it cannot handle itself: the exception is handed to
    // the main thread's receiver together with the thread's entry.
    static void syncException(std::exception_ptr error);
};

} // namespace diagnostics
