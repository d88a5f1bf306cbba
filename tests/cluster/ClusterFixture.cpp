/*
 * Runs the voting fixture against three cluster nodes. SetUp checks the port list and waits for
 * the test database on nodes 2 and 3. Each node's TestServer is a copy of the base server with
 * only the port changed, and the helpers open connections or data modules on it or poll server
 * status variables until a deadline. Two pieces of state feed TearDown: pauseNodes records frozen
 * nodes in m_paused, and waitBrieflyForCausalReads records each node's first causal-read timeout
 * in m_causalReadTimeouts. TearDown continues the nodes first, then restores the timeouts, then
 * runs the base TearDown.
 */
#include "tests/cluster/ClusterFixture.h"

#include "tests/support/ClusterNodes.h"
#include "tests/support/DbTestSupport.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <thread>

namespace {

// The option is global, so it outlives this connection and holds for every session of the node;
// that is why TearDown sets it back.
void setCausalReadTimeout(TKolmSQLConnection &connection, const QString &timeout)
{
    connection.exec(
        QStringLiteral("SET GLOBAL wsrep_provider_options = 'repl.causal_read_timeout=%1'")
            .arg(timeout));
}

} // namespace

void ClusterFixture::SetUp()
{
    ASSERT_EQ(nodePorts().size(), 3)
        << "No cluster configured: run the cluster tests through scripts/cluster test.";
    VotingFixture::SetUp();
    // The loop stops after a fatal failure, so one failed wait does not pile up further failures.
    for (int n = 2; n <= 3 && !HasFatalFailure(); ++n)
        awaitDatabase(server, node(n), databaseName);
}

void ClusterFixture::TearDown()
{
    // This runs first because a frozen node could not take the statement that restores its
    // timeout; continueNodes returns only once the cluster is whole.
    continueNodes();
    for (auto timeout = m_causalReadTimeouts.cbegin(); timeout != m_causalReadTimeouts.cend();
         ++timeout)
        setCausalReadTimeout(*watcherOn(timeout.key()), timeout.value());
    VotingFixture::TearDown();
}

QList<unsigned> ClusterFixture::nodePorts()
{
    QList<unsigned> ports;
    // Pieces are separated by spaces and empty pieces are skipped: "3306 3307 3308" gives {3306,
    // 3307, 3308}, and node n takes entry n-1.
    for (const QString &port :
         qEnvironmentVariable("ZMB_CLUSTER_PORTS").split(u' ', Qt::SkipEmptyParts))
        ports << port.toUInt();
    return ports;
}

TestServer ClusterFixture::node(int n) const
{
    // n must lie between 1 and the number of listed ports, otherwise at() is out of range.
    TestServer other = server;
    other.port = nodePorts().at(n - 1);
    return other;
}

std::unique_ptr<TKolmSQLConnection> ClusterFixture::connectionTo(int n) const
{
    auto connection = std::make_unique<TKolmSQLConnection>();
    connection->setParams(connectionParams(node(n), databaseName));
    connection->open();
    return connection;
}

std::unique_ptr<TDataModuleMain> ClusterFixture::connectedDataModuleOn(int n)
{
    // A workstation starts once the database is there; on another node that is a moment later.
    waitUntilApplied(n);
    auto dm = makeDataModule();
    dm->SQLConnectionZMB.setParams(connectionParams(node(n), databaseName));
    // The second connection opens with an empty database name.
    dm->KolmSQLConnectionNew.setParams(connectionParams(node(n), QString()));
    dm->SQLConnectionZMB.open();
    dm->KolmSQLConnectionNew.open();
    return dm;
}

std::unique_ptr<TDataModuleMain> ClusterFixture::openedDataModuleOn(int n, const QString &kuerzel)
{
    auto dm = connectedDataModuleOn(n);
    dm->pLogin(kuerzel);
    dm->pOpenDataSets();
    return dm;
}

qint64 ClusterFixture::statusValue(TKolmSQLConnection &connection, const QString &name)
{
    // The query upper-cases the name, so lower-case names match too. Only the first column of the
    // first row is read, so the variable must exist.
    db::Params params;
    params.add(QStringLiteral("Name")).setText(name);
    return connection
        .select(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                               "WHERE VARIABLE_NAME = UPPER(:Name)"),
                params)
        .rows.at(0)
        .at(0)
        .toText()
        .toLongLong();
}

void ClusterFixture::waitUntilApplied(int n)
{
    // The target count is taken once, from the other workstation's connection. Node n is then
    // polled every 20 ms and fails after ten seconds. The ASSERT returns only from this function,
    // so callers check HasFatalFailure.
    const qint64 committed =
        statusValue(otherWorkstation(), QStringLiteral("wsrep_last_committed"));
    auto other = connectionTo(n);
    QElapsedTimer waited;
    waited.start();
    while (statusValue(*other, QStringLiteral("wsrep_last_committed")) < committed) {
        ASSERT_LT(waited.elapsed(), 10000) << "node " << n << " applies nothing";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ClusterFixture::waitUntilWhole()
{
    constexpr qint64 synced = 4; // wsrep_local_state
    // The timer starts once, so the 60-second limit covers all three nodes together, not each
    // node.
    QElapsedTimer waited;
    waited.start();
    for (int n = 1; n <= 3; ++n) {
        auto watcher = watcherOn(n);
        while (statusValue(*watcher, QStringLiteral("wsrep_local_state")) != synced ||
               statusValue(*watcher, QStringLiteral("wsrep_cluster_size")) != 3) {
            ASSERT_LT(waited.elapsed(), 60000) << "node " << n << " is not back in the cluster";
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
}

void ClusterFixture::pauseNodes(const QList<int> &nodes)
{
    for (int n : nodes) {
        pauseClusterNode(n);
        m_paused << n;
    }
}

void ClusterFixture::continueNodes()
{
    // With nothing paused there is no wait, so TearDown costs nothing when a test froze no node.
    if (m_paused.isEmpty())
        return;
    for (int n : m_paused)
        continueClusterNode(n);
    // The list is cleared before the wait, so a later call, such as TearDown's after the test's
    // own call, does nothing even if this wait failed.
    m_paused.clear();
    waitUntilWhole();
}

std::unique_ptr<TKolmSQLConnection> ClusterFixture::watcherOn(int n) const
{
    auto watcher = connectionTo(n);
    // Reads on this session do not wait for the node to catch up, so polling still answers on a
    // node that lags.
    watcher->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
    return watcher;
}

std::unique_ptr<TKolmSQLConnection>
ClusterFixture::holdOutsideReplication(int n, const QString &lockingSelect)
{
    auto holder = connectionTo(n);
    // Taking this session out of replication and holding an open transaction keeps the select's
    // locks until it rolls back. The caller keeps the returned connection for as long as the node
    // should lag.
    holder->exec(QStringLiteral("SET SESSION wsrep_on = 0"));
    holder->startTransaction(db::IsolationLevel::ReadCommitted);
    holder->select(lockingSelect);
    return holder;
}

void ClusterFixture::waitForAnApplier(int n, const QString &condition)
{
    auto watcher = watcherOn(n);
    // The condition is appended after AND, so it must be one SQL condition using the aliases t or
    // p.
    const QString applier = QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST "
        "p ON p.ID = t.trx_mysql_thread_id WHERE p.USER = 'system user' AND ");
    QElapsedTimer waited;
    waited.start();
    // The server reads its list of transactions anew at most every tenth of a second.
    while (watcher->select(applier + condition).rows.at(0).at(0).toInteger() == 0) {
        ASSERT_LT(waited.elapsed(), 10000)
            << "no applier of node " << n << " is " << condition.toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}

void ClusterFixture::waitBrieflyForCausalReads(int n)
{
    auto watcher = watcherOn(n);
    const QString options =
        watcher->select(QStringLiteral("SELECT @@GLOBAL.wsrep_provider_options"))
            .rows.at(0)
            .at(0)
            .toText();
    const QRegularExpressionMatch timeout =
        QRegularExpression(QStringLiteral("repl\\.causal_read_timeout = ([^;]+)")).match(options);
    ASSERT_TRUE(timeout.hasMatch()) << options.toStdString();
    // Only the first value is kept, so a second call never records the shortened PT1S as the
    // original.
    if (!m_causalReadTimeouts.contains(n))
        m_causalReadTimeouts.insert(n, timeout.captured(1));
    setCausalReadTimeout(*watcher, QStringLiteral("PT1S"));
}

void ClusterFixture::waitUntilNotReady(int n)
{
    auto watcher = watcherOn(n);
    // qWaitFor keeps processing events while it polls, for up to 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->isNodeNotReady(); }, 60000))
        << "node " << n << " does not notice that it lost the others";
}

bool ClusterFixture::heldUpInAStatement(int n, unsigned long session)
{
    auto watcher = watcherOn(n);
    db::Params params;
    params.add(QStringLiteral("Session")).setInteger(qint64(session));
    const QString heldUp = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                          "WHERE ID = :Session AND COMMAND <> 'Sleep' AND "
                                          "TIME_MS >= 300");
    QElapsedTimer waited;
    waited.start();
    while (watcher->select(heldUp, params).rows.at(0).at(0).toInteger() == 0) {
        // After ten seconds the result is false instead of a failed test, so the caller decides
        // what that means.
        if (waited.elapsed() > 10000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
