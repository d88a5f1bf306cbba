#include "tests/app/LockWaits.h"
#include "tests/cluster/ClusterFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include "platform/db/DatabaseError.h"

#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {

class ClusterVotingTest : public ClusterFixture
{
protected:
    // Runs the action of a workstation of ABC on node 1 while node 1 applies another node's
    // "Löschen" of ABC's counter row, and lets node 1 catch up once the action is held up.
    void actOnNode1WhileItAppliesLoeschen(TDataModuleMain &actor,
                                          const std::function<void()> &action);
};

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

    holder->startTransaction(db::IsolationLevel::ReadCommitted);
    holder->select(QStringLiteral("SELECT ID FROM favoriten WHERE Nutzer_Kuerzel = 'ABC' FOR "
                                  "UPDATE"));
    bool voteWaited = false;
    std::thread otherNode([&] {
        voteWaited = TLockWaits::awaitWaiter(*holder);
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

// Two tests where node 1 lags behind, its appliers held up by a provider row (changed on node 2
// just before): "Löschen" of ABC on node 2 has removed the counter row and returned, and node 1
// has applied the deletion but not yet committed it. A write of ABC on node 1 must then land on a
// new row. The old ways saw the row in their snapshot, found it gone when they changed it, and
// changed nothing.

void ClusterVotingTest::actOnNode1WhileItAppliesLoeschen(TDataModuleMain &actor,
                                                         const std::function<void()> &action)
{
    auto loescher = openedDataModuleOn(2, QStringLiteral("ABC"));
    auto lag = holdOutsideReplication(1, QStringLiteral("SELECT ID FROM anbieter FOR UPDATE"));
    connectionTo(2)->exec(QStringLiteral("UPDATE anbieter SET TelNr = '0711'"));
    loescher->StatistikLschenClick();
    waitForAnApplier(1, QStringLiteral("t.trx_rows_modified > 0"));
    const unsigned long acting = actor.SQLConnectionZMB.sessionId();
    std::jthread catchUp([&] {
        EXPECT_TRUE(heldUpInAStatement(1, acting));
        lag->rollback();
    });
    MessageBoxRecorder boxes;
    action();
    catchUp.join();
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ClusterVotingTest, AVoteOnALaggingNodeCountsItsPortionsAfterLoeschenElsewhere)
{
    addFavourite(QStringLiteral("ABC"), pizza, 4, 1);
    auto voter = openedDataModuleOn(1, QStringLiteral("ABC"));
    actOnNode1WhileItAppliesLoeschen(
        *voter, [&] { voter->pVoten(QStringLiteral("ABC"), QString(), pizza, 3); });
    EXPECT_EQ(counter(QStringLiteral("ABC"), pizza), 3);
    EXPECT_EQ(counterRows(QStringLiteral("ABC"), pizza), 1);
}

TEST_F(ClusterVotingTest, AStarSetOnALaggingNodeStandsAfterLoeschenElsewhere)
{
    addFavourite(QStringLiteral("ABC"), pizza, 4, 0);
    auto setter = openedDataModuleOn(1, QStringLiteral("ABC"));
    ASSERT_TRUE(
        setter->ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {QStringLiteral("Pizzeria")}));
    ASSERT_TRUE(setter->ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(pizza)}));
    actOnNode1WhileItAppliesLoeschen(*setter, [&] { setter->pFavoritsetzen(false, false); });
    EXPECT_EQ(value(QStringLiteral("SELECT IFNULL(SUM(Favorit), 0) FROM favoriten WHERE "
                                   "Nutzer_Kuerzel = 'ABC'"))
                  .toInteger(),
              1);
    EXPECT_EQ(counterRows(QStringLiteral("ABC"), pizza), 1);
}

// Node 3 lags behind, its appliers held up by the voter's row (changed on node 1 just before,
// as the closing of the voter's other window does): a vote stored on node 1 has been reported,
// node 3 has not applied it yet. Emptying the list on node 3 must take that vote too; without
// causal reads node 3 emptied the list as it had it and left the vote.
TEST_F(ClusterVotingTest, EmptyingOnALaggingNodeTakesAVoteStoredElsewhereBefore)
{
    auto voter = openedDataModuleOn(1, QStringLiteral("ABC"));
    auto emptier = openedDataModuleOn(3, QStringLiteral("XYZ"));
    auto lag = holdOutsideReplication(
        3, QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"));
    otherWorkstation().exec(
        QStringLiteral("UPDATE nutzer SET Intervall = 6 WHERE Kuerzel = 'ABC'"));
    waitForAnApplier(3, QStringLiteral("t.trx_state = 'LOCK WAIT'"));
    MessageBoxRecorder boxes;
    voter->pVoten(QStringLiteral("ABC"), QString(), pizza, 2);
    const unsigned long emptying = emptier->SQLConnectionZMB.sessionId();
    std::jthread catchUp([&] {
        EXPECT_TRUE(heldUpInAStatement(3, emptying));
        lag->rollback();
    });
    emptier->pListeleeren();
    catchUp.join();
    EXPECT_EQ(connectionTo(3)
                  ->select(QStringLiteral("SELECT COUNT(*) FROM vote"))
                  .rows.at(0)
                  .at(0)
                  .toInteger(),
              0);
    EXPECT_EQ(emptier->ClientDataSetVote.recordCount(), 0);
}
