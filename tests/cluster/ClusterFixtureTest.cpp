#include "tests/cluster/ClusterFixture.h"

#include "platform/db/DatabaseError.h"
#include "tests/support/DbTestSupport.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using ClusterFixtureTest = ClusterFixture;

} // namespace

// A database made on node 1 is there on a node that lags behind only once that node has applied
// what came before it: a workstation connecting to it there at once is told that there is no
// such database. Waited for, the node holds it with its tables. Node 3 lags here for two
// seconds: a session of its own holds the providers that a write of node 1 needs, until the
// server ends the idle session.
TEST_F(ClusterFixtureTest, ADatabaseMadeOnOneNodeIsWaitedForOnANodeThatLags)
{
    const std::unique_ptr<TKolmSQLConnection> holder =
        holdOutsideReplication(3, QStringLiteral("SELECT * FROM anbieter FOR UPDATE"));
    holder->exec(QStringLiteral("SET SESSION idle_transaction_timeout = 2"));
    otherWorkstation().exec(QStringLiteral("UPDATE anbieter SET TelNr = '0711'"));
    waitForAnApplier(3, QStringLiteral("t.trx_state = 'LOCK WAIT'"));
    ASSERT_FALSE(HasFatalFailure());
    const QString later = databaseName + QStringLiteral("_later");
    const auto dropLater =
        qScopeGuard([&] { execAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(later)); });
    execAdmin(QStringLiteral("CREATE DATABASE `%1`; CREATE TABLE `%1`.probe (ID INT PRIMARY KEY)")
                  .arg(later));
    TKolmSQLConnection atOnce;
    atOnce.setParams(connectionParams(node(3), later));
    EXPECT_THROW(atOnce.open(), db::DatabaseError);

    awaitDatabase(server, node(3), later);
    ASSERT_FALSE(HasFatalFailure());
    TKolmSQLConnection waited;
    waited.setParams(connectionParams(node(3), later));
    EXPECT_NO_THROW(waited.open());
}
