#pragma once

#include <QString>

class TKolmSQLConnection;

// What the server's lock-wait tables tell a connection that holds rows in an open transaction
// (another workstation's): which transaction waits for one of them. It asks the server only,
// so it may look from any thread. The server reads its list of transactions anew only when it
// was not asked for within the last tenth of a second.
class TLockWaits
{
public:
    static constexpr int patienceMs = 10000;

    // The transaction that waits now for a row the holder holds, other than the one named;
    // empty when none does.
    static QString waitingTransaction(TKolmSQLConnection &holder, const QString &other = QString());
    // The same, asked again until one waits, for patienceMs at most.
    static QString awaitWaitingTransaction(TKolmSQLConnection &holder,
                                           const QString &other = QString());
    // Whether a transaction comes to wait for a row the holder holds within patienceMs.
    static bool awaitWaiter(TKolmSQLConnection &holder);
};
