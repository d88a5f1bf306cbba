/*
 * Tests the star, the random dish and the stored sort choice of TDataModuleMain. SetUp adds
 * Pizzeria with Margherita and Salami. atSalami opens ABC's module, then chooses Pizzeria and
 * Salami, so that pFavoritsetzen acts on Salami. favouriteRows reads every favoriten row back
 * through a second connection. Concurrent clicks are imitated by a transaction on another
 * connection that locks the user row and commits after a delay.
 */
#include "tests/app/AppDatabaseFixture.h"

#include "platform/ini/IniFile.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class FavouritesTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        pizzeria = addProvider(QStringLiteral("Pizzeria"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.00"));
    }
    // Rows come in ID order as {Gerichte_ID, Zaehler, Favorit}, and are compared whole so that one
    // assertion covers both the count and the contents.
    QList<QList<qint64>> favouriteRows()
    {
        QList<QList<qint64>> rows;
        for (const auto &row :
             otherWorkstation()
                 .select(QStringLiteral("SELECT Gerichte_ID, Zaehler, Favorit FROM favoriten "
                                        "ORDER BY ID"))
                 .rows)
            rows << QList<qint64>{row.at(0).toInteger(), row.at(1).toInteger(),
                                  row.at(2).toInteger()};
        return rows;
    }
    std::unique_ptr<TDataModuleMain> atSalami()
    {
        auto dm = openedDataModule(QStringLiteral("ABC"));
        dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {QStringLiteral("Pizzeria")});
        dm->ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(salami)});
        return dm;
    }
    // True only when the dish set's favorit field is exactly 1.
    bool shownFlag(TDataModuleMain &dm)
    {
        return dm.ClientDataSetGerichte.fieldByName(u"favorit").toInteger() == 1;
    }

    int pizzeria = 0, margherita = 0, salami = 0;
};

} // namespace

TEST_F(FavouritesTest, FirstStarClickCreatesTheRowWithFlagOneAndCounterZero)
{
    auto dm = atSalami();
    // The first click on a dish without a row must create it with flag 1 and counter 0. The cursor
    // stays on Salami, the statistics set gains its line with Anzahl 0, and the dish set's
    // controls are enabled again.
    dm->pFavoritsetzen(false, false);
    EXPECT_EQ(favouriteRows(), (QList<QList<qint64>>{{salami, 0, 1}}));
    EXPECT_TRUE(shownFlag(*dm));
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), salami);
    EXPECT_EQ(dm->ClientDataSetStatistik.recordCount(), 1);
    EXPECT_EQ(dm->ClientDataSetStatistik.fieldByName(u"Anzahl").toInteger(), 0);
    EXPECT_FALSE(dm->ClientDataSetGerichte.controlsDisabled());
}

TEST_F(FavouritesTest, SecondStarClickClearsTheFlagAndKeepsRowAndCounter)
{
    addFavourite(QStringLiteral("ABC"), salami, 4, 1);
    auto dm = atSalami();
    // With false as the first argument, passing true clears the flag and false sets it again. The
    // row and its counter of 4 stay in both cases.
    dm->pFavoritsetzen(false, true);
    EXPECT_EQ(favouriteRows(), (QList<QList<qint64>>{{salami, 4, 0}}));
    EXPECT_FALSE(shownFlag(*dm));
    dm->pFavoritsetzen(false, false);
    EXPECT_EQ(favouriteRows(), (QList<QList<qint64>>{{salami, 4, 1}}));
}

// One user clicks the star on two workstations at once: the second waits for the first at the
// user's row and then finds the row the first made, so one row stays.
TEST_F(FavouritesTest, TwoWorkstationsOfOneUserKeepOneRowPerDish)
{
    auto dm = atSalami();
    TKolmSQLConnection &first = otherWorkstation();
    // The first workstation locks ABC's user row with FOR UPDATE and inserts an uncommitted Salami
    // row. The 300 ms delay before the commit lets pFavoritsetzen start while that lock is still
    // held.
    first.startTransaction(db::IsolationLevel::ReadCommitted);
    first.exec(QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"));
    first.exec(QStringLiteral("INSERT INTO favoriten (Nutzer_Kuerzel, Gerichte_ID, Favorit) "
                              "VALUES ('ABC', %1, 1)")
                   .arg(salami));
    std::thread committer([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.commit();
    });
    dm->pFavoritsetzen(false, false); // waits for the first workstation's row
    // The thread is joined before the rows are read, so the commit has finished and first is no
    // longer in use by the other thread.
    committer.join();
    EXPECT_EQ(favouriteRows().size(), 1);
}

TEST_F(FavouritesTest, RandomChoiceNeverDrawsTheCurrentDish)
{
    // A fixed seed makes every draw repeatable.
    QRandomGenerator random(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(TDataModuleMain::fiWaehleZufallsgericht({3, 7}, 3, random), 7);
    EXPECT_EQ(TDataModuleMain::fiWaehleZufallsgericht({3}, 3, random), 3);
    EXPECT_EQ(TDataModuleMain::fiWaehleZufallsgericht({}, 0, random), 0);
    QSet<int> drawn;
    // 200 draws from 1 to 4, with 2 current, must hit each of 1, 3 and 4 and never 2.
    for (int i = 0; i < 200; ++i)
        drawn << TDataModuleMain::fiWaehleZufallsgericht({1, 2, 3, 4}, 2, random);
    EXPECT_EQ(drawn, (QSet<int>{1, 3, 4}));
}

TEST_F(FavouritesTest, RandomDishMovesToTheOtherOfTwo)
{
    auto dm = atSalami();
    QRandomGenerator random(7);
    // Starting on Salami, the only other dish is Margherita, and a second call goes back to
    // Salami.
    dm->pZufallsgericht(random);
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), margherita);
    dm->pZufallsgericht(random);
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), salami);
}

TEST_F(FavouritesTest, SortChoiceIsStoredPerShortNameWithoutRegardToCase)
{
    auto dm = makeDataModule();
    // A short name without a stored choice reads 0. Storing Haeufigkeit reads back as 2 under
    // either case of the name.
    EXPECT_EQ(dm->fiSortierungLesen(QStringLiteral("abc")), 0);
    dm->pSortierungSpeichern(QStringLiteral("abc"), TSortierung::Haeufigkeit);
    EXPECT_EQ(dm->fiSortierungLesen(QStringLiteral("abc")), 2);
    EXPECT_EQ(dm->fiSortierungLesen(QStringLiteral("ABC")), 2);
    // The user ini file itself must hold 2 under Sortierung and abc; the fallback of -1 makes a
    // missing entry fail the check.
    EXPECT_EQ(ini::IniFile(dm->iniPaths().fsUserIniPath())
                  .readInteger(QStringLiteral("Sortierung"), QStringLiteral("abc"), -1),
              2);
}

TEST_F(FavouritesTest, AStarOnADishDeletedMeanwhileIsRefusedInGermanAndChangesNothing)
{
    auto dm = atSalami();
    db::Params params;
    params.add(QStringLiteral("ID")).setInteger(salami);
    // The dish is deleted on the server after the module has loaded it, so the module still shows
    // Salami.
    otherWorkstation().exec(QStringLiteral("DELETE FROM gerichte WHERE ID = :ID"), params);
    MessageBoxRecorder boxes;
    // The recorder answers OK to the box, so the call returns without user input.
    boxes.answer(forms::mrOk);

    dm->pFavoritsetzen(false, false);

    // The box text is checked word for word, and no favourites row may have been created.
    EXPECT_EQ(boxes.last().text, "Das Gericht wurde inzwischen gelöscht.");
    EXPECT_TRUE(favouriteRows().isEmpty());
}
