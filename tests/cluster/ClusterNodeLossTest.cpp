#include "tests/cluster/ClusterFixture.h"
#include "tests/support/ClusterNodes.h"
#include "tests/support/MessageBoxRecorder.h"

#include "platform/db/DatabaseError.h"

#include <gtest/gtest.h>

// Leaves the cluster with two nodes: scripts/cluster test runs it after every other test.

namespace {

using ClusterNodeLossTest = ClusterFixture;

} // namespace

// Workstations on every node vote; node 3 dies. Its workstation's next step meets the lost
// connection (the main window reports it and ends the program); the workstations on the other
// nodes go on and see each other's votes, and nothing stored before is lost.
TEST_F(ClusterNodeLossTest, AKilledNodeEndsOnlyItsOwnWorkstations)
{
    std::vector<std::unique_ptr<TDataModuleMain>> dms;
    const QStringList kuerzel = {QStringLiteral("ANNA"), QStringLiteral("BERT"),
                                 QStringLiteral("CARL")};
    for (int n = 1; n <= 3; ++n)
        dms.push_back(openedDataModuleOn(n, kuerzel.at(n - 1)));
    MessageBoxRecorder boxes;
    for (int n = 1; n <= 3; ++n)
        dms.at(n - 1)->pVoten(kuerzel.at(n - 1), QString(), pizza, n);

    killClusterNode(3);
    EXPECT_THROW(dms.at(2)->pVoten(kuerzel.at(2), QString(), pasta, 1), db::EOleException);
    for (int round = 0; round < 3; ++round)
        for (int n = 1; n <= 2; ++n)
            EXPECT_NO_THROW(dms.at(n - 1)->pVoten(kuerzel.at(n - 1), QString(), pasta, 1));
    waitUntilApplied(2);
    dms.at(1)->pVoteNeuLaden();
    EXPECT_EQ(dms.at(1)->ClientDataSetVote.recordCount(), 3 + 6);
    EXPECT_EQ(counter(kuerzel.at(2), pizza), 3);
    EXPECT_EQ(counter(kuerzel.at(2), pasta), 0);
    EXPECT_EQ(counter(kuerzel.at(0), pasta), 3);
    EXPECT_EQ(counter(kuerzel.at(1), pasta), 3);
    EXPECT_EQ(statusValue(otherWorkstation(), QStringLiteral("wsrep_cluster_size")), 2);
    EXPECT_EQ(boxes.count(), 0);
}
