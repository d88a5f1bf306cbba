#include "tests/app/LockWaits.h"
#include "tests/app/VotingFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include "platform/db/DatabaseError.h"

#include <QElapsedTimer>

#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

const QString veraltet =
    QStringLiteral("Die Vote-Liste ist veraltet.\nMöchten Sie Die Liste Löschen?\nAnsonsten kann "
                   "Ihr Vote nicht übernommen werden.");

using VotingTest = VotingFixture;

// The list as a workstation's snapshot decides it, as the program did before: outdated when
// its current row carries another day than today.
bool snapshotLooksOutdated(const TDataModuleMain &dm)
{
    return dm.fiVoteID() != 0 && dm.fsVoteDatum() != TDataModuleMain::fsHeute();
}

} // namespace

TEST_F(VotingTest, VoteOnAnEmptyListIsStoredWithoutAQuestionAndCountsItsPortions)
{
    auto dm = openedDataModule("ABC");
    MessageBoxRecorder boxes;
    view.calls.clear();
    dm->pVoten("ABC", "", pizza, 2);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 2, "")});
    EXPECT_EQ(counter("ABC", pizza), 2);
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 1);
    EXPECT_EQ(dm->ClientDataSetVote.fieldByName(u"Datum").text(), TDataModuleMain::fsHeute());
    EXPECT_TRUE(dm->ClientDataSetFav.isActive());
    EXPECT_TRUE(dm->ClientDataSetStatistik.isActive());
    EXPECT_EQ(dm->ClientDataSetStatistik.recordCount(), 1);
    EXPECT_EQ(view.calls, QStringList{"pGridFill"});

    dm->pVoten("ABC", "scharf", pizza, 3);
    EXPECT_EQ(counter("ABC", pizza), 5);
    EXPECT_EQ(counterRows("ABC", pizza), 1);
}

TEST_F(VotingTest, YesterdaysListAsksAndAbortStoresNothing)
{
    addVote("XYZ", pasta, 1, "alt", 1);
    auto dm = openedDataModule("ABC");
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrAbort);
    dm->pVoten("ABC", "", pizza, 2);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, veraltet);
    EXPECT_EQ(boxes.last().type, forms::mtConfirmation);
    EXPECT_EQ(boxes.last().buttons, (forms::TMsgDlgButtons{forms::mbYes, forms::mbAbort}));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Bestätigen"));
    EXPECT_EQ(votes(), QStringList{vote("XYZ", pasta, 1, "alt", 1)});
    EXPECT_EQ(counterRows("ABC", pizza), 0);
}

TEST_F(VotingTest, YesterdaysListWithYesIsEmptiedAndTheVoteStoredForToday)
{
    addVote("XYZ", pasta, 1, "alt", 1);
    auto dm = openedDataModule("ABC");
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    dm->pVoten("ABC", "", pizza, 2);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 2, "")});
    EXPECT_EQ(view.listDate, "Liste vom " + TDataModuleMain::fsHeute());
    EXPECT_EQ(counter("ABC", pizza), 2);
}

// Fault: a workstation still showing yesterday's list emptied the whole table on Yes, and with
// it the votes another workstation had stored today.
TEST_F(VotingTest, EmptyingAnOutdatedListKeepsTodaysVotesOfOtherWorkstations)
{
    addVote("XYZ", pasta, 1, "alt", 1);
    auto a = openedDataModule("ABC");
    auto b = openedDataModule("XYZ");
    {
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        b->pVoten("XYZ", "heute", pasta, 2);
    }
    ASSERT_EQ(votes(), QStringList{vote("XYZ", pasta, 2, "heute")});

    // The old way: A's snapshot still says outdated, and its emptying takes B's vote.
    EXPECT_TRUE(snapshotLooksOutdated(*a));

    MessageBoxRecorder boxes;
    a->pVoten("ABC", "", pizza, 1);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(votes(), (QStringList{vote("XYZ", pasta, 2, "heute"), vote("ABC", pizza, 1, "")}));

    // An old list that still holds a vote of today: Yes removes only the old votes.
    addVote("QQQ", pasta, 1, "");
    addVote("XYZ", pizza, 1, "", 2);
    boxes.answer(forms::mrYes);
    a->pVoten("ABC", "", pasta, 1);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(votes(), (QStringList{vote("XYZ", pasta, 2, "heute"), vote("ABC", pizza, 1, ""),
                                    vote("QQQ", pasta, 1, ""), vote("ABC", pasta, 1, "")}));
}

TEST_F(VotingTest, OldWayTruncateOfAnOutdatedSnapshotTakesTodaysVotes)
{
    addVote("XYZ", pasta, 1, "alt", 1);
    auto a = openedDataModule("ABC");
    execAdmin("DELETE FROM vote");
    addVote("XYZ", pasta, 2, "heute");
    ASSERT_TRUE(snapshotLooksOutdated(*a));
    otherWorkstation().exec("TRUNCATE TABLE vote");
    EXPECT_TRUE(votes().isEmpty());
}

// Fault: TRUNCATE started the IDs anew, so an ID in an older list could name a new vote.
TEST_F(VotingTest, EmptyingNeverUsesAnIdAgain)
{
    const int old = addVote("XYZ", pasta, 1, "");
    auto dm = openedDataModule("ABC");
    dm->pListeleeren();
    EXPECT_TRUE(votes().isEmpty());
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 0);
    dm->pVoten("ABC", "", pizza, 1);
    EXPECT_GT(dm->fiVoteID(), old);

    // The old way starts again at 1.
    otherWorkstation().exec("TRUNCATE TABLE vote");
    EXPECT_LE(addVote("QQQ", pasta, 1, ""), old);
}

TEST_F(VotingTest, ChangingAVoteMissesARowChangedMeanwhile)
{
    auto dm = openedDataModule("ABC");
    dm->pVoten("ABC", "ohne Käse", pizza, 2);
    const int id = dm->fiVoteID();
    view.calls.clear();
    dm->pVoteUpdate("ABC", "ohne Käse", "mit Käse", pizza, id, 4);
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 4, "mit Käse")});
    EXPECT_EQ(view.calls, QStringList{"pGridFill"});
    EXPECT_EQ(dm->ClientDataSetVote.fieldByName(u"Anzahl").toInteger(), 4);

    // Remarks changed meanwhile elsewhere: nothing happens.
    dm->pVoteUpdate("ABC", "ohne Käse", "doppelt", pizza, id, 1);
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 4, "mit Käse")});
    EXPECT_EQ(counter("ABC", pizza), 4);
}

// Fault: deleting a vote lowered the counter by one and changing its portions left it, so the
// counter drifted from the votes. It follows the votes kept now, by the portions the vote holds
// in the database, which another workstation of the user may have changed since this one read
// its list; the statistics and the dishes' frequency show it.
TEST_F(VotingTest, TheCounterFollowsThePortionsOfTheVotesKept)
{
    using Act = std::function<void(TDataModuleMain &, TDataModuleMain &, int)>;
    const Act deleteIt = [](TDataModuleMain &a, TDataModuleMain &, int) { a.pVotedelete(); };
    const auto changeTo = [this](int anzahl, const QString &remarks = QString()) {
        return [=, this](TDataModuleMain &a, TDataModuleMain &, int id) {
            a.pVoteUpdate("ABC", "", remarks, pizza, id, anzahl);
        };
    };
    const auto elsewhereTo5 = [this](const Act &then) {
        return [=, this](TDataModuleMain &a, TDataModuleMain &b, int id) {
            b.ClientDataSetVote.refresh();
            b.pVoteUpdate("ABC", "", "", pizza, id, 5);
            then(a, b, id);
        };
    };
    const struct
    {
        const char *steps; // after a vote of 3
        Act act;
        qint64 counter;
    } cases[] = {
        {"delete it", deleteIt, 0},
        {"change to 5", changeTo(5), 5},
        {"change to 1", changeTo(1), 1},
        {"change the remarks only", changeTo(3, "scharf"), 3},
        {"changed to 5 elsewhere, delete it", elsewhereTo5(deleteIt), 0},
        {"changed to 5 elsewhere, change to 4", elsewhereTo5(changeTo(4)), 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        otherWorkstation().exec("DELETE FROM vote");
        otherWorkstation().exec("DELETE FROM favoriten");
        auto a = openedDataModule("ABC");
        auto b = openedDataModule("ABC");
        a->pVoten("ABC", "", pizza, 3);
        c.act(*a, *b, a->fiVoteID());
        EXPECT_EQ(counter("ABC", pizza), c.counter);
        ASSERT_TRUE(a->ClientDataSetStatistik.locate("Gericht_ID", {db::Value(qint64(pizza))}));
        EXPECT_EQ(a->ClientDataSetStatistik.fieldByName(u"Anzahl").toInteger(), c.counter);
        a->ClientDataSetAnbieter.setRecNo(2);
        ASSERT_TRUE(a->ClientDataSetGerichte.locate("ID", {db::Value(qint64(pizza))}));
        EXPECT_EQ(a->ClientDataSetGerichte.fieldByName(u"haeufigkeit").toInteger(), c.counter);
    }
}

TEST_F(VotingTest, DeletingTakesBackTheVotersPortionsEvenBelowZero)
{
    addFavourite("XYZ", pizza, 0, 0);
    const int id = addVote("XYZ", pizza, 4, "");
    addVote("ABC", pasta, 1, "");
    addFavourite("ABC", pasta, 7, 0);
    auto dm = openedDataModule("ABC");
    gotoVote(*dm, id);
    dm->pVotedelete();
    EXPECT_EQ(votes(), QStringList{vote("ABC", pasta, 1, "")});
    EXPECT_EQ(counter("XYZ", pizza), -4);
    EXPECT_EQ(counter("ABC", pasta), 7);
}

TEST_F(VotingTest, DeletingOnAnEmptyListDoesNothing)
{
    auto dm = openedDataModule("ABC");
    view.calls.clear();
    dm->pVotedelete();
    EXPECT_TRUE(view.calls.isEmpty());
}

// Fault: the vote was deleted by its ID alone, and the counter lowered whether or not a row
// went.
TEST_F(VotingTest, DeletingAVoteGoneMeanwhileLeavesTheCounter)
{
    addFavourite("XYZ", pizza, 4, 0);
    const int id = addVote("XYZ", pizza, 4, "");
    auto a = openedDataModule("ABC");
    auto b = openedDataModule("XYZ");
    gotoVote(*a, id);
    gotoVote(*b, id);
    b->pVotedelete();
    ASSERT_EQ(counter("XYZ", pizza), 0);

    a->pVotedelete();
    EXPECT_EQ(counter("XYZ", pizza), 0);

    // The old statements lower it a second time.
    db::Params params;
    params.add("Vote_ID").setInteger(id);
    EXPECT_EQ(otherWorkstation().exec("DELETE FROM vote WHERE ID = :Vote_ID", params), 0u);
    otherWorkstation().exec("UPDATE favoriten SET Zaehler = Zaehler -1 WHERE Nutzer_Kuerzel = "
                            "'XYZ'");
    EXPECT_EQ(counter("XYZ", pizza), -1);
}

TEST_F(VotingTest, DeletingAnIdNowNamingAnotherVoteLeavesThatVote)
{
    const int id = addVote("XYZ", pizza, 1, "");
    addFavourite("QQQ", pasta, 5, 0);
    auto a = openedDataModule("ABC");
    gotoVote(*a, id);
    // As after a TRUNCATE: the ID now belongs to someone else's vote.
    execAdmin(QStringLiteral("UPDATE vote SET Nutzer_Kuerzel = 'QQQ', Gerichte_ID = %1 WHERE "
                             "ID = %2")
                  .arg(pasta)
                  .arg(id));
    a->pVotedelete();
    EXPECT_EQ(votes(), QStringList{vote("QQQ", pasta, 1, "")});
    EXPECT_EQ(counter("QQQ", pasta), 5);
    EXPECT_EQ(a->ClientDataSetVote.fieldByName(u"Kuerzel").text(), "QQQ");
}

// Fault: two workstations voting with the same short name at once could both find no counter
// row and both insert one.
TEST_F(VotingTest, OldWayConcurrentFirstVotesMakeTwoCounterRows)
{
    addUser("ABC");
    TKolmSQLConnection a;
    a.setParams(otherWorkstation().params());
    db::Params params;
    params.add("Gerichte_ID").setInteger(pizza);
    const QString select = "SELECT ID FROM favoriten WHERE Gerichte_ID = :Gerichte_ID AND "
                           "Nutzer_Kuerzel = 'ABC'";
    const QString insert = "INSERT INTO favoriten (Nutzer_Kuerzel,Gerichte_ID,Zaehler) VALUES "
                           "('ABC', :Gerichte_ID, 1)";
    EXPECT_TRUE(a.select(select, params).rows.empty());
    EXPECT_TRUE(otherWorkstation().select(select, params).rows.empty());
    a.exec(insert, params);
    otherWorkstation().exec(insert, params);
    EXPECT_EQ(counterRows("ABC", pizza), 2);
}

TEST_F(VotingTest, ConcurrentFirstVotesOfOneUserShareOneCounterRow)
{
    addUser("ABC");
    auto dm = openedDataModule("ABC");
    // The other workstation places its vote the same way, and waits between looking up the
    // counter row and making it.
    std::promise<void> looked;
    TKolmSQLConnection &b = otherWorkstation();
    std::thread other([&] {
        b.S_StartTransaction();
        db::Params params;
        params.add("Gerichte_ID").setInteger(pizza);
        b.select("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE");
        const bool none = b.select("SELECT ID FROM favoriten WHERE Gerichte_ID = :Gerichte_ID "
                                   "AND Nutzer_Kuerzel = 'ABC'",
                                   params)
                              .rows.empty();
        looked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (none)
            b.exec("INSERT INTO favoriten (Nutzer_Kuerzel,Gerichte_ID,Zaehler) VALUES ('ABC', "
                   ":Gerichte_ID, 2)",
                   params);
        b.S_Commit();
    });
    looked.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    dm->pVoten("ABC", "", pizza, 3);
    const qint64 ms = waited.elapsed();
    other.join();
    EXPECT_GE(ms, 200);
    EXPECT_EQ(counterRows("ABC", pizza), 1);
    EXPECT_EQ(counter("ABC", pizza), 5);
}

// The counter row goes between the vote's look at it and its raise, as "Löschen" of the same
// short name on another server of a cluster, which the user's lock here does not hold back,
// does: the other workstation's deletion holds the row until the vote waits for it. The vote's
// portions then start a new counter; the old way raised nothing and lost them.
TEST_F(VotingTest, AVoteWhoseCounterRowGoesMeanwhileStartsANewCounter)
{
    addFavourite("ABC", pizza, 4, 1);
    auto dm = openedDataModule("ABC");
    TKolmSQLConnection &b = otherWorkstation();
    b.S_StartTransaction();
    b.exec("DELETE FROM favoriten WHERE Nutzer_Kuerzel = 'ABC'");
    std::jthread other([&] {
        TLockWaits::awaitWaiter(b);
        b.S_Commit();
    });
    dm->pVoten("ABC", "", pizza, 3);
    other.join();
    EXPECT_EQ(counter("ABC", pizza), 3);
    EXPECT_EQ(counterRows("ABC", pizza), 1);
}

// "Löschen" and deleting a vote change the user's counter: they wait while another workstation
// of the user holds the user's lock, as a vote does, so that none of them acts on a counter row
// the other is just changing.
TEST_F(VotingTest, LoeschenAndDeletingAVoteWaitForTheUsersLock)
{
    const std::function<void(TDataModuleMain &)> writes[] = {
        [](TDataModuleMain &dm) { dm.StatistikLschenClick(); },
        [](TDataModuleMain &dm) { dm.pVotedelete(); }};
    for (const auto &write : writes) {
        otherWorkstation().exec("DELETE FROM vote");
        otherWorkstation().exec("DELETE FROM favoriten");
        addFavourite("ABC", pizza, 4, 0);
        addVote("ABC", pizza, 1, "");
        auto dm = openedDataModule("ABC");
        TKolmSQLConnection &b = otherWorkstation();
        b.S_StartTransaction();
        b.exec("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE");
        bool waited = false;
        std::jthread other([&] {
            waited = TLockWaits::awaitWaiter(b);
            b.S_Commit();
        });
        write(*dm);
        other.join();
        EXPECT_TRUE(waited);
    }
}

// Fault: the column allows a NULL counter, and NULL plus the portions is NULL: the raise
// changed no row, so the vote made a second row for the user and dish, and deleting the vote
// then lowered the NULL row, which stayed NULL. Every counter statement reads NULL as 0 and
// keeps to the one row.
TEST_F(VotingTest, ANullCounterCountsAsZeroOnItsOneRow)
{
    const struct
    {
        const char *steps;
        std::function<void(TDataModuleMain &)> act;
        qint64 counter;
    } cases[] = {
        {"read", [](TDataModuleMain &) {}, 0},
        {"vote", [&](TDataModuleMain &dm) { dm.pVoten("ABC", "", pizza, 3); }, 3},
        {"vote, then delete it",
         [&](TDataModuleMain &dm) {
             dm.pVoten("ABC", "", pizza, 3);
             dm.pVotedelete();
         },
         0},
        {"delete an older vote",
         [&](TDataModuleMain &dm) {
             const int older = addVote("ABC", pizza, 2, "");
             dm.ClientDataSetVote.refresh();
             gotoVote(dm, older);
             dm.pVotedelete();
         },
         -2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        otherWorkstation().exec("DELETE FROM vote");
        otherWorkstation().exec("DELETE FROM favoriten");
        addUser("ABC");
        db::Params params;
        params.add("Gericht").setInteger(pizza);
        otherWorkstation().exec("INSERT INTO favoriten (Nutzer_Kuerzel, Gerichte_ID, Zaehler) "
                                "VALUES ('ABC', :Gericht, NULL)",
                                params);
        const qint64 row = value("SELECT LAST_INSERT_ID()").toInteger();
        auto dm = openedDataModule("ABC");
        c.act(*dm);

        EXPECT_EQ(value("SELECT COUNT(*) FROM favoriten").toInteger(), 1);
        EXPECT_EQ(
            value("SELECT IFNULL(Zaehler, 0) FROM favoriten WHERE ID = " + QString::number(row))
                .toInteger(),
            c.counter);
        dm->ClientDataSetStatistik.refresh();
        ASSERT_TRUE(dm->ClientDataSetStatistik.locate("Gericht_ID", {db::Value(qint64(pizza))}));
        EXPECT_EQ(dm->ClientDataSetStatistik.fieldByName(u"Anzahl").text(),
                  QString::number(c.counter));
        dm->ClientDataSetAnbieter.setRecNo(2);
        ASSERT_TRUE(dm->ClientDataSetGerichte.locate("ID", {db::Value(qint64(pizza))}));
        EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"haeufigkeit").toInteger(), c.counter);
    }
}

TEST_F(VotingTest, VoteForADishDeletedMeanwhileIsReportedAndChangesNothing)
{
    addFavourite("ABC", pasta, 1, 0);
    auto dm = openedDataModule("ABC");
    db::Params params;
    params.add("ID").setInteger(pizza);
    otherWorkstation().exec("DELETE FROM gerichte WHERE ID = :ID", params);
    MessageBoxRecorder boxes;
    view.calls.clear();
    dm->pVoten("ABC", "", pizza, 2);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Das Gericht wurde inzwischen gelöscht.\nIhr "
                                                "Vote wurde nicht gespeichert."));
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_TRUE(votes().isEmpty());
    EXPECT_EQ(counterRows("ABC", pizza), 0);
    EXPECT_EQ(counter("ABC", pasta), 1);
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
    EXPECT_TRUE(dm->ClientDataSetFav.isActive());
    EXPECT_EQ(view.calls, QStringList{"pGridFill"});
    EXPECT_TRUE(reportedErrors.isEmpty());
}

// Only a dish deleted meanwhile is reported as such. A vote or a star that the database refuses
// for another missing row (here the user's own, gone from the database) goes on to the error
// report, saying in German what is missing; the list stays open.
TEST_F(VotingTest, AWriteRefusedForAMissingUserGoesToTheErrorReportInGerman)
{
    const std::function<void(TDataModuleMain &)> writes[] = {
        [this](TDataModuleMain &dm) { dm.pVoten("ABC", "", pizza, 2); },
        [](TDataModuleMain &dm) { dm.pFavoritsetzen(false, false); }};
    auto dm = openedDataModule("ABC");
    ASSERT_TRUE(dm->ClientDataSetAnbieter.locate("NAME", {QStringLiteral("Pizzeria")}));
    ASSERT_TRUE(dm->ClientDataSetGerichte.locate("ID", {db::Value(qint64(pizza))}));
    otherWorkstation().exec("DELETE FROM nutzer WHERE Kuerzel = 'ABC'");
    MessageBoxRecorder boxes;
    for (const auto &write : writes) {
        try {
            write(*dm);
            ADD_FAILURE() << "nothing went to the error report";
        } catch (const db::DatabaseError &error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Ihr Kürzel ist in dieser Datenbank nicht (mehr) angelegt.")))
                << error.message().toStdString();
        }
    }
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(votes().isEmpty());
    EXPECT_EQ(counterRows("ABC", pizza), 0);
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
}

// Fault: each write closed the order list (or the favourites) before its statement and opened
// it again only when the statement went through, so a refused write left the list empty and
// every later refresh failed on the closed list.
TEST_F(VotingTest, AWriteTheServerRefusesLeavesTheListsShowingWhatTheyShowed)
{
    const struct
    {
        const char *name;
        const char *refused; // the statement the trigger refuses
        int daysAgo;         // of the votes listed
        std::function<void(TDataModuleMain &)> write;
    } cases[] = {
        {"delete", "BEFORE DELETE ON vote", 0, [](TDataModuleMain &dm) { dm.pVotedelete(); }},
        {"empty", "BEFORE DELETE ON vote", 0, [](TDataModuleMain &dm) { dm.pListeleeren(); }},
        {"empty yesterday's", "BEFORE DELETE ON vote", 1,
         [](TDataModuleMain &dm) { dm.pAlteVotesLoeschen(); }},
        {"mark as printed", "BEFORE UPDATE ON vote", 0,
         [](TDataModuleMain &dm) {
             dm.pDruckUpdate(TDataModuleMain::fGedruckteVotes(dm.ClientDataSetVote));
         }},
        {"change", "BEFORE UPDATE ON vote", 0,
         [this](TDataModuleMain &dm) {
             dm.pVoteUpdate("ABC", "alt", "neu", pizza, dm.fiVoteID(), 3);
         }},
        {"vote", "BEFORE INSERT ON vote", 0,
         [this](TDataModuleMain &dm) { dm.pVoten("ABC", "", pasta, 1); }},
        {"star", "BEFORE UPDATE ON favoriten", 0,
         [](TDataModuleMain &dm) { dm.pFavoritsetzen(false, false); }},
    };
    addFavourite("ABC", pizza, 3, 0);
    auto dm = openedDataModule("ABC");
    ASSERT_TRUE(dm->ClientDataSetAnbieter.locate("NAME", {QStringLiteral("Pizzeria")}));
    ASSERT_TRUE(dm->ClientDataSetGerichte.locate("ID", {db::Value(qint64(pizza))}));
    ASSERT_EQ(dm->ClientDataSetFav.recordCount(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        otherWorkstation().exec("DELETE FROM vote");
        addVote("ABC", pizza, 2, "alt", c.daysAgo);
        addVote("XYZ", pizza, 1, "", c.daysAgo);
        dm->pVoteNeuLaden();
        execAdmin(QStringLiteral("CREATE TRIGGER refuse %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                 "SET MESSAGE_TEXT = 'refused'")
                      .arg(QString::fromLatin1(c.refused)));
        EXPECT_THROW(c.write(*dm), db::DatabaseError);
        execAdmin(QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_EQ(votes().size(), 2);
        EXPECT_TRUE(dm->ClientDataSetVote.isActive());
        EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 2);
        EXPECT_TRUE(dm->ClientDataSetFav.isActive());
        EXPECT_EQ(dm->ClientDataSetFav.recordCount(), 1);
    }
}

// After a refused write the lists are read again; when that fails too, it is only logged. Fault:
// with a log that could not be written, the log's error left the vote instead, and the person
// never heard that nothing was stored.
TEST_F(VotingTest, ARefusedVoteWhoseListsCannotBeReadAgainIsToldAsTheRefusal)
{
    startTheErrorReportsRun();
    auto dm = openedDataModule("ABC");
    logInTheRealLog(*dm);
    dm->pVoten("ABC", "scharf", pizza, 1);
    const int id = dm->fiVoteID();
    dm->ClientDataSetVote.beforeRefresh = [](db::ClientDataSet &) {
        throw db::DatabaseError(1205, "Lock wait timeout exceeded; try restarting transaction");
    };
    const QString refusal = QStringLiteral("Die Anmerkungen enthalten Zeichen, die die Datenbank "
                                           "nicht speichern kann.\nIhr Vote wurde nicht "
                                           "gespeichert.");
    const QString logsFailure = QStringLiteral("Das Fehlerprotokoll kann im Ordner \"") +
                                logFolder() + QStringLiteral("\" nicht geschrieben werden.");
    const struct
    {
        const char *name;
        bool logWritable;
        std::function<void()> write;
        QStringList told; // the boxes, from their beginning
    } cases[] = {
        {"vote, the log written",
         true,
         [&] { dm->pVoten("ABC", QStringLiteral("extra 🌶️"), pasta, 1); },
         {refusal}},
        {"vote",
         false,
         [&] { dm->pVoten("ABC", QStringLiteral("extra 🌶️"), pasta, 1); },
         {logsFailure, refusal}},
        {"change",
         false,
         [&] { dm->pVoteUpdate("ABC", "scharf", QStringLiteral("extra 🌶️"), pizza, id, 2); },
         {refusal}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLogWritable(c.logWritable);
        loggedErrors.clear();
        MessageBoxRecorder boxes;
        EXPECT_NO_THROW(c.write());
        ASSERT_EQ(boxes.count(), c.told.size());
        for (int box = 0; box < boxes.count(); ++box)
            EXPECT_TRUE(boxes.shown()[box].text.startsWith(c.told[box]))
                << boxes.shown()[box].text.toStdString();
        EXPECT_EQ(loggedErrors.size(), 1);
        EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 1, "scharf")});
    }
}

TEST_F(VotingTest, RemarksAreStoredAndShownExactly)
{
    auto dm = openedDataModule("ABC");
    const QString hundred = QString(94, QChar('x')) + QStringLiteral("'\"\\%_;");
    ASSERT_EQ(hundred.size(), 100);
    for (const QString &remarks : {hundred, QStringLiteral("ohne 'Zwiebeln' \"bitte\" \\n"),
                                   QStringLiteral("Żurek, Ω, Ж, ő, 中文")}) {
        SCOPED_TRACE(remarks.toStdString());
        dm->pListeleeren();
        dm->pVoten("ABC", remarks, pizza, 1);
        EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 1, remarks)});
        EXPECT_EQ(dm->ClientDataSetVote.fieldByName(u"Optionen").text(), remarks);
    }
}

// The list's tables hold three-byte UTF-8, so characters beyond (emoji) cannot be stored.
TEST_F(VotingTest, RemarksTheDatabaseCannotHoldAreRefusedWithAMessage)
{
    auto dm = openedDataModule("ABC");
    dm->pVoten("ABC", "scharf", pizza, 1);
    const int id = dm->fiVoteID();
    MessageBoxRecorder boxes;
    dm->pVoten("ABC", QStringLiteral("extra 🌶️"), pasta, 1);
    dm->pVoteUpdate("ABC", "scharf", QStringLiteral("extra 🌶️"), pizza, id, 2);
    ASSERT_EQ(boxes.count(), 2);
    for (const forms::MessageRequest &box : boxes.shown())
        EXPECT_EQ(box.text, QStringLiteral("Die Anmerkungen enthalten Zeichen, die die Datenbank "
                                           "nicht speichern kann.\nIhr Vote wurde nicht "
                                           "gespeichert."));
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 1, "scharf")});
    EXPECT_EQ(counterRows("ABC", pasta), 0);
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
}
