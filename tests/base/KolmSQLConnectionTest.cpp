/*
 * Runs TKolmSQLConnection against a real database server from ServerLogFixture. The server's
 * general log shows which statements a session sent. The tests check the session setup that
 * follows the client library version check, and the check itself. They also check that
 * fTestConnection leaves the connection as it was, user name changes, and transactions after a
 * killed session. Finally they check the table helpers and their refusal of names that would
 * change their statements.
 */
#include "base/KolmSQLConnection.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/DbTestSupport.h"

#include <QElapsedTimer>
#include <QTcpServer>

// Stands in for a client library of another version; remembers the session it checked.
class VersionedConnection : public TKolmSQLConnection
{
public:
    // The stored version is reported in place of the client library's own.
    explicit VersionedConnection(QString version) : version(std::move(version)) {}

    unsigned long checkedSession = 0;

protected:
    // Records the session open at the time of the check, so the test can show that no settings
    // reached it.
    QString driverLibraryVersion() const override
    {
        const_cast<VersionedConnection *>(this)->checkedSession = sessionId();
        return version;
    }

private:
    QString version;
};

class KolmSQLConnectionTest : public ServerLogFixture
{
protected:
    void SetUp() override
    {
        ServerLogFixture::SetUp();
        connection.setParams(connectionParams(server, databaseName));
    }

    QString sessionValue(const QString &expression)
    {
        // Runs a one-value SELECT and returns the first column of the first row as text.
        return connection.select(QStringLiteral("SELECT ") + expression).rows.at(0).at(0).toText();
    }

    TKolmSQLConnection connection;
};

TEST_F(KolmSQLConnectionTest, setsUpEverySessionAfterTheDriverCheck)
{
    // Logging only around open captures exactly the four SET statements of the new session, in
    // order.
    startGeneralLog();
    connection.open();
    stopGeneralLog();
    EXPECT_EQ(loggedCommands(connection.sessionId()),
              "SET SQL_BIG_SELECTS = 1|SET SQL_QUOTE_SHOW_CREATE = 0|SET SESSION TRANSACTION "
              "ISOLATION LEVEL READ COMMITTED|SET SESSION wsrep_sync_wait = 15");
    EXPECT_EQ(sessionValue(QStringLiteral("@@SESSION.sql_big_selects")), "1");
    EXPECT_EQ(sessionValue(QStringLiteral("@@SESSION.sql_quote_show_create")), "0");
    EXPECT_EQ(sessionValue(QStringLiteral("@@SESSION.tx_isolation")), "READ-COMMITTED");
    EXPECT_EQ(sessionValue(QStringLiteral("@@SESSION.wsrep_sync_wait")), "15");
}

TEST_F(KolmSQLConnectionTest, aTooOldClientLibraryFailsTheConnectWithoutSessionSettings)
{
    const struct
    {
        const char *version;
        bool passes;
    } cases[] = {{"3.1.0.0", true},
                 {"3.3.20.0", true},
                 {"10.0.0.0", true},
                 {"3.0.99.99", false},
                 {"2.9.9.9", false}};
    startGeneralLog();
    for (const auto &c : cases) {
        VersionedConnection versioned(QString::fromLatin1(c.version));
        versioned.setParams(connection.params());
        if (c.passes) {
            versioned.open();
            EXPECT_TRUE(versioned.isOpen()) << c.version;
            continue;
        }
        try {
            versioned.open();
            ADD_FAILURE() << c.version << " must fail the check";
        } catch (const core::Exception &error) {
            EXPECT_EQ(error.className(), "Exception");
            EXPECT_EQ(error.message().toStdString(),
                      "Versionsüberprüfung von libmariadb ist gescheitert.\n"
                      "Es wird mindestens Version 3.1.0.0 benötigt!");
        }
        EXPECT_FALSE(versioned.isOpen());
        // The check ran on an opened session, yet the log shows no statements for it, so the
        // settings only follow a passed check.
        ASSERT_NE(versioned.checkedSession, 0u);
        EXPECT_EQ(loggedCommands(versioned.checkedSession), "") << c.version;
    }
    stopGeneralLog();
}

// fTestConnection reports success without changing whether the connection is open or which session
// it uses. A failure sets bConnectionLost and keeps the parameters. It also ends within the
// two-second connect timeout plus a second's margin.
TEST_F(KolmSQLConnectionTest, testConnectionLeavesTheConnectionAsItWas)
{
    const QStringList params = connection.params();
    EXPECT_TRUE(connection.fTestConnection());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(connection.bConnectionLost);

    connection.open();
    const unsigned long session = connection.sessionId();
    EXPECT_TRUE(connection.fTestConnection());
    EXPECT_EQ(connection.sessionId(), session);

    QTcpServer probe; // a free port: nothing listens there once the probe is closed
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();
    // Builds two failing sets from the fixture's lines: one with a wrong password, one with a host
    // on a port nothing listens on.
    const QStringList wrongPassword = {params[0], params[1], params[2],
                                       QStringLiteral("Password=falsch")};
    const QStringList noServer = {params[0], QStringLiteral("HostName=127.0.0.1:%1").arg(freePort),
                                  params[2], params[3]};
    for (const QStringList &lines : {wrongPassword, noServer}) {
        TKolmSQLConnection other;
        other.setParams(lines);
        other.setConnectTimeout(2);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(other.fTestConnection()) << lines.join(u' ').toStdString();
        EXPECT_LT(clock.elapsed(), 2000 + 1000);
        EXPECT_TRUE(other.bConnectionLost);
        EXPECT_EQ(other.params(), lines);
        EXPECT_FALSE(other.isOpen());
    }
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.params(), params);
}

// pSetUser_Name appends User_Name when missing and replaces it, matched without case, when
// present. It reopens an open connection, which gives a new session.
TEST_F(KolmSQLConnectionTest, setsTheUserNameAndReconnectsAnOpenConnection)
{
    TKolmSQLConnection bare;
    bare.setParams({QStringLiteral("HostName=h"), QStringLiteral("DataBase=d")});
    bare.pSetUser_Name(QStringLiteral("ANNA"));
    EXPECT_EQ(bare.params().last(), "User_Name=ANNA");
    EXPECT_EQ(bare.GetServerName(), "h");
    EXPECT_EQ(bare.GetDataBaseName(), "d");

    connection.open();
    const unsigned long session = connection.sessionId();
    connection.pSetUser_Name(server.user);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_NE(connection.sessionId(), session);
    EXPECT_EQ(connection.params().size(), 4);
    EXPECT_EQ(connection.paramValue(u"user_name"), server.user);
}

TEST_F(KolmSQLConnectionTest, aCommitOnAKilledSessionFailsAndStoresNothing)
{
    connection.exec(QStringLiteral("CREATE TABLE t (x int) ENGINE=InnoDB"));
    connection.S_StartTransaction();
    connection.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    execAdmin(QStringLiteral("KILL CONNECTION %1").arg(connection.sessionId()));
    // Killing the session loses the open transaction, so the commit raises EOleException and the
    // row is not stored.
    EXPECT_THROW(connection.S_Commit(), db::EOleException);
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM t")), "0");
}

TEST_F(KolmSQLConnectionTest, startAndRollbackGoOnOnANewSessionAfterAKill)
{
    connection.exec(QStringLiteral("CREATE TABLE t (x int) ENGINE=InnoDB"));
    execAdmin(QStringLiteral("KILL CONNECTION %1").arg(connection.sessionId()));
    // Starting a transaction on a killed session opens a new one with the session settings
    // repeated, as quote_show_create 0 shows.
    connection.S_StartTransaction();
    EXPECT_EQ(sessionValue(QStringLiteral("@@in_transaction")), "1");
    EXPECT_EQ(sessionValue(QStringLiteral("@@SESSION.sql_quote_show_create")), "0");
    connection.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    execAdmin(QStringLiteral("KILL CONNECTION %1").arg(connection.sessionId()));
    // Rolling back after a kill does not raise, and the next transaction runs on a fresh session,
    // so only 2 is stored.
    connection.S_RollBack();
    connection.S_StartTransaction();
    connection.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    connection.S_Commit();
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT GROUP_CONCAT(x) FROM t")), "2");
}

TEST_F(KolmSQLConnectionTest, answersAboutTablesWithNamesThatCannotChangeTheStatement)
{
    execAdmin(QStringLiteral(
        "CREATE TABLE anbieter (`ID` int(11) NOT NULL AUTO_INCREMENT, `Name` varchar(45) NOT "
        "NULL DEFAULT 'neu', PRIMARY KEY (`ID`)) ENGINE=InnoDB AUTO_INCREMENT=46 DEFAULT "
        "CHARSET=utf8;"
        "INSERT INTO anbieter (Name) VALUES ('a'), ('b'), ('c'); ANALYZE TABLE anbieter"));
    // GetTableCreate returns the statement upper-cased. The new-table variant swaps only the part
    // before the first parenthesis.
    const QString create = connection.GetTableCreate(QStringLiteral("anbieter"));
    EXPECT_TRUE(create.startsWith(QStringLiteral("CREATE TABLE ANBIETER (\n")))
        << create.toStdString();
    EXPECT_TRUE(create.contains(QStringLiteral("VARCHAR(45) NOT NULL DEFAULT 'NEU'")));
    EXPECT_EQ(
        connection.GetTableCreateNewTable(QStringLiteral("anbieter"), QStringLiteral("kopie")),
        QStringLiteral("CREATE TABLE KOPIE ") + create.mid(create.indexOf(u'(')));

    EXPECT_EQ(connection.flwGetRecordCount(QStringLiteral("anbieter")), 3u);
    EXPECT_TRUE(connection.fbTableExists(QStringLiteral("anbieter")));
    // The underscore matches any one character, so anb_eter finds anbieter, while the quoted
    // string finds nothing.
    EXPECT_TRUE(connection.fbTableExists(QStringLiteral("anb_eter")));
    EXPECT_FALSE(connection.fbTableExists(QStringLiteral("vote")));
    EXPECT_FALSE(connection.fbTableExists(QStringLiteral("x' OR '1'='1")));

    // Both methods refuse with DatabaseError a name carrying a back quote, semicolon or a trailing
    // clause, and the table still exists afterwards.
    for (const QString &hostile : {QStringLiteral("anbieter`; DROP TABLE anbieter; --"),
                                   QStringLiteral("anbieter WHERE 1")}) {
        EXPECT_THROW(connection.GetTableCreate(hostile), db::DatabaseError);
        EXPECT_THROW(connection.GetTableCreateNewTable(QStringLiteral("anbieter"), hostile),
                     db::DatabaseError);
    }
    EXPECT_TRUE(connection.fbTableExists(QStringLiteral("anbieter")));
}
