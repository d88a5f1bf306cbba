#pragma once

#include <QString>
#include <QStringList>

// The server a benchmark runs against, as scripts/mariadb prints it (ZMB_DB_HOST, ZMB_DB_PORT,
// ZMB_DB_USER, ZMB_DB_PASSWORD). bench/run starts a throwaway one and sets these.
struct BenchServer
{
    QString host;
    unsigned port = 0;
    QString user;
    QString password;

    // Raises core::Exception when the variables are missing.
    static BenchServer fromEnvironment();
    // Parameter lines of a connection to the database (server level when empty).
    QStringList connectionParams(const QString &database) const;
    QString hostAndPort() const { return host + u':' + QString::number(port); }
};
