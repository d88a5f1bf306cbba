/*
 * Decides whether a database error means the server node is not ready, and tells the person at
 * most once per outage on each road. The roads are the refresh's read, reads run inside pNebenbei
 * (counted in m_iNebenbei), and actions (recognised by forms::personInput()). m_bGemeldet and
 * m_bAktionGemeldet record what has been told. pWiederMelden clears both flags and the remembered
 * refresh failure.
 */
#include "app/core/NotReadyNotice.h"

#include "app/core/DMMain.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/forms/PersonInput.h"

#include <QScopedValueRollback>

namespace {

const QString nichtBereit = QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\n");

QString fsGrund(std::exception_ptr error)
{
    const diagnostics::ExceptionInfo info = diagnostics::describeException(std::move(error));
    // Class name and message are joined, so two errors of one type with different texts count as
    // different reasons.
    return info.className + QLatin1Char('|') + info.message.value_or(QString());
}

// The server's code of a database error; 0 for any other error.
int fiCode(std::exception_ptr error)
{
    try {
        // Rethrowing lets the catch clauses test which type the exception_ptr holds.
        std::rethrow_exception(std::move(error));
    } catch (const db::DatabaseError &databaseError) {
        return databaseError.code();
    } catch (...) {
        return 0;
    }
}

// Whether the error of a read without an action of the person says that the node is not ready.
bool fbLesenNichtBereit(std::exception_ptr error)
{
    const int code = fiCode(std::move(error));
    return db::isNodeNotReadyCode(code) || db::isLockWaitTimeoutCode(code);
}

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

bool TNotReadyNotice::fbNichtBereit(std::exception_ptr error, db::Connection &connection) const
{
    // Inside pNebenbei any lock wait counts as not ready. Outside it, a lock wait counts only when
    // the connection itself reports the node not ready.
    if (m_iNebenbei > 0)
        return fbLesenNichtBereit(std::move(error));
    const int code = fiCode(std::move(error));
    return db::isNodeNotReadyCode(code) ||
           (db::isLockWaitTimeoutCode(code) && connection.isNodeNotReady());
}

void TNotReadyNotice::pAktualisieren(TDataModuleMain &dm, const std::function<void()> &read,
                                     const QString &sSender)
{
    try {
        read();
    } catch (const db::EOleException &) {
        // EOleException goes straight to the caller, before the catch-all can judge it as not
        // ready or repeated.
        throw;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (fbLesenNichtBereit(error)) {
            if (!m_bGemeldet)
                pLesenMelden(dm, error);
            // Returning here skips pWiederMelden, so the outage stays open and later ticks stay
            // silent.
            return;
        }
        // The first failure for a new reason is stored and propagates. The same reason on the next
        // tick is only logged.
        if (!fbWiederholt(error))
            throw;
        dm.pLogError(TDataModuleMain::fsFehlerKopf(error, sSender), error);
        return;
    }
    pWiederMelden();
}

bool TNotReadyNotice::fbWiederholt(std::exception_ptr error)
{
    const QString sGrund = fsGrund(std::move(error));
    if (sGrund == m_sAktualisierungsFehler)
        return true;
    m_sAktualisierungsFehler = sGrund;
    return false;
}

void TNotReadyNotice::pNebenbei(TDataModuleMain &dm, const std::function<void()> &work)
{
    try {
        // The counter is restored when this scope ends, which is before the catch runs, so a
        // nested call raises it to 2 and back to 1.
        const QScopedValueRollback nebenbei(m_iNebenbei, m_iNebenbei + 1);
        work();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!fbLesenNichtBereit(error))
            throw;
        pNebenbeiMelden(dm, error);
    }
}

void TNotReadyNotice::pMelden(TDataModuleMain &dm, std::exception_ptr error)
{
    if (m_iNebenbei > 0) {
        pNebenbeiMelden(dm, std::move(error));
        return;
    }
    // The same personInput value as the last report means the error comes from the action already
    // told.
    if (m_iAktionGemeldet == forms::personInput())
        return;
    // Marked before the report shows: whatever its loop runs meanwhile is told no more.
    m_iAktionGemeldet = forms::personInput();
    m_bAktionGemeldet = true;
    dm.pReportError(fsMeldung(), std::move(error));
    // The press that closed the report starts no new action.
    m_iAktionGemeldet = forms::personInput();
}

void TNotReadyNotice::pNebenbeiMelden(TDataModuleMain &dm, std::exception_ptr error)
{
    if (!m_bGemeldet && !m_bAktionGemeldet)
        pLesenMelden(dm, std::move(error));
}

void TNotReadyNotice::pLesenMelden(TDataModuleMain &dm, std::exception_ptr error)
{
    // Marked before the report shows: whatever its loop runs meanwhile is told no more.
    m_bGemeldet = true;
    dm.pReportError(fsMeldungLesen(), std::move(error));
}

void TNotReadyNotice::pWiederMelden()
{
    m_bGemeldet = false;
    m_bAktionGemeldet = false;
    m_sAktualisierungsFehler.clear();
}
