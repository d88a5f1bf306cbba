#include "platform/diagnostics/ThrowTracker.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace diagnostics {

namespace {

constexpr std::size_t recordsPerThread = 8;

struct Registry
{
    std::mutex mutex;
    std::unordered_map<ThreadId, std::deque<ThrowRecord>> threads;
};

// Never destroyed: throws may still happen while static objects are torn down.
Registry &registry()
{
    static auto *const instance = new Registry;
    return *instance;
}

std::atomic<bool> tracking{false};

// Forgets a thread's throws when the thread ends.
struct ThreadRecordsOwner
{
    ThreadId thread = currentThreadId();

    ~ThreadRecordsOwner()
    {
        const std::lock_guard lock(registry().mutex);
        registry().threads.erase(thread);
    }
};

void dropFramesAboveThrowSite(ThrowRecord &record)
{
    auto &frames = record.stack.frames;
    const auto site = std::find(frames.begin(), frames.end(), record.address);
    if (site != frames.end())
        frames.erase(frames.begin(), site);
}

void recordThrow(void *object, std::type_info *type, std::uintptr_t throwSite)
{
    // A throw inside the recording (out of memory) must not record itself.
    static thread_local bool recording = false;
    if (!tracking.load(std::memory_order_relaxed) || recording)
        return;
    recording = true;
    try {
        ThrowRecord record{object, type, throwSite, captureCurrentStack()};
        dropFramesAboveThrowSite(record);
        static thread_local ThreadRecordsOwner owner;
        const std::lock_guard lock(registry().mutex);
        auto &records = registry().threads[owner.thread];
        records.push_front(std::move(record));
        if (records.size() > recordsPerThread)
            records.pop_back();
    } catch (...) {
        // The throw goes on without its record.
    }
    recording = false;
}

} // namespace

void ThrowTracker::start()
{
    tracking = true;
}

void ThrowTracker::stop()
{
    tracking = false;
    const std::lock_guard lock(registry().mutex);
    for (auto &[thread, records] : registry().threads)
        records.clear();
}

bool ThrowTracker::isTracking()
{
    return tracking;
}

std::optional<ThrowRecord> ThrowTracker::find(ThreadId thread, const void *object,
                                              const std::type_info *type)
{
    const std::lock_guard lock(registry().mutex);
    const auto entry = registry().threads.find(thread);
    if (entry == registry().threads.end())
        return std::nullopt;
    for (const ThrowRecord &record : entry->second) {
        const bool sameType = !type || (record.type && *record.type == *type);
        const bool matches = sameType && (!object || record.object == object);
        if (matches)
            return record;
    }
    return std::nullopt;
}

} // namespace diagnostics

// Every throw of the program passes here before the C++ runtime's own __cxa_throw, which is
// looked up behind this one. The type comes as void *, as the compiler itself declares it.
extern "C" void __cxa_throw(void *object, void *type, void (*destructor)(void *))
{
    diagnostics::recordThrow(object, static_cast<std::type_info *>(type),
                             reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
    using Throw = void (*)(void *, void *, void (*)(void *));
    static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!runtimeThrow)
        std::abort();
    runtimeThrow(object, type, destructor);
    __builtin_unreachable();
}
