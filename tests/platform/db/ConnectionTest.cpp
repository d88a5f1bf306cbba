/*
 * Runs Connection against a live server prepared by DatabaseFixture. The tests cover opening with
 * a database and at server level, texts of several statements, the after-connect hook,
 * transactions, killed and refused connections, and recovering after a value that cannot be read.
 * SetUp only sets the fixture's parameters. Several tests call exec or select without open, so the
 * tests expect those calls to open the connection themselves. Checks that need a second session go
 * through the fixture's admin helpers.
 */
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/DbTestSupport.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace db;

class ConnectionTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        connection.setParams(connectionParams(server, databaseName));
    }

    // Reads the first column of the first row as text, so the statement must return at least one
    // row.
    QString value(const QString &sql) { return connection.select(sql).rows.at(0).at(0).toText(); }

    Connection connection;
};

TEST_F(ConnectionTest, connectsToTheDatabaseOrWithoutItAtServerLevelSpeakingUtf8mb4)
{
    connection.open();
    EXPECT_EQ(value(QStringLiteral("SELECT DATABASE()")), databaseName);
    EXPECT_EQ(value(QStringLiteral("SELECT @@character_set_client")), "utf8mb4");
    connection.close();

    // Setting the database parameter to an empty value drops it, and the test expects three
    // entries to remain. The next open then connects at server level, where DATABASE() reads NULL.
    connection.setParamValue(QStringLiteral("DataBase"), QString());
    EXPECT_EQ(connection.params().size(), 3);
    connection.open();
    EXPECT_TRUE(connection.select(QStringLiteral("SELECT DATABASE()")).rows.at(0).at(0).isNull());
}

TEST_F(ConnectionTest, runsEveryStatementOfATextAndRaisesTheErrorOfAnyOfThem)
{
    // exec returns the changed rows of all statements summed: CREATE 0, INSERT 2 and UPDATE 2 give
    // 4.
    EXPECT_EQ(connection.exec(QStringLiteral("CREATE TABLE t (x int); INSERT INTO t VALUES (1), "
                                             "(2); UPDATE t SET x = x + 10")),
              4u);
    try {
        // The failing insert is the third statement. The insert of 3 before it stays and the
        // insert of 4 after it never runs, which the GROUP_CONCAT below reads back as 3,11,12.
        connection.exec(QStringLiteral("INSERT INTO t VALUES (3); SELECT * FROM t; INSERT INTO "
                                       "missing VALUES (1); INSERT INTO t VALUES (4)"));
        FAIL() << "the third statement must fail";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.code(), 1146);
        EXPECT_TRUE(error.message().contains(QStringLiteral("missing"))) << error.what();
    }
    // The statements before the failing one took effect, none after it, and the session is
    // ready for the next statement.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(x ORDER BY x) FROM t")), "3,11,12");
}

TEST_F(ConnectionTest, runsTheAfterConnectHookOnEveryConnectAndClosesWhenItRaises)
{
    int calls = 0;
    // The hook gets the freshly opened connection and can run statements on it before open
    // returns. The counter shows that it runs again on each reopen.
    connection.setAfterConnect([&](Connection &opened) {
        ++calls;
        opened.exec(QStringLiteral("SET @marker = 7"));
    });
    connection.open();
    EXPECT_EQ(value(QStringLiteral("SELECT @marker")), "7");
    connection.close();
    connection.open();
    EXPECT_EQ(calls, 2);
    connection.close();

    // A hook that throws makes open pass the error on and leave the connection closed.
    connection.setAfterConnect([](Connection &) { throw DatabaseError(QStringLiteral("nein")); });
    EXPECT_THROW(connection.open(), DatabaseError);
    EXPECT_FALSE(connection.isOpen());
}

TEST_F(ConnectionTest, transactionsRunAtTheirIsolationLevelAndRollBack)
{
    connection.exec(QStringLiteral("CREATE TABLE t (x int) ENGINE=InnoDB"));
    // The first transaction is rolled back, so the admin session sees only the row inserted under
    // Serializable.
    connection.startTransaction(IsolationLevel::ReadCommitted);
    EXPECT_EQ(value(QStringLiteral("SELECT @@in_transaction")), "1");
    connection.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    connection.rollback();
    connection.startTransaction(IsolationLevel::Serializable);
    connection.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    connection.commit();
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT GROUP_CONCAT(x) FROM t")), "2");
}

TEST_F(ConnectionTest, aKilledSessionRaisesTheLostConnectionClass)
{
    connection.open();
    // The kill comes from the fixture's admin session, so the next statement on this connection
    // finds its session gone.
    execAdmin(QStringLiteral("KILL CONNECTION %1").arg(connection.sessionId()));
    try {
        connection.exec(QStringLiteral("SELECT 1"));
        FAIL() << "the killed session must not answer";
    } catch (const EOleException &error) {
        EXPECT_TRUE(isLostConnectionCode(error.code())) << error.code();
        EXPECT_EQ(error.className(), "EOleException");
    }
}

TEST_F(ConnectionTest, refusesAPortWithoutServerAtOnceAndAnUnreachableHostWithinTheTimeout)
{
    QTcpServer probe; // a free port: nothing listens there once the probe is closed
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();
    connection.setParamValue(QStringLiteral("HostName"),
                             QStringLiteral("127.0.0.1:%1").arg(freePort));
    // A port where nothing listens fails at once with EOleException, the class a killed session
    // raises.
    EXPECT_THROW(connection.open(), EOleException);

    // A documentation address that no host answers.
    connection.setParamValue(QStringLiteral("HostName"), QStringLiteral("192.0.2.1:3306"));
    // The elapsed check below shows that the timeout cuts the attempt short instead of leaving it
    // hanging.
    connection.setConnectTimeout(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(connection.open(), DatabaseError);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_FALSE(connection.isOpen());

    // A port part that is not a number also makes open fail.
    connection.setParamValue(QStringLiteral("HostName"), QStringLiteral("127.0.0.1:x"));
    EXPECT_THROW(connection.open(), DatabaseError);
}

TEST_F(ConnectionTest, aValueThatCannotBeReadLeavesTheSessionReadyForTheNextStatement)
{
    // 51 digits: more than a Decimal holds. The text's second result must not stay pending.
    const QString tooLong(51, u'9');
    EXPECT_THROW(connection.select(QStringLiteral("SELECT %1; SELECT 1").arg(tooLong)),
                 DatabaseError);
    // The plain text above and the parameter form below must both drain the session, so the
    // follow-up select gets its own result.
    EXPECT_EQ(value(QStringLiteral("SELECT 2")), "2");

    Params params;
    params.add(QStringLiteral("x")).setInteger(1);
    // :x is bound from params, while the overlong literal is spliced into the text.
    EXPECT_THROW(connection.select(QStringLiteral("SELECT :x, %1").arg(tooLong), params),
                 DatabaseError);
    EXPECT_EQ(value(QStringLiteral("SELECT 3")), "3");
}

// A server outside a cluster says it is no ready node of one; that is not a node that lost the
// others. A closed session is not asked.
TEST_F(ConnectionTest, aServerOutsideAClusterIsNoNodeThatIsNotReady)
{
    EXPECT_FALSE(connection.isNodeNotReady());
    EXPECT_FALSE(connection.isOpen());
    connection.open();
    EXPECT_FALSE(connection.isNodeNotReady());
    // The session answers normally after the check.
    EXPECT_EQ(value(QStringLiteral("SELECT 1")), "1");
}
