#pragma once

#include <QString>

#include <gtest/gtest.h>

// Where the test server started by scripts/test listens (ZMB_DB_HOST, ZMB_DB_PORT, ZMB_DB_USER,
// ZMB_DB_PASSWORD).
struct TestServer
{
    QString host;
    unsigned port = 0;
    QString user;
    QString password;

    static TestServer fromEnvironment();
};

// Waits until the other server, a node of the cluster that the database was made on through
// origin, holds it with every table that origin holds: another node makes them a moment later,
// and a connection to a database that is not there yet fails.
void awaitDatabase(const TestServer &origin, const TestServer &other, const QString &database);

// Gives each test its own freshly created database on the test server and drops it afterwards.
// Fails the test with a clear message when no server can be reached: database tests never skip.
class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the test database through a plain client connection, for arranging
    // and checking data independently of the code under test.
    void execAdmin(const QString &sql);
    QString queryAdminValue(const QString &sql);

    TestServer server;
    QString databaseName;
};
