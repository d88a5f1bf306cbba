#pragma once

#include <QtGlobal>

class TKolmSQLConnection;

// The benchmark server's process, found through its pid file, for the CPU time it uses.
class ServerProcess
{
public:
    explicit ServerProcess(TKolmSQLConnection &connection);

    // User and system CPU time the server has used so far, in seconds.
    double cpuSeconds() const;

private:
    qint64 m_pid = 0;
};
