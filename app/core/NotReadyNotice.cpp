#include "app/core/NotReadyNotice.h"

#include "app/core/DMMain.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

namespace {

const QString nichtBereit = QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\n");

} // namespace

QString TNotReadyNotice::fsMeldung()
{
    return nichtBereit + QStringLiteral("Es wurde nichts gespeichert; bis er wieder bereit ist, "
                                        "kann nichts gelesen oder gespeichert werden.");
}

QString TNotReadyNotice::fsMeldungLesen()
{
    return nichtBereit +
           QStringLiteral("Die Vote-Liste kann erst wieder gelesen werden, wenn er wieder bereit "
                          "ist.");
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

void TNotReadyNotice::pAktualisieren(TDataModuleMain &dm, const std::function<void()> &read)
{
    try {
        read();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!fbNichtBereit(error, dm.SQLConnectionZMB))
            throw;
        if (!m_bGemeldet)
            dm.pReportError(fsMeldungLesen(), error);
        m_bGemeldet = true;
        return;
    }
    pWiederMelden();
}
