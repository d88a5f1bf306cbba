#include "tests/cluster/ClusterFixture.h"

#include "tests/support/DbTestSupport.h"

#include <QElapsedTimer>

#include <thread>

void ClusterFixture::SetUp()
{
    ASSERT_EQ(nodePorts().size(), 3)
        << "No cluster configured: run the cluster tests through scripts/cluster test.";
    VotingFixture::SetUp();
}

QList<unsigned> ClusterFixture::nodePorts()
{
    QList<unsigned> ports;
    for (const QString &port :
         qEnvironmentVariable("ZMB_CLUSTER_PORTS").split(u' ', Qt::SkipEmptyParts))
        ports << port.toUInt();
    return ports;
}

TestServer ClusterFixture::node(int n) const
{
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

std::unique_ptr<TDataModuleMain> ClusterFixture::openedDataModuleOn(int n, const QString &kuerzel)
{
    // A workstation starts once the database is there; on another node that is a moment later.
    waitUntilApplied(n);
    auto dm = makeDataModule();
    dm->SQLConnectionZMB.setParams(connectionParams(node(n), databaseName));
    dm->KolmSQLConnectionNew.setParams(connectionParams(node(n), QString()));
    dm->SQLConnectionZMB.open();
    dm->KolmSQLConnectionNew.open();
    dm->pLogin(kuerzel);
    dm->pOpenDataSets();
    return dm;
}

qint64 ClusterFixture::statusValue(TKolmSQLConnection &connection, const QString &name)
{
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
