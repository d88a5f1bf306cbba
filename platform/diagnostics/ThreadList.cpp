/*
 * Keeps a process-wide list of registered threads and takes stacks of any thread of the process.
 * Another thread's stack is taken by publishing a CaptureRequest in pendingCapture and signalling
 * that thread. Its handler runs backtrace on its own stack and posts a semaphore, while the
 * requester waits with a timeout. Exceptions handed over by worker threads are queued to the
 * application's thread and passed to the installed handler there.
 */
#include "platform/diagnostics/ThreadList.h"

#include <QCoreApplication>

#include <execinfo.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>

namespace diagnostics {

namespace {

constexpr int maxFrames = 128;
constexpr long captureTimeoutMs = 200;

// A single lazily built instance; its mutex guards both the thread entries and the handler.
struct List
{
    std::mutex mutex;
    std::vector<TrackedThread> threads;
    ThreadList::SyncExceptionHandler syncHandler;
};

List &list()
{
    static List instance;
    return instance;
}

// A request to one thread to write down its own stack from a signal handler.
struct CaptureRequest
{
    ThreadId target = 0;
    void *frames[maxFrames];
    int count = 0;
    sem_t done;
    // Lets only one handler run write into the request, even if the signal reaches the target more
    // than once.
    std::atomic<bool> claimed{false};
};

std::atomic<CaptureRequest *> pendingCapture{nullptr};

int captureSignal()
{
    return SIGRTMIN + 5;
}

void onCaptureSignal(int)
{
    // backtrace and sem_post may change errno, and the interrupted code must find its errno
    // unchanged.
    const int savedErrno = errno;
    CaptureRequest *request = pendingCapture.load();
    // The target check stops another thread that receives this signal from answering in the
    // target's place.
    if (request && request->target == currentThreadId() && !request->claimed.exchange(true)) {
        request->count = backtrace(request->frames, maxFrames);
        sem_post(&request->done);
    }
    errno = savedErrno;
}

bool captureHandlerInstalled()
{
    static const bool installed = [] {
        // The first backtrace loads the unwinder, which must not happen inside a signal handler.
        void *warmUp[1];
        backtrace(warmUp, 1);
        struct sigaction current = {};
        // The handler is installed only over the default disposition, and the result is computed
        // once, so a failed install makes every later capture of another thread give none.
        if (sigaction(captureSignal(), nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            return false; // the signal belongs to someone else
        struct sigaction action = {};
        action.sa_handler = onCaptureSignal;
        // SA_RESTART lets most interrupted blocking calls in the target resume rather than fail
        // with EINTR.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(captureSignal(), &action, nullptr) == 0;
    }();
    return installed;
}

// sem_timedwait takes an absolute CLOCK_REALTIME deadline, so it is computed once and reused
// across EINTR retries. For example, 900,000,000 ns plus 200 ms gives 1,100,000,000 ns, which
// carries into one more second and leaves 100,000,000 ns.
bool waitFor(sem_t &semaphore)
{
    timespec deadline = {};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += captureTimeoutMs * 1000000;
    deadline.tv_sec += deadline.tv_nsec / 1000000000;
    deadline.tv_nsec %= 1000000000;
    int result = 0;
    while ((result = sem_timedwait(&semaphore, &deadline)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

std::optional<StackTrace> stackOfOtherThread(ThreadId thread)
{
    if (!captureHandlerInstalled())
        return std::nullopt;
    // There is one pendingCapture slot, so requests are serialized.
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);

    auto *request = new CaptureRequest;
    request->target = thread;
    sem_init(&request->done, 0, 0);
    pendingCapture = request;
    // When the signal cannot be sent, for example because the thread has ended, no handler can
    // touch the request and it is freed below.
    const bool sent = tgkill(getpid(), pid_t(thread), captureSignal()) == 0;
    const bool answered = sent && waitFor(request->done);
    pendingCapture = nullptr;
    if (sent && !answered)
        return std::nullopt; // a late handler may still write into the request: leave it be

    std::optional<StackTrace> trace;
    if (answered) {
        trace.emplace();
        trace->taken = QDateTime::currentDateTime();
        // The first frames are the handler and the kernel's signal return.
        for (int i = 2; i < request->count; ++i)
            trace->frames.push_back(reinterpret_cast<std::uintptr_t>(request->frames[i]));
    }
    sem_destroy(&request->done);
    delete request;
    return trace;
}

// Returns a copy taken under the lock, so the entry stays usable after its thread leaves the list.
std::optional<TrackedThread> trackedEntryOf(ThreadId thread)
{
    const std::lock_guard lock(list().mutex);
    for (const TrackedThread &entry : list().threads) {
        if (entry.id == thread)
            return entry;
    }
    return std::nullopt;
}

} // namespace

ThreadId currentThreadId()
{
    return ThreadId(gettid());
}

ThreadId mainThreadId()
{
    return ThreadId(getpid());
}

ThreadList::Registration::Registration(QString name, QString info)
{
    const std::lock_guard lock(list().mutex);
    // Entries are appended, which keeps the order in which threads joined.
    list().threads.push_back({currentThreadId(), std::move(name), std::move(info)});
}

ThreadList::Registration::~Registration()
{
    const std::lock_guard lock(list().mutex);
    // Every entry carrying the calling thread's id is removed, so the Registration must be
    // destroyed on the thread that created it.
    std::erase_if(list().threads,
                  [](const TrackedThread &entry) { return entry.id == currentThreadId(); });
}

void ThreadList::forEachLocked(const std::function<void(const TrackedThread &)> &visit)
{
    const std::lock_guard lock(list().mutex);
    for (const TrackedThread &entry : list().threads)
        visit(entry);
}

std::optional<StackTrace> ThreadList::stackOf(ThreadId thread)
{
    // The calling thread cannot wait on its own signal handler, so its stack is captured directly.
    if (thread == currentThreadId())
        return captureCurrentStack();
    return stackOfOtherThread(thread);
}

void ThreadList::setSyncExceptionHandler(SyncExceptionHandler handler)
{
    const std::lock_guard lock(list().mutex);
    list().syncHandler = std::move(handler);
}

void ThreadList::syncException(std::exception_ptr error)
{
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application object there is no event loop to deliver to, and the exception is
    // dropped.
    if (!application)
        return;
    // A thread that never registered is reported with its id and an empty name and info.
    const TrackedThread thread =
        trackedEntryOf(currentThreadId()).value_or(TrackedThread{currentThreadId(), {}, {}});
    QMetaObject::invokeMethod(
        application,
        [thread, error] {
            SyncExceptionHandler handler;
            {
                const std::lock_guard lock(list().mutex);
                handler = list().syncHandler;
            }
            if (handler)
                handler(thread, error);
        },
        Qt::QueuedConnection);
}

} // namespace diagnostics
