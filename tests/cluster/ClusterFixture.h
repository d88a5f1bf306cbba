#pragma once

#include "tests/app/VotingFixture.h"

#include <memory>

// The voting fixture on the three nodes of a cluster that scripts/cluster started: the test
// database is made on node 1 (ZMB_DB_PORT), and ZMB_CLUSTER_PORTS names every node's client
// port in node order. Workstations connect to the node they are given.
class ClusterFixture : public VotingFixture
{
protected:
    void SetUp() override;

    // The client ports of the nodes; fails the test when no cluster is configured.
    static QList<unsigned> nodePorts();
    TestServer node(int n) const;

    // A plain connection / a logged-in data module on node n (1-based).
    std::unique_ptr<TKolmSQLConnection> connectionTo(int n) const;
    std::unique_ptr<TDataModuleMain> openedDataModuleOn(int n, const QString &kuerzel);

    static qint64 statusValue(TKolmSQLConnection &connection, const QString &name);
    // Waits until node n has applied every write set node 1 has committed: what the other
    // workstations' next refresh, seconds later, finds.
    void waitUntilApplied(int n);
};
