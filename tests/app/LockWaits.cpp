/*
 * Asks the server's lock-wait tables, through the holder's own connection, which transaction is
 * blocked by a row the holder has locked. The await functions repeat that lookup until a waiter
 * appears or patienceMs has passed.
 */
#include "tests/app/LockWaits.h"

#include "base/KolmSQLConnection.h"

#include <QDeadlineTimer>

#include <chrono>
#include <thread>

QString TLockWaits::waitingTransaction(TKolmSQLConnection &holder, const QString &other)
{
    // The join keeps only the waits whose blocking transaction runs on the holder's connection.
    // The first requesting id that differs from other is returned, so a caller can skip a waiter
    // it already knows.
    for (const auto &row :
         holder
             .select(QStringLiteral(
                 "SELECT w.requesting_trx_id FROM information_schema.INNODB_LOCK_WAITS w JOIN "
                 "information_schema.INNODB_TRX t ON t.trx_id = w.blocking_trx_id WHERE "
                 "t.trx_mysql_thread_id = CONNECTION_ID()"))
             .rows)
        if (row.at(0).toText() != other)
            return row.at(0).toText();
    return QString();
}

QString TLockWaits::awaitWaitingTransaction(TKolmSQLConnection &holder, const QString &other)
{
    const QDeadlineTimer patience(patienceMs);
    while (!patience.hasExpired()) {
        const QString waiting = waitingTransaction(holder, other);
        if (!waiting.isEmpty())
            return waiting;
        // Pauses between lookups instead of querying the server in a tight loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return QString();
}

bool TLockWaits::awaitWaiter(TKolmSQLConnection &holder)
{
    return !awaitWaitingTransaction(holder).isEmpty();
}
