#pragma once

#include "tests/app/VotingFixture.h"

#include <QMap>

#include <memory>

// The voting fixture on the three nodes of a cluster that scripts/cluster started: the test
// database is made on node 1 (ZMB_DB_PORT) and waited for on every node, and ZMB_CLUSTER_PORTS
// names every node's client port in node order. Workstations connect to the node they are given.
class ClusterFixture : public VotingFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The client ports of the nodes; fails the test when no cluster is configured.
    static QList<unsigned> nodePorts();
    TestServer node(int n) const;

    // A plain connection / a connected data module / a logged-in one on node n (1-based).
    std::unique_ptr<TKolmSQLConnection> connectionTo(int n) const;
    std::unique_ptr<TDataModuleMain> connectedDataModuleOn(int n);
    std::unique_ptr<TDataModuleMain> openedDataModuleOn(int n, const QString &kuerzel);

    static qint64 statusValue(TKolmSQLConnection &connection, const QString &name);
    // Waits until node n has applied every write set node 1 has committed: what the other
    // workstations' next refresh, seconds later, finds.
    void waitUntilApplied(int n);
    // Waits until every node is a synced member of one primary component of all three.
    void waitUntilWhole();

    // Makes node n lag: a session of that node outside replication (its locks are the node's
    // own, which no write set from another node pushes aside) holds the rows of the locking
    // select. The node applies nothing that needs them, nor anything after it, until the
    // session rolls back.
    std::unique_ptr<TKolmSQLConnection> holdOutsideReplication(int n, const QString &lockingSelect);
    // Waits until a transaction of node n's appliers is as the condition on
    // information_schema.INNODB_TRX (as t) says: for instance waiting for such rows.
    void waitForAnApplier(int n, const QString &condition);
    // Whether the session on node n is held up in a statement (by a lock, or waiting for its
    // node to catch up), waiting at most ten seconds.
    bool heldUpInAStatement(int n, unsigned long session);
    // Node n gives a causal read a second to catch up instead of the cluster's half minute, until
    // the test ends: a read it cannot answer in time runs out as a lock wait.
    void waitBrieflyForCausalReads(int n);
    // Waits until node n says that it is not ready: it noticed that it lost the others.
    void waitUntilNotReady(int n);

    // Freezes the nodes as frozen machines. continueNodes lets them go on and waits until the
    // cluster is whole again; a test's TearDown calls it, so that a failed test leaves no node
    // frozen.
    void pauseNodes(const QList<int> &nodes);
    void continueNodes();

private:
    // A connection to node n that does not wait for the node to catch up.
    std::unique_ptr<TKolmSQLConnection> watcherOn(int n) const;

    QList<int> m_paused;
    // The causal-read timeout each node had before the test shortened it.
    QMap<int, QString> m_causalReadTimeouts;
};
