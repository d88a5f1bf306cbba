#include "tests/cluster/ClusterFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include "platform/db/DatabaseError.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using ClusterVotingTest = ClusterFixture;

} // namespace

// Two nodes write the same counter row: the vote on node 1 waits for the row while node 2's
// change of it commits. Node 2's write set wins; node 1 gives the vote's transaction up for the
// conflict and the program places it again, so both changes count exactly once.
TEST_F(ClusterVotingTest, AVoteThatLosesAConflictWithAnotherNodeIsPlacedAgainAndCountedOnce)
{
    addFavourite(QStringLiteral("ABC"), pizza, 4, 0);
    auto dm = openedDataModuleOn(1, QStringLiteral("ABC"));
    auto holder = connectionTo(1);
    waitUntilApplied(2);
    auto node2 = connectionTo(2);
    const qint64 conflictsBefore =
        statusValue(*holder, QStringLiteral("wsrep_local_cert_failures")) +
        statusValue(*holder, QStringLiteral("wsrep_local_bf_aborts"));
    const unsigned long voting = dm->SQLConnectionZMB.sessionId();

    holder->startTransaction(db::IsolationLevel::ReadCommitted);
    holder->select(QStringLiteral("SELECT ID FROM favoriten WHERE Nutzer_Kuerzel = 'ABC' FOR "
                                  "UPDATE"));
    bool voteWaited = false;
    std::thread otherNode([&] {
        voteWaited = waitsForALock(*holder, voting);
        node2->exec(QStringLiteral("UPDATE favoriten SET Zaehler = Zaehler + 10 WHERE "
                                   "Nutzer_Kuerzel = 'ABC'"));
        try {
            holder->rollback();
        } catch (const db::DatabaseError &) {
            // Node 2's write set has already pushed the lock holder aside.
        }
    });
    MessageBoxRecorder boxes;
    EXPECT_NO_THROW(dm->pVoten(QStringLiteral("ABC"), QString(), pizza, 3));
    otherNode.join();

    EXPECT_TRUE(voteWaited);
    auto node3 = connectionTo(3);
    EXPECT_GT(statusValue(*node3, QStringLiteral("wsrep_cluster_size")), 2);
    EXPECT_GT(statusValue(*connectionTo(1), QStringLiteral("wsrep_local_cert_failures")) +
                  statusValue(*connectionTo(1), QStringLiteral("wsrep_local_bf_aborts")),
              conflictsBefore);
    EXPECT_EQ(votes(), QStringList{vote(QStringLiteral("ABC"), pizza, 3, QString())});
    EXPECT_EQ(counter(QStringLiteral("ABC"), pizza), 17);
    EXPECT_EQ(counterRows(QStringLiteral("ABC"), pizza), 1);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(reportedErrors.isEmpty());
}

// The order list of a workstation on node 3 shows a vote stored on node 1 at its next refresh.
TEST_F(ClusterVotingTest, AVoteStoredOnOneNodeShowsOnAnotherNodesListAtTheNextRefresh)
{
    auto voter = openedDataModuleOn(1, QStringLiteral("ABC"));
    auto watcher = openedDataModuleOn(3, QStringLiteral("XYZ"));
    EXPECT_EQ(watcher->ClientDataSetVote.recordCount(), 0);
    voter->pVoten(QStringLiteral("ABC"), QStringLiteral("scharf"), pasta, 2);
    waitUntilApplied(3);
    watcher->pVoteNeuLaden();
    ASSERT_EQ(watcher->ClientDataSetVote.recordCount(), 1);
    EXPECT_EQ(watcher->ClientDataSetVote.fieldByName(u"Kuerzel").text(), QStringLiteral("ABC"));
    EXPECT_EQ(watcher->ClientDataSetVote.fieldByName(u"Optionen").text(), QStringLiteral("scharf"));
    EXPECT_EQ(watcher->ClientDataSetVote.fieldByName(u"Anzahl").toInteger(), 2);
}
