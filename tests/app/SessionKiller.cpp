/*
 * Watches, from a thread of its own and over a separate connection, for the given session to reach
 * the 'User sleep' state. It then runs the given action or, when there is none, kills that
 * session's connection. The thread starts in the constructor. finish, which the destructor also
 * calls, stops the watch, waits for the thread and reports whether it acted. The watch polls every
 * 5 ms and gives up after 30 seconds.
 */
#include "tests/app/SessionKiller.h"

#include "platform/db/Connection.h"

#include <chrono>

TSessionKiller::TSessionKiller(const QStringList &connectionParams, unsigned long session)
    : TSessionKiller(connectionParams, session, {})
{}

TSessionKiller::TSessionKiller(const QStringList &connectionParams, unsigned long session,
                               std::function<void()> kill)
    : m_thread([this, connectionParams, session, kill] { watch(connectionParams, session, kill); })
{}

TSessionKiller::~TSessionKiller()
{
    finish();
}

bool TSessionKiller::finish()
{
    // The loop sees this flag at its next check, so an action already running completes before
    // join returns.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_killed;
}

void TSessionKiller::watch(QStringList connectionParams, unsigned long session,
                           std::function<void()> kill)
{
    db::Connection connection;
    connection.setParams(connectionParams);
    const QString sleeping = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                            "WHERE ID = %1 AND STATE = 'User sleep'")
                                 .arg(session);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_stop && std::chrono::steady_clock::now() < giveUp) {
        if (connection.select(sleeping).rows.at(0).at(0).toInteger() > 0) {
            if (kill)
                kill();
            else
                connection.exec(QStringLiteral("KILL CONNECTION %1").arg(session));
            m_killed = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
