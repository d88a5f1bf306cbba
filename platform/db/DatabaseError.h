#pragma once

#include "platform/core/Exception.h"

namespace db {

// An error of the database server, of its client library (with the number either gave) or of this
// layer itself (number 0), such as a parameter without a value.
class DatabaseError : public core::Exception
{
public:
    DatabaseError(int code, QString message);
    explicit DatabaseError(QString message);

    int code() const { return m_code; }
    QString className() const override { return QStringLiteral("DatabaseError"); }

private:
    int m_code;
};

// The server connection is gone (the client library's codes in isLostConnectionCode): nothing more
// can be done with this session, and the main window ends the program on it.
ZMB_DECLARE_EXCEPTION(EOleException, DatabaseError);

bool isLostConnectionCode(int code);

// The server gave a statement up in a conflict with another transaction: in a deadlock (on a
// cluster also a write set of another node that won) it has undone the whole transaction; after a
// lock wait that ran out only the statement, while the other transaction still holds the row.
bool isDeadlockCode(int code);
bool isLockWaitTimeoutCode(int code);

// A node of a cluster that has lost the others (no primary component) refuses statements until
// it belongs to one again.
bool isNodeNotReadyCode(int code);

// Raises the class that fits the code: EOleException for a lost connection, else DatabaseError.
[[noreturn]] void raiseDatabaseError(int code, const QString &message);

} // namespace db
