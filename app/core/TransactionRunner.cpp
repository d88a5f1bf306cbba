#include "app/core/TransactionRunner.h"

#include "base/KolmSQLConnection.h"
#include "platform/db/DatabaseError.h"
#include "platform/forms/BusyCursor.h"

#include <QRandomGenerator>
#include <QThread>

namespace {

// Raises the conflict the runner gave up on, led by what it means for the person.
[[noreturn]] void raiseGivenUp(const db::DatabaseError &error)
{
    throw db::DatabaseError(
        error.code(), QStringLiteral("Der Datensatz ist gerade von einem anderen Benutzer "
                                     "gesperrt.\nDie Änderungen wurden nicht gespeichert.\n") +
                          error.message());
}

// A few milliseconds, more after each failed attempt (under a second in all), drawn at random
// so that two workstations that met once do not meet again at once.
void waitBeforeAttempt(int iAttempt)
{
    QThread::msleep(5 + QRandomGenerator::global()->bounded(25 * iAttempt));
}

} // namespace

TTransactionRunner::TTransactionRunner(TKolmSQLConnection &connection, TBrackets brackets,
                                       db::IsolationLevel level)
    : m_connection(connection), m_brackets(brackets), m_level(level)
{}

bool TTransactionRunner::fbIsConflict(const db::DatabaseError &error)
{
    return db::isDeadlockCode(error.code()) || db::isLockWaitTimeoutCode(error.code());
}

void TTransactionRunner::pWaitBrieflyForLocks(db::Connection &connection)
{
    connection.setAfterConnect([setUp = connection.afterConnect()](db::Connection &session) {
        if (setUp)
            setUp(session);
        session.exec(
            QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(lockWaitSeconds));
    });
}

bool TTransactionRunner::fbRun(const std::function<bool()> &work) const
{
    // A row held elsewhere keeps the window waiting for seconds.
    const forms::BusyCursor busy;
    int iLockWaits = 0;
    for (int iAttempt = 1;; ++iAttempt) {
        try {
            return fbAttempt(work);
        } catch (const db::EOleException &) {
            throw;
        } catch (const db::DatabaseError &error) {
            if (!fbIsConflict(error))
                throw;
            iLockWaits += db::isLockWaitTimeoutCode(error.code()) ? 1 : 0;
            if (iAttempt == maxAttempts || iLockWaits == maxLockWaits)
                raiseGivenUp(error);
        }
        waitBeforeAttempt(iAttempt);
    }
}

void TTransactionRunner::pRun(const std::function<void()> &work) const
{
    fbRun([&] {
        work();
        return true;
    });
}

void TTransactionRunner::pRunAlone(TKolmSQLConnection &connection,
                                   const std::function<void()> &work)
{
    TTransactionRunner(connection, TBrackets::Plain).pRun(work);
}

bool TTransactionRunner::fbAttempt(const std::function<bool()> &work) const
{
    pBegin();
    try {
        if (work()) {
            pCommit();
            return true;
        }
    } catch (const db::EOleException &) {
        // The server drops the transaction of a lost session; a rollback on a new one would
        // first wait for a connection to the server that was just lost.
        throw;
    } catch (...) {
        pRollBackQuietly();
        throw;
    }
    pRollBackQuietly();
    return false;
}

void TTransactionRunner::pBegin() const
{
    if (m_brackets == TBrackets::ByTheWork)
        return;
    if (m_brackets == TBrackets::Plain)
        m_connection.startTransaction(m_level);
    else
        m_connection.S_StartTransaction();
}

void TTransactionRunner::pCommit() const
{
    if (m_brackets == TBrackets::ByTheWork)
        return;
    if (m_brackets == TBrackets::Plain)
        m_connection.commit();
    else
        m_connection.S_Commit();
}

void TTransactionRunner::pRollBackQuietly() const
{
    if (m_brackets == TBrackets::ByTheWork)
        return;
    try {
        if (m_brackets == TBrackets::Plain)
            m_connection.rollback();
        else
            m_connection.S_RollBack();
    } catch (const std::exception &) {
        // The error that ended the transaction is the one to report.
    }
}
