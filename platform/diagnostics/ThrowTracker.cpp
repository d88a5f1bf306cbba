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
constexpr std::size_t endedThreadsKept = 8;

using ThreadRecords = std::deque<ThrowRecord>;

struct Registry
{
    std::mutex mutex;
    std::unordered_map<ThreadId, ThreadRecords> threads;
    // The records of threads that ended, newest first: a thread may hand its exception to the
    // main thread and end before the report is written.
    std::deque<std::pair<ThreadId, ThreadRecords>> ended;
};

// Never destroyed: throws may still happen while static objects are torn down.
Registry &registry()
{
    static auto *const instance = new Registry;
    return *instance;
}

std::atomic<bool> tracking{false};

// Set while this thread works inside the tracker. A throw from there (out of memory while the
// registry is locked) must not record itself: it would wait for the lock its own thread holds.
thread_local bool insideTracker = false;

class TrackerScope
{
public:
    TrackerScope() : m_outer(insideTracker) { insideTracker = true; }
    ~TrackerScope() { insideTracker = m_outer; }
    TrackerScope(const TrackerScope &) = delete;
    TrackerScope &operator=(const TrackerScope &) = delete;

private:
    bool m_outer;
};

// Moves a thread's throws to the few kept of ended threads when the thread ends.
struct ThreadRecordsOwner
{
    ThreadId thread = currentThreadId();

    ~ThreadRecordsOwner()
    {
        const TrackerScope scope;
        Registry &all = registry();
        const std::lock_guard lock(all.mutex);
        const auto entry = all.threads.find(thread);
        if (entry == all.threads.end())
            return;
        all.ended.emplace_front(thread, std::move(entry->second));
        all.threads.erase(entry);
        if (all.ended.size() > endedThreadsKept)
            all.ended.pop_back();
    }
};

const ThreadRecords *recordsOf(const Registry &all, ThreadId thread)
{
    if (const auto live = all.threads.find(thread); live != all.threads.end())
        return &live->second;
    for (const auto &[id, records] : all.ended) {
        if (id == thread)
            return &records;
    }
    return nullptr;
}

void dropFramesAboveThrowSite(ThrowRecord &record)
{
    auto &frames = record.stack.frames;
    const auto site = std::find(frames.begin(), frames.end(), record.address);
    if (site != frames.end())
        frames.erase(frames.begin(), site);
}

void recordThrow(void *object, std::type_info *type, std::uintptr_t throwSite)
{
    if (!tracking.load(std::memory_order_relaxed) || insideTracker)
        return;
    const TrackerScope scope;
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
}

} // namespace

void ThrowTracker::start()
{
    tracking = true;
}

void ThrowTracker::stop()
{
    tracking = false;
    const TrackerScope scope;
    const std::lock_guard lock(registry().mutex);
    for (auto &[thread, records] : registry().threads)
        records.clear();
    registry().ended.clear();
}

bool ThrowTracker::isTracking()
{
    return tracking;
}

std::optional<ThrowRecord> ThrowTracker::find(ThreadId thread, const void *object,
                                              const std::type_info *type)
{
    const TrackerScope scope;
    const std::lock_guard lock(registry().mutex);
    const ThreadRecords *records = recordsOf(registry(), thread);
    if (!records)
        return std::nullopt;
    for (const ThrowRecord &record : *records) {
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
