/*
 * Tests TOrderListCommands, the order-list commands, against a data module opened for user ABC, a
 * TSession and a vote dialog that records which modes it was asked to open. VotingFixture supplies
 * the database helpers. The tests check requested dialog modes, message boxes, stored votes and
 * how the per-user counters move. Administrator rights come from session.bAdmin. Some tests set it
 * after the commands are built and expect the next command to honour it.
 */
#include "app/core/OrderListCommands.h"
#include "app/core/Session.h"
#include "tests/app/VotingFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

// Compared whole with the warning shown when a non-administrator deletes another user's vote.
const QString nichtLoeschen =
    QStringLiteral("Sie dürfen diesen Vote nicht löschen!\nUm ein Vote eines anderen Nutzers zu "
                   "löschen müssen Sie Administrator sein.");
// Compared whole with the error shown when a non-administrator clears today's list.
const QString nurAdministrator =
    QStringLiteral("Du kannst die heutige/aktuelle Liste nur als Administrator löschen.");

class OrderListCommandsTest : public VotingFixture
{
protected:
    // Builds a fresh command object for each call, so a test can keep one across steps or make one
    // per action. Every instance shares the fixture's session and dialog.
    TOrderListCommands commandsFor(TDataModuleMain &dm)
    {
        return TOrderListCommands(dm, session, dialog);
    }

    TSession session;
    TRecordingVoteDialog dialog;
};

} // namespace

TEST_F(OrderListCommandsTest, VoteoeffnenOpensANewVoteForANamedDishOnly)
{
    auto dm = openedDataModule("ABC");
    auto commands = commandsFor(*dm);
    // With only the favourites shown and no dishes, opening a vote asks for no dialog at all.
    ASSERT_TRUE(dm->ClientDataSetGerichte.isEmpty()); // the favourites: none yet
    commands.pVoteoeffnen();
    EXPECT_TRUE(dialog.modes.isEmpty());

    // Selecting a real provider gives a current dish, so the dialog is requested once, in Neu
    // mode.
    ASSERT_TRUE(dm->ClientDataSetAnbieter.locate("NAME", {db::Value(QStringLiteral("Pizzeria"))}));
    ASSERT_FALSE(dm->ClientDataSetGerichte.isEmpty());
    commands.pVoteoeffnen();
    EXPECT_EQ(dialog.modes, QList<TVoteMode>{TVoteMode::Neu});
}

TEST_F(OrderListCommandsTest, RepeatingAnotherUsersVoteStoresACopyAndRaisesOwnCounter)
{
    addFavourite("ABC", pizza, 2, 0);
    addVote("XYZ", pizza, 3, "ohne Zwiebeln");
    auto dm = openedDataModule("ABC");
    auto commands = commandsFor(*dm);
    // The only vote is XYZ's. The double-click stores a copy for ABC with the same portions and
    // options, and adds its 3 portions to ABC's counter: 2 + 3 = 5. XYZ's counter stays 0.
    commands.DBGridVoteDblClick();
    EXPECT_TRUE(dialog.modes.isEmpty());
    EXPECT_EQ(votes(), (QStringList{vote("XYZ", pizza, 3, "ohne Zwiebeln"),
                                    vote("ABC", pizza, 3, "ohne Zwiebeln")}));
    EXPECT_EQ(counter("ABC", pizza), 5);
    EXPECT_EQ(counter("XYZ", pizza), 0);

    // Without a counter row it is made with the portions; the popup repeats own votes too.
    dm->ClientDataSetVote.first();
    // Whichever vote is first, both carry 3 portions, so a third vote is stored and ABC's counter
    // goes 5 + 3 = 8.
    commands.VoteUebernehmenClick();
    EXPECT_EQ(votes().size(), 3);
    EXPECT_EQ(counter("ABC", pizza), 8);
    addVote("XYZ", pasta, 3, "");
    // Refreshed so the list sees the pasta vote added outside the module. gotoVote then moves to
    // it by its ID, the highest.
    dm->ClientDataSetVote.refresh();
    gotoVote(*dm, int(maxVoteID()));
    commands.DBGridVoteKeyDown(Qt::Key_Return);
    EXPECT_EQ(counter("ABC", pasta), 3);
    EXPECT_EQ(counterRows("ABC", pasta), 1);
}

TEST_F(OrderListCommandsTest, DoubleClickOnAnOwnVoteOpensTheChangeAndOnAnEmptyListNothing)
{
    auto dm = openedDataModule("ABC");
    auto commands = commandsFor(*dm);
    commands.DBGridVoteDblClick();
    EXPECT_TRUE(dialog.modes.isEmpty());
    EXPECT_TRUE(votes().isEmpty());

    // ABC's own vote opens in Editieren mode on double-click and on Enter alike, instead of being
    // copied, so only one vote exists.
    dm->pVoten("ABC", "", pizza, 1);
    commands.DBGridVoteDblClick();
    commands.DBGridVoteKeyDown(Qt::Key_Enter);
    EXPECT_EQ(dialog.modes, (QList<TVoteMode>{TVoteMode::Editieren, TVoteMode::Editieren}));
    EXPECT_EQ(votes().size(), 1);
}

TEST_F(OrderListCommandsTest, AnpassenOpensOnlyOwnVotes)
{
    addVote("XYZ", pizza, 1, "");
    auto dm = openedDataModule("ABC");
    auto commands = commandsFor(*dm);
    // Only XYZ's vote exists, so the change command opens nothing for ABC.
    commands.VoteEditClick();
    EXPECT_TRUE(dialog.modes.isEmpty());
}

TEST_F(OrderListCommandsTest, DeletingAnotherUsersVoteIsRefusedUnlessAdministrator)
{
    addFavourite("XYZ", pizza, 4, 0);
    addFavourite("ABC", pizza, 9, 0);
    addVote("XYZ", pizza, 4, "");
    auto dm = openedDataModule("ABC");
    auto commands = commandsFor(*dm);
    MessageBoxRecorder boxes;
    // Emptied first, so the check below shows that the refused delete still sets the list date.
    view.listDate.clear();
    commands.DBGridVoteKeyDown(Qt::Key_Delete);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, nichtLoeschen);
    EXPECT_EQ(boxes.last().type, forms::mtWarning);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Hinweis"));
    EXPECT_EQ(votes().size(), 1);
    EXPECT_FALSE(view.listDate.isEmpty());

    // As administrator the same command deletes without a box. Only XYZ's counter drops by the
    // vote's 4 portions, to 0, while ABC's 9 stays.
    session.bAdmin = true;
    commands.VoteEntfernenClick();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(votes().isEmpty());
    EXPECT_EQ(counter("XYZ", pizza), 0);
    EXPECT_EQ(counter("ABC", pizza), 9);
}

TEST_F(OrderListCommandsTest, OwnVoteIsDeletedWithoutAQuestion)
{
    addFavourite("ABC", pizza, 4, 0);
    addVote("ABC", pizza, 4, "");
    auto dm = openedDataModule("ABC");
    MessageBoxRecorder boxes;
    commandsFor(*dm).VoteEntfernenClick();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(votes().isEmpty());
    EXPECT_EQ(counter("ABC", pizza), 0);
}

TEST_F(OrderListCommandsTest, ClearingTodaysListIsForAdministratorsOnly)
{
    addVote("XYZ", pizza, 1, "");
    auto dm = openedDataModule("ABC");
    auto commands = commandsFor(*dm);
    MessageBoxRecorder boxes;
    commands.JvBitBtnClearClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, nurAdministrator);
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Fehler"));
    EXPECT_EQ(votes().size(), 1);

    session.bAdmin = true;
    commands.JvBitBtnClearClick();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(votes().isEmpty());
    // After clearing, the list header names today's date.
    EXPECT_EQ(view.listDate, "Liste vom " + TDataModuleMain::fsHeute());
}

TEST_F(OrderListCommandsTest, ClearingAnOutdatedListKeepsVotesStoredToday)
{
    addVote("XYZ", pizza, 1, "", 1);
    auto dm = openedDataModule("ABC");
    // Meanwhile another workstation has emptied it and voted.
    execAdmin("DELETE FROM vote");
    addVote("QQQ", pasta, 2, "");
    MessageBoxRecorder boxes;
    // Nothing stored today is deleted here. QQQ's vote, added after the table was emptied,
    // survives, and no box appears although administrator rights were not set.
    commandsFor(*dm).JvBitBtnClearClick();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(votes(), QStringList{vote("QQQ", pasta, 2, "")});
    EXPECT_EQ(view.listDate, "Liste vom " + TDataModuleMain::fsHeute());
}
