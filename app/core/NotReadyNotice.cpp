#include "app/core/NotReadyNotice.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

QString TNotReadyNotice::fsMeldung()
{
    return QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\nEs wurde nichts "
                          "gespeichert; bis er wieder bereit ist, kann nichts gespeichert werden.");
}

bool TNotReadyNotice::fbNichtBereit(std::exception_ptr error, db::Connection &connection)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::DatabaseError &databaseError) {
        return db::isNodeNotReadyCode(databaseError.code()) ||
               (db::isLockWaitTimeoutCode(databaseError.code()) && connection.isNodeNotReady());
    } catch (...) {
        return false;
    }
}

bool TNotReadyNotice::fbMelden()
{
    const bool bMelden = !m_bGemeldet;
    m_bGemeldet = true;
    return bMelden;
}
