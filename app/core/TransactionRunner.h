#pragma once

#include "platform/db/Connection.h"

#include <functional>

class TKolmSQLConnection;

namespace db {
class DatabaseError;
}

// Runs the program's writing transactions. Several workstations write the same rows, and on a
// cluster of servers each one writes on its own node: the server may then give a transaction up
// for a conflict with another one, reported as a deadlock (on a cluster also at commit, when
// another node's write set won) or as a lock wait timeout. Such a transaction is rolled back
// by the server or here, so running it again from the start neither loses nor doubles a change;
// the runner does so a bounded number of times, waiting a moment between the attempts so that
// two workstations retrying the same row do not meet again. A row that another workstation's
// open transaction holds may stay held for minutes: the program's sessions wait for it only a
// few seconds, and the runner tries once more before it gives up, so the person is told soon.
// Every other error rolls back and goes on to the caller unchanged; a rollback that fails then
// does not hide it.
class TTransactionRunner
{
public:
    // How the transaction is begun and ended: with the connection's own calls, with its
    // wrappers that repeat starting and rolling back once on a new session after a lost
    // connection, or by the work itself (a dataset's apply, which rolls back on any error and
    // keeps its change log until a commit).
    enum class TBrackets
    {
        Plain,
        RetriedOnLostConnection,
        ByTheWork
    };

    static constexpr int maxAttempts = 8;
    // How long a session waits for a row that another transaction holds, and how many attempts
    // may end in such a wait: both together keep a held row from freezing the window.
    static constexpr int lockWaitSeconds = 3;
    static constexpr int maxLockWaits = 2;

    // The wrappers always work at read committed; the connection's own calls at the level given.
    TTransactionRunner(TKolmSQLConnection &connection, TBrackets brackets,
                       db::IsolationLevel level = db::IsolationLevel::ReadCommitted);

    // Commits when work returns true, rolls back when it returns false; true when committed. The
    // hourglass shows meanwhile. When every attempt met a conflict, or the lock waits ran out,
    // the last conflict goes on to the caller with its code, led by the German text that the row
    // is held by another user and the changes were not saved.
    bool fbRun(const std::function<bool()> &work) const;
    // Work that always commits.
    void pRun(const std::function<void()> &work) const;

    // A statement written on its own, with the connection's own calls: the server repeats such a
    // statement at most once after a conflict on a cluster, not often enough under load.
    static void pRunAlone(TKolmSQLConnection &connection, const std::function<void()> &work);

    // Whether the server gave the transaction up for a conflict with another one.
    static bool fbIsConflict(const db::DatabaseError &error);

    // Every session of the connection, also one opened anew after a lost connection, waits at
    // most lockWaitSeconds for a row that another transaction holds.
    static void pWaitBrieflyForLocks(db::Connection &connection);

private:
    bool fbAttempt(const std::function<bool()> &work) const;
    void pBegin() const;
    void pCommit() const;
    void pRollBackQuietly() const;

    TKolmSQLConnection &m_connection;
    TBrackets m_brackets;
    db::IsolationLevel m_level;
};
