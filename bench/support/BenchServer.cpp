/*
 * Reads host, port, user and password from the environment into a BenchServer and rejects a
 * missing host or a zero port. connectionParams then turns these fields into the key=value lines a
 * connection takes.
 */
#include "bench/support/BenchServer.h"

#include "platform/core/Exception.h"

#include <QProcessEnvironment>

BenchServer BenchServer::fromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    BenchServer server;
    server.host = env.value(QStringLiteral("ZMB_DB_HOST"));
    // toUInt gives 0 for a missing or non-numeric value, so "abc" is rejected the same way as an
    // unset port.
    server.port = env.value(QStringLiteral("ZMB_DB_PORT")).toUInt();
    server.user = env.value(QStringLiteral("ZMB_DB_USER"));
    server.password = env.value(QStringLiteral("ZMB_DB_PASSWORD"));
    if (server.host.isEmpty() || server.port == 0)
        throw core::Exception(QStringLiteral("No server: set ZMB_DB_HOST, ZMB_DB_PORT, "
                                             "ZMB_DB_USER and ZMB_DB_PASSWORD, or use bench/run"));
    return server;
}

QStringList BenchServer::connectionParams(const QString &database) const
{
    QStringList lines{QStringLiteral("HostName=") + hostAndPort(),
                      QStringLiteral("User_Name=") + user, QStringLiteral("Password=") + password};
    // With a name, DataBase=name comes first, followed by HostName, User_Name and Password. An
    // empty name leaves only the three server-level lines.
    if (!database.isEmpty())
        lines.prepend(QStringLiteral("DataBase=") + database);
    return lines;
}
