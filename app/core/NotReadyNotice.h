#pragma once

#include <QString>

#include <exception>

namespace db {
class Connection;
}

// A node of a database cluster that has lost the others refuses the program's statements until
// it belongs to a primary component again. The refresh meets that every few seconds, so the
// person is told once and what fails meanwhile stays quiet; once a read of the node succeeds, a
// later outage is told again.
class TNotReadyNotice
{
public:
    // What the person is told.
    static QString fsMeldung();

    // Whether the error, met on the connection, says that the node is not ready. A read waiting
    // for the node to catch up with the cluster runs out as a lock wait once the node has lost
    // the others; so a lock wait counts when the node says it is not ready, and otherwise stays
    // a row held by another workstation.
    static bool fbNichtBereit(std::exception_ptr error, db::Connection &connection);

    // Whether the person is to be told of this not-ready error: only of the first since the
    // node was last ready.
    bool fbMelden();
    // A read of the node succeeded.
    void pBereit() { m_bGemeldet = false; }

private:
    bool m_bGemeldet = false;
};
