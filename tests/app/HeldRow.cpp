/*
 * Runs the write on the calling thread while a second thread polls the server every 150 ms for a
 * transaction waiting on the held rows. That thread rolls the holding transaction back once the
 * write has returned or holdLimit has passed.
 */
#include "tests/app/HeldRow.h"

#include "base/KolmSQLConnection.h"
#include "platform/diagnostics/ExceptionInfo.h"
#include "tests/app/LockWaits.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

THeldRow::THeldRow(TKolmSQLConnection &other, const QString &lockingStatement) : m_other(other)
{
    m_other.S_StartTransaction();
    m_other.exec(lockingStatement);
}

THeldRow::~THeldRow()
{
    letGo();
}

THeldRow::TWrite THeldRow::write(const std::function<void()> &writing)
{
    TWrite result;
    std::atomic<bool> returned{false};
    std::jthread holder([&] {
        const QDeadlineTimer limit(holdLimit);
        while (!returned && !limit.hasExpired()) {
            if (!result.waited)
                result.waited = !TLockWaits::waitingTransaction(m_other).isEmpty();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        letGo();
    });
    QElapsedTimer timer;
    timer.start();
    try {
        writing();
    } catch (...) {
        result.error = diagnostics::describeException(std::current_exception()).message;
    }
    result.took = std::chrono::milliseconds(timer.elapsed());
    // Setting returned ends the watcher's loop so that it lets go; after the join, the
    // destructor's letGo finds m_holding false and rolls back nothing more.
    returned = true;
    holder.join();
    return result;
}

void THeldRow::letGo()
{
    if (m_holding)
        m_other.S_RollBack();
    m_holding = false;
}
