/*
 * Helps tests talk to a MySQL-protocol server through the C client library. Each helper opens its
 * own short-lived connection with connectTo, runs SQL with runOn, and closes it when the
 * MysqlHandle leaves scope. DatabaseFixture creates a uniquely named database in SetUp and drops
 * it in TearDown, while execAdmin and queryAdminValue connect to that database. awaitDatabase
 * polls a second server until it reports the same database and table list as the first.
 */
#include "tests/support/DatabaseFixture.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <QUuid>

#include <mysql.h>

#include <memory>

namespace {

// The deleter lets a handle close its connection on every return path, including early ones after
// failed assertions.
struct MysqlCloser
{
    void operator()(MYSQL *mysql) const { mysql_close(mysql); }
};
using MysqlHandle = std::unique_ptr<MYSQL, MysqlCloser>;

MysqlHandle connectTo(const TestServer &server, const QString &database, QString *error)
{
    MysqlHandle mysql(mysql_init(nullptr));
    // Five seconds, so an unreachable server fails the test instead of hanging.
    unsigned timeout = 5;
    mysql_options(mysql.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(mysql.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray db = database.toUtf8();
    // An empty database name connects at server level with no default schema.
    // CLIENT_MULTI_STATEMENTS lets one string carry several ';'-separated statements.
    if (!mysql_real_connect(mysql.get(), server.host.toUtf8().constData(),
                            server.user.toUtf8().constData(), server.password.toUtf8().constData(),
                            database.isEmpty() ? nullptr : db.constData(), server.port, nullptr,
                            CLIENT_MULTI_STATEMENTS)) {
        *error = QString::fromUtf8(mysql_error(mysql.get()));
        // Returns an empty handle; the caller tests it and reads the error text.
        return nullptr;
    }
    return mysql;
}

// Returns an empty string on success, otherwise the server's error text. For each result set it
// keeps the first column of the first row, so after several statements the last result that has a
// row wins.
QString runOn(MYSQL *mysql, const QString &sql, QString *firstValue)
{
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql, text.constData(), text.size()) != 0)
        return QString::fromUtf8(mysql_error(mysql));
    // Every result set is fetched and freed, because the connection stays out of step until all
    // have been read.
    do {
        MYSQL_RES *result = mysql_store_result(mysql);
        if (result) {
            MYSQL_ROW row = mysql_fetch_row(result);
            if (firstValue && row && row[0])
                *firstValue = QString::fromUtf8(row[0]);
            mysql_free_result(result);
        }
    } while (mysql_next_result(mysql) == 0);
    // A failure in a later statement of a multi-statement string shows up only here, after the
    // loop stops.
    if (mysql_errno(mysql) != 0)
        return QString::fromUtf8(mysql_error(mysql));
    return {};
}

// The database's name and its tables on the server ("name:table,table"), empty when the server
// does not hold it, or the error that asking met.
QString tablesOn(const TestServer &server, const QString &database)
{
    QString error;
    MysqlHandle mysql = connectTo(server, {}, &error);
    if (!mysql)
        return error;
    QString tables;
    // Yields one row such as "db:a,b" when the schema exists; when it does not, there is no row
    // and tables stays empty.
    error = runOn(mysql.get(),
                  QStringLiteral("SELECT CONCAT(SCHEMA_NAME, ':', (SELECT IFNULL(GROUP_CONCAT("
                                 "TABLE_NAME ORDER BY TABLE_NAME), '') FROM "
                                 "information_schema.TABLES WHERE TABLE_SCHEMA = SCHEMA_NAME)) "
                                 "FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1'")
                      .arg(database),
                  &tables);
    return error.isEmpty() ? tables : error;
}

} // namespace

TestServer TestServer::fromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    TestServer server;
    server.host = env.value(QStringLiteral("ZMB_DB_HOST"));
    // toUInt gives 0 for a missing or non-numeric value, which SetUp rejects.
    server.port = env.value(QStringLiteral("ZMB_DB_PORT")).toUInt();
    server.user = env.value(QStringLiteral("ZMB_DB_USER"));
    server.password = env.value(QStringLiteral("ZMB_DB_PASSWORD"));
    return server;
}

void DatabaseFixture::SetUp()
{
    server = TestServer::fromEnvironment();
    ASSERT_FALSE(server.host.isEmpty() || server.port == 0)
        << "No test database server configured: set ZMB_DB_HOST, ZMB_DB_PORT, ZMB_DB_USER and "
           "ZMB_DB_PASSWORD, or run the tests through scripts/test.";
    // Id128 gives 32 hex digits without braces; left(16) keeps 16, so names look like zmbtest_
    // followed by 16 hex digits.
    databaseName =
        QStringLiteral("zmbtest_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    QString error;
    MysqlHandle mysql = connectTo(server, {}, &error);
    ASSERT_TRUE(mysql) << "Test database server not reachable at " << server.host.toStdString()
                       << ":" << server.port << ": " << error.toStdString();
    error = runOn(mysql.get(), QStringLiteral("CREATE DATABASE `%1`").arg(databaseName), nullptr);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

void DatabaseFixture::TearDown()
{
    // Empty only when SetUp stopped before naming a database; IF EXISTS covers a name whose CREATE
    // failed.
    if (databaseName.isEmpty())
        return;
    QString error;
    // Errors are ignored, since a failed drop should not hide the test's own result.
    if (MysqlHandle mysql = connectTo(server, {}, &error))
        runOn(mysql.get(), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(databaseName),
              nullptr);
}

void DatabaseFixture::execAdmin(const QString &sql)
{
    QString error;
    MysqlHandle mysql = connectTo(server, databaseName, &error);
    ASSERT_TRUE(mysql) << error.toStdString();
    error = runOn(mysql.get(), sql, nullptr);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString() << "\n  in: " << sql.toStdString();
}

QString DatabaseFixture::queryAdminValue(const QString &sql)
{
    QString error;
    QString value;
    MysqlHandle mysql = connectTo(server, databaseName, &error);
    // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void; on
    // failure the value is empty.
    EXPECT_TRUE(mysql) << error.toStdString();
    if (!mysql)
        return {};
    error = runOn(mysql.get(), sql, &value);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << "\n  in: " << sql.toStdString();
    return value;
}

void awaitDatabase(const TestServer &origin, const TestServer &other, const QString &database)
{
    const QString made = tablesOn(origin, database);
    // The database must already exist on origin, shown by the "name:" prefix, before waiting on
    // the other server.
    ASSERT_TRUE(made.startsWith(database + u':')) << made.toStdString();
    // Gives up after 10 seconds, polling every 20 ms with a new connection each time.
    QDeadlineTimer deadline(10000);
    QString there;
    while ((there = tablesOn(other, database)) != made) {
        ASSERT_FALSE(deadline.hasExpired())
            << "the server at port " << other.port << " holds '" << there.toStdString()
            << "', not '" << made.toStdString() << "'";
        QThread::msleep(20);
    }
}
