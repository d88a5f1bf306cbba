/*
 * Runs VotingFixture's data module against two favourites rows that ABC holds for one dish,
 * checking that statistics, voting, vote deletion, the star and deletion from the statistics all
 * treat them as one. SetUp gives pizza two rows, with counters 2 and 3 and flags 0 and 1, and
 * gives pasta one row with counter 1. Results are read back through a second connection or through
 * the fixture's counter helpers.
 */
#include "tests/app/VotingFixture.h"

#include <gtest/gtest.h>

// Two workstations of one short name writing on two nodes of a cluster in the same instant can
// leave two favourites rows for one dish. The program treats them as one: the flag is set when
// any row has it, the counter is the rows' sum.

namespace {

class DuplicateFavouritesTest : public VotingFixture
{
protected:
    void SetUp() override
    {
        VotingFixture::SetUp();
        if (HasFatalFailure())
            return;
        addFavourite(QStringLiteral("ABC"), pizza, 2, 0);
        addFavourite(QStringLiteral("ABC"), pizza, 3, 1);
        addFavourite(QStringLiteral("ABC"), pasta, 1, 0);
    }

    // Opens ABC's module, chooses Pizzeria and then the pizza dish, so that star clicks act on
    // pizza. The results of both locate calls are not checked here.
    std::unique_ptr<TDataModuleMain> atPizza()
    {
        auto dm = openedDataModule(QStringLiteral("ABC"));
        dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {QStringLiteral("Pizzeria")});
        dm->ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(pizza)});
        return dm;
    }

    // Reads Favorit of every pizza row through another connection in ID order, so the two rows are
    // compared by position.
    QList<qint64> pizzaFlags()
    {
        QList<qint64> flags;
        db::Params params;
        params.add(QStringLiteral("Gericht")).setInteger(pizza);
        for (const auto &row : otherWorkstation()
                                   .select(QStringLiteral("SELECT Favorit FROM favoriten WHERE "
                                                          "Gerichte_ID = :Gericht ORDER BY ID"),
                                           params)
                                   .rows)
            flags << row.at(0).toInteger();
        return flags;
    }

    // Moves the statistics set to the line of the given dish and reports whether that line exists.
    static bool goesToDish(db::ClientDataSet &statistik, int gerichtID)
    {
        return statistik.locate(QStringLiteral("Gericht_ID"), {db::Value(qint64(gerichtID))});
    }
};

} // namespace

TEST_F(DuplicateFavouritesTest, StatisticsShowOneLinePerDishWithTheSumAndAnyRowsFlag)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    db::ClientDataSet &statistik = dm->ClientDataSetStatistik;
    // Two lines, pizza first. Its Anzahl is 2 + 3 = 5, and Favorit is 1 because one of its rows
    // has it; pasta has 1.
    ASSERT_EQ(statistik.recordCount(), 2);
    statistik.first();
    EXPECT_EQ(statistik.fieldByName(u"Gericht_ID").toInteger(), pizza);
    EXPECT_EQ(statistik.fieldByName(u"Anzahl").toInteger(), 5);
    EXPECT_EQ(statistik.fieldByName(u"Favorit").toInteger(), 1);
    EXPECT_EQ(statistik.fieldByName(u"Gerichtname").text(), QStringLiteral("Margherita"));
    statistik.next();
    EXPECT_EQ(statistik.fieldByName(u"Gericht_ID").toInteger(), pasta);
    EXPECT_EQ(statistik.fieldByName(u"Anzahl").toInteger(), 1);
}

TEST_F(DuplicateFavouritesTest, AVoteRaisesTheSumByItsPortionsOnce)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    // A vote of 2 portions adds 2 once, not once per row: 5 + 2 = 7, and no third row appears.
    dm->pVoten(QStringLiteral("ABC"), QString(), pizza, 2);
    EXPECT_EQ(counter(QStringLiteral("ABC"), pizza), 7);
    EXPECT_EQ(counterRows(QStringLiteral("ABC"), pizza), 2);
}

TEST_F(DuplicateFavouritesTest, DeletingAVoteLowersTheSumByItsPortionsOnce)
{
    const int voteID = addVote(QStringLiteral("ABC"), pizza, 2, QString());
    auto dm = openedDataModule(QStringLiteral("ABC"));
    gotoVote(*dm, voteID);
    dm->pVotedelete();
    // The deleted vote of 2 portions is taken off once: 5 - 2 = 3. Pasta's row is untouched.
    EXPECT_EQ(counter(QStringLiteral("ABC"), pizza), 3);
    EXPECT_EQ(counter(QStringLiteral("ABC"), pasta), 1);
}

TEST_F(DuplicateFavouritesTest, TheStarSetsAndClearsTheFlagOfEveryRowOfTheDish)
{
    auto dm = atPizza();
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"favorit").toInteger(), 1);
    // Clearing sets flag 0 on both rows and setting sets 1 on both, while the counters' sum stays
    // 5.
    dm->pFavoritsetzen(true, false);
    EXPECT_EQ(pizzaFlags(), (QList<qint64>{0, 0}));
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"favorit").toInteger(), 0);
    dm->pFavoritsetzen(true, true);
    EXPECT_EQ(pizzaFlags(), (QList<qint64>{1, 1}));
    EXPECT_EQ(counter(QStringLiteral("ABC"), pizza), 5);
}

TEST_F(DuplicateFavouritesTest, LoeschenRemovesEveryRowOfTheUsersDish)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    ASSERT_TRUE(goesToDish(dm->ClientDataSetStatistik, pizza));
    // Deleting from the statistics removes both pizza rows, keeps pasta's counter of 1, and leaves
    // one line in the statistics set.
    dm->StatistikLschenClick();
    EXPECT_EQ(counterRows(QStringLiteral("ABC"), pizza), 0);
    EXPECT_EQ(counter(QStringLiteral("ABC"), pasta), 1);
    EXPECT_EQ(dm->ClientDataSetStatistik.recordCount(), 1);
}
