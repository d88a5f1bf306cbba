#pragma once

#include "tests/support/DatabaseFixture.h"

#include <QStringList>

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

// A database fixture that can watch what the server receives, through its general log.
class ServerLogFixture : public DatabaseFixture
{
protected:
    void startGeneralLog()
    {
        // Session numbers start again with each server start, so a reused server's older
        // entries are told apart by their time.
        logStart = queryAdminValue(QStringLiteral("SELECT NOW(6)"));
        execAdmin(QStringLiteral("SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1"));
    }

    void stopGeneralLog() { execAdmin(QStringLiteral("SET GLOBAL general_log = 0")); }

    // The logged texts of one session's commands of one kind ('Query', 'Prepare', ...), in
    // order, separated by "|".
    std::string loggedCommands(unsigned long session, const char *kind = "Query")
    {
        return queryAdminValue(
                   QStringLiteral("SELECT IFNULL(GROUP_CONCAT(argument ORDER BY event_time "
                                  "SEPARATOR '|'), '') FROM mysql.general_log WHERE thread_id = "
                                  "%1 AND command_type = '%2' AND event_time >= '%3'")
                       .arg(session)
                       .arg(QLatin1String(kind), logStart))
            .toStdString();
    }

    QString logStart;
};
