#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace db {
class Connection;
}
class TDataModuleMain;

// A node of a database cluster that has lost the others refuses the program's statements until
// it belongs to a primary component again. Every action of the person that meets that is told,
// once whatever the action sets off (the main window's exception handler). The refresh meets it
// every few seconds: it tells once and reads on quietly until the node answers a read again or
// the refresh is started anew, so that a later outage is told again.
class TNotReadyNotice
{
public:
    // What the person is told when an action of theirs met the node not ready.
    static QString fsMeldung();
    // What the refresh tells: the list shown stays as it is.
    static QString fsMeldungLesen();

    // Whether the error, met on the connection, says that the node is not ready. A read waiting
    // for the node to catch up with the cluster runs out as a lock wait once the node has lost
    // the others; so a lock wait counts when the node says it is not ready, and otherwise stays
    // a row held by another workstation.
    static bool fbNichtBereit(std::exception_ptr error, db::Connection &connection);

    // Runs the refresh's read. The node not ready is reported through the data module the first
    // time since it was last told to report again, and otherwise passed over; every other error
    // goes on. A read that succeeds makes the next outage be told.
    void pAktualisieren(TDataModuleMain &dm, const std::function<void()> &read);
    // The node answered a read, or the refresh starts anew: its next refusal is told.
    void pWiederMelden() { m_bGemeldet = false; }

    // Whether a refusal met by an action of the person is told: once for all that one press of
    // a key or mouse button sets off. iEingabe marks the person's last press.
    bool fbAktionMelden(quint64 iEingabe) const { return iEingabe != m_iAktionGemeldet; }
    // Once told; the press that closed the report starts no new action.
    void pAktionGemeldet(quint64 iEingabe) { m_iAktionGemeldet = iEingabe; }

private:
    bool m_bGemeldet = false;
    std::optional<quint64> m_iAktionGemeldet;
};
