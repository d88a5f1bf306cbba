#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace db {
class Connection;
}
class TDataModuleMain;

// What the person is told while the database server refuses the program's reads. A node of a
// database cluster that has lost the others refuses every statement until it belongs to a
// primary component again; other faults may make the refresh's read fail on every tick.
//
// Every action of the person that meets the node not ready is told, once whatever one action
// sets off (the main window's exception handler). The refresh meets it every few seconds: it
// tells once per outage and reads on quietly. A read that the focus or the pointer entering a
// control sets off without an action of the person is told as the refresh tells, and not at all
// once an action was told in that outage. An outage ends when the node answers a read again or
// the refresh is started anew, so that a later one is told again. A refresh read that fails
// again for the reason it was last told for is only logged, until a read succeeds.
//
// The refresh's read and a read without an action wait for no row lock on a single server: a
// lock wait there is a cluster node's wait to catch up with the others running out, which may
// come while the node still says it is ready (in the first seconds after it lost them, or while
// it lags behind). It counts as the node not ready, however long it recurs. An action's lock
// wait stays a row that another workstation holds, unless the node says it is not ready.
class TNotReadyNotice
{
public:
    // What the person is told when an action of theirs met the node not ready.
    static QString fsMeldung();
    // What the refresh tells: the list shown stays as it is.
    static QString fsMeldungLesen();

    // Whether the error, met on the connection, says that the node is not ready: its refusal,
    // or a lock wait in a read that pNebenbei runs now, or else one while the node says so.
    bool fbNichtBereit(std::exception_ptr error, db::Connection &connection) const;

    // Runs the refresh's read for the timer sSender. The node not ready is reported through
    // the data module once per outage; a failure for the reason last told goes to the error log
    // only; every other error goes on. A read that succeeds ends the outage.
    void pAktualisieren(TDataModuleMain &dm, const std::function<void()> &read,
                        const QString &sSender);
    // Runs work in which the focus or the pointer entering a control may read, without an
    // action of the person: the node's refusal is told as by the refresh.
    void pNebenbei(TDataModuleMain &dm, const std::function<void()> &work);
    // Tells the node's refusal by the road it came: an action of the person once, whatever its
    // press sets off and including the press that closes the report; a read without an action
    // as pNebenbei says.
    void pMelden(TDataModuleMain &dm, std::exception_ptr error);
    // The node answered a read, or the refresh starts anew: the outage is over.
    void pWiederMelden();

private:
    void pNebenbeiMelden(TDataModuleMain &dm, std::exception_ptr error);
    void pLesenMelden(TDataModuleMain &dm, std::exception_ptr error);
    bool fbWiederholt(std::exception_ptr error);

    // Told in this outage: by the refresh or a read without an action, by an action.
    bool m_bGemeldet = false;
    bool m_bAktionGemeldet = false;
    int m_iNebenbei = 0;
    std::optional<quint64> m_iAktionGemeldet;
    // The reason the refresh's read was last reported for, until a read succeeds.
    QString m_sAktualisierungsFehler;
};
