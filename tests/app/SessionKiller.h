#pragma once

#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

// Kills a session from a connection of its own (KILL CONNECTION) as soon as the session sleeps
// in a statement, as it does in a test's sleeping trigger: the session is then lost in the
// middle of that write. Another way to end it (a server restart) may be given instead.
class TSessionKiller
{
public:
    TSessionKiller(const QStringList &connectionParams, unsigned long session);
    TSessionKiller(const QStringList &connectionParams, unsigned long session,
                   std::function<void()> kill);
    ~TSessionKiller();
    TSessionKiller(const TSessionKiller &) = delete;
    TSessionKiller &operator=(const TSessionKiller &) = delete;

    // Stops watching (for an operation that has returned) and tells whether it killed.
    bool finish();

private:
    void watch(QStringList connectionParams, unsigned long session, std::function<void()> kill);

    std::atomic<bool> m_killed{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
