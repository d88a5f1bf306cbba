#pragma once

#include "tests/support/DatabaseFixture.h"

#include <QTemporaryDir>

#include <optional>

// A MariaDB server of the test's own in a temporary folder, run with scripts/mariadb, which the
// test may shut down or crash without disturbing the suite's server and the tests on it. While
// it lives the ZMB_DB_* variables name it, so the database fixtures create their databases there.
class TPrivateServer
{
public:
    enum class TStop
    {
        ShutDown, // the server ends its sessions and stops as an administrator stops it
        Crash     // the process is killed, the server recovers its tables at the next start
    };

    TPrivateServer();
    ~TPrivateServer();
    TPrivateServer(const TPrivateServer &) = delete;
    TPrivateServer &operator=(const TPrivateServer &) = delete;

    // Empty when the server runs, else what went wrong.
    QString error() const { return m_error; }
    // Stops the server as given and starts it again on the same data; false when it did not
    // come up. Its sessions are gone, the port stays when it is free.
    bool restart(TStop stop);
    TestServer server() const;

private:
    bool run(const QString &command);
    void crash();
    void exportServer();

    QTemporaryDir m_dir;
    QString m_error;
    std::optional<TestServer> m_saved;
};
