#pragma once

#include "platform/db/Connection.h"
#include "tests/support/DatabaseFixture.h"

// Connection parameter lines for the test server, at server level when database is empty.
inline QStringList connectionParams(const TestServer &server, const QString &database)
{
    QStringList lines{QStringLiteral("HostName=%1:%2").arg(server.host).arg(server.port),
                      QStringLiteral("User_Name=") + server.user,
                      QStringLiteral("Password=") + server.password};
    if (!database.isEmpty())
        lines.prepend(QStringLiteral("DataBase=") + database);
    return lines;
}
