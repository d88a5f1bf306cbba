#include "tests/app/HeldRow.h"

#include "base/KolmSQLConnection.h"
#include "platform/diagnostics/ExceptionInfo.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <atomic>
#include <thread>

namespace {

// Whether a transaction waits for a row that the watcher's own transaction holds. The server
// reads its list of transactions anew only when it was not asked for within the last tenth of a
// second.
bool isWaitedFor(TKolmSQLConnection &watcher)
{
    return watcher
               .select(QStringLiteral(
                   "SELECT COUNT(*) FROM information_schema.INNODB_LOCK_WAITS w JOIN "
                   "information_schema.INNODB_TRX t ON t.trx_id = w.blocking_trx_id WHERE "
                   "t.trx_mysql_thread_id = CONNECTION_ID()"))
               .rows.at(0)
               .at(0)
               .toInteger() > 0;
}

} // namespace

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
            if (!result.waited && isWaitedFor(m_other)) {
                result.waited = true;
                // The program's thread waits in the server meanwhile and touches no cursor.
                if (const QCursor *cursor = QGuiApplication::overrideCursor())
                    result.cursorWhileWaiting = cursor->shape();
            }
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
