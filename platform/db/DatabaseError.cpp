#include "platform/db/DatabaseError.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <algorithm>
#include <array>

namespace db {

DatabaseError::DatabaseError(int code, QString message)
    : core::Exception(std::move(message)), m_code(code)
{}

DatabaseError::DatabaseError(QString message) : DatabaseError(0, std::move(message)) {}

bool isLostConnectionCode(int code)
{
    // Can't connect, host unreachable, server gone, lost during a query, lost (extended), and the
    // server's notice that it closed an idle session.
    static constexpr std::array lostCodes{CR_CONNECTION_ERROR,     CR_CONN_HOST_ERROR,
                                          CR_SERVER_GONE_ERROR,    CR_SERVER_LOST,
                                          CR_SERVER_LOST_EXTENDED, 4031};
    return std::find(lostCodes.begin(), lostCodes.end(), code) != lostCodes.end();
}

bool isDeadlockCode(int code)
{
    return code == ER_LOCK_DEADLOCK;
}

bool isLockWaitTimeoutCode(int code)
{
    return code == ER_LOCK_WAIT_TIMEOUT;
}

bool isNodeNotReadyCode(int code)
{
    // The server's code for an unknown command, which the client never sends otherwise.
    return code == ER_UNKNOWN_COM_ERROR;
}

void raiseDatabaseError(int code, const QString &message)
{
    if (isLostConnectionCode(code))
        throw EOleException(code, message);
    throw DatabaseError(code, message);
}

} // namespace db
