#include "app/core/TransactionRunner.h"
#include "tests/app/HeldRow.h"
#include "tests/app/LockWaits.h"
#include "tests/app/VotingFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/OverrideCursor.h"

#include "platform/db/DatabaseError.h"

#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class TransactionRunnerTest : public VotingFixture
{
protected:
    qint64 deadlocksSoFar()
    {
        return otherWorkstation()
            .select(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_deadlocks'"))
            .rows.at(0)
            .at(1)
            .toInteger();
    }
    // Runs write while the other workstation holds a row in a transaction that it commits once
    // write waits for it a second time, after the server gave the first wait up (the program's
    // sessions wait a few seconds).
    void whileARowIsHeld(const QString &hold, const std::function<void()> &write)
    {
        TKolmSQLConnection &b = otherWorkstation();
        b.S_StartTransaction();
        b.exec(hold);
        std::jthread holder([&] {
            // The server's list of transactions may still be the one read a moment ago, in the
            // test's previous case; it is read anew once not asked for a tenth of a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            TLockWaits::awaitWaitingTransaction(b, TLockWaits::awaitWaitingTransaction(b));
            b.S_Commit();
        });
        EXPECT_NO_THROW(write());
    }
    // Runs write while the other workstation, in a transaction made heavier than write's, holds
    // the rows of holdFirst and, once write waits for them, asks for the rows of askSecond,
    // which write holds: a real deadlock, in which the server gives the lighter write up.
    // Whether the other workstation's ask was refused.
    bool otherWasRefusedInADeadlock(const QString &holdFirst, const QString &askSecond,
                                    const db::Params &params, const std::function<void()> &write)
    {
        std::promise<void> holdsFirst;
        bool refused = false;
        TKolmSQLConnection &b = otherWorkstation();
        std::jthread other([&] {
            b.S_StartTransaction();
            db::Params vote;
            vote.add(QStringLiteral("Gericht")).setInteger(pasta);
            for (int n = 0; n < 20; ++n)
                b.exec(QStringLiteral("INSERT INTO vote (Anzahl, Nutzer_Kuerzel, Gerichte_ID, "
                                      "Datum) VALUES (1, 'XYZ', :Gericht, CURDATE())"),
                       vote);
            b.select(holdFirst, params);
            holdsFirst.set_value();
            if (TLockWaits::awaitWaiter(b)) {
                try {
                    b.select(askSecond, params);
                } catch (const db::DatabaseError &) {
                    refused = true;
                }
            }
            b.S_RollBack();
        });
        holdsFirst.get_future().wait();
        write();
        other.join();
        return refused;
    }
};

struct ErrorCase
{
    int code;
    int expectedAttempts;
    bool givenUpAsHeld; // the error says in German that the row is held elsewhere
};

class TransactionRunnerErrorTest : public VotingFixture,
                                   public ::testing::WithParamInterface<ErrorCase>
{};

} // namespace

// A deadlock and a lock wait timeout end the transaction for a conflict with another one; a held
// row is tried once more only, as each try waits seconds for it. Every other error, a lost
// connection too, goes on at once and as it was.
TEST_P(TransactionRunnerErrorTest, RetriesOnlyConflictsAndOnlyABoundedNumberOfTimes)
{
    auto dm = connectedDataModule();
    const TTransactionRunner runner(dm->SQLConnectionZMB,
                                    TTransactionRunner::TBrackets::RetriedOnLostConnection);
    int attempts = 0;
    try {
        runner.pRun([&] {
            ++attempts;
            dm->SQLConnectionZMB.exec(
                QStringLiteral("INSERT INTO nutzer (Kuerzel) VALUES ('QQQ')"));
            db::raiseDatabaseError(GetParam().code, QStringLiteral("Fehler"));
        });
        ADD_FAILURE() << "no error went on";
    } catch (const db::DatabaseError &error) {
        EXPECT_EQ(error.code(), GetParam().code);
        EXPECT_EQ(error.message(), GetParam().givenUpAsHeld
                                       ? QStringLiteral("Der Datensatz ist gerade von einem "
                                                        "anderen Benutzer gesperrt.\nDie "
                                                        "Änderungen wurden nicht gespeichert.\n"
                                                        "Fehler")
                                       : QStringLiteral("Fehler"));
    }
    EXPECT_EQ(attempts, GetParam().expectedAttempts);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM nutzer")).toInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, TransactionRunnerErrorTest,
                         ::testing::Values(ErrorCase{1213, 8, true}, ErrorCase{1205, 2, true},
                                           ErrorCase{1452, 1, false}, ErrorCase{2013, 1, false},
                                           ErrorCase{0, 1, false}));

TEST_F(TransactionRunnerTest, WorkThatDeclinesIsRolledBackAndNotRepeated)
{
    auto dm = connectedDataModule();
    addUser(QStringLiteral("ABC"));
    int attempts = 0;
    const bool committed =
        TTransactionRunner(dm->SQLConnectionZMB, TTransactionRunner::TBrackets::Plain).fbRun([&] {
            ++attempts;
            dm->SQLConnectionZMB.exec(QStringLiteral("DELETE FROM nutzer"));
            return false;
        });
    EXPECT_FALSE(committed);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM nutzer")).toInteger(), 1);
}

// The other workstation holds the counter row and then asks for the voter's row, which the
// vote holds: a real deadlock. The server gives up the lighter transaction, the vote's; the
// program places it again, so the vote and its portions count exactly once.
TEST_F(TransactionRunnerTest, VoteGivenUpInADeadlockIsPlacedAgainAndCountedOnce)
{
    addUser(QStringLiteral("XYZ"));
    addFavourite(QStringLiteral("ABC"), pizza, 4, 0);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    const qint64 deadlocksBefore = deadlocksSoFar();
    MessageBoxRecorder boxes;
    const bool otherRefused = otherWasRefusedInADeadlock(
        QStringLiteral("SELECT ID FROM favoriten WHERE Nutzer_Kuerzel = 'ABC' FOR UPDATE"),
        QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"), {},
        [&] { dm->pVoten(QStringLiteral("ABC"), QString(), pizza, 3); });
    EXPECT_FALSE(otherRefused);
    EXPECT_GE(deadlocksSoFar(), deadlocksBefore + 1);
    EXPECT_EQ(votes(), QStringList{vote(QStringLiteral("ABC"), pizza, 3, QString())});
    EXPECT_EQ(counter(QStringLiteral("ABC"), pizza), 7);
    EXPECT_EQ(counterRows(QStringLiteral("ABC"), pizza), 1);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(reportedErrors.isEmpty());
}

// The other workstation holds the second of two changed dishes and then asks for the first,
// which the saving holds: a real deadlock. The server gives up the saving, the lighter
// transaction; the dataset kept its change log, so the saving is applied again and stores both.
TEST_F(TransactionRunnerTest, DishSavingGivenUpInADeadlockIsAppliedAgain)
{
    addUser(QStringLiteral("XYZ"));
    auto dm = openedDataModule(QStringLiteral("ABC"));
    ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                 {db::Value(QStringLiteral("Pizzeria"))}));
    db::ClientDataSet &gerichte = dm->ClientDataSetGerichte;
    const std::pair<int, QString> changes[] = {{pizza, QStringLiteral("Marinara")},
                                               {pasta, QStringLiteral("Rigatoni")}};
    for (const auto &[id, name] : changes) {
        ASSERT_TRUE(gerichte.locate(QStringLiteral("ID"), {db::Value(qint64(id))}));
        gerichte.edit();
        gerichte.fieldByName(u"GERICHTNAME").setText(name);
        gerichte.post();
    }
    const qint64 deadlocksBefore = deadlocksSoFar();
    db::Params dishes;
    dishes.add(QStringLiteral("Zweites")).setInteger(pasta);
    dishes.add(QStringLiteral("Erstes")).setInteger(pizza);
    MessageBoxRecorder boxes;
    bool saved = false;
    const bool otherRefused = otherWasRefusedInADeadlock(
        QStringLiteral("SELECT ID FROM gerichte WHERE ID = :Zweites FOR UPDATE"),
        QStringLiteral("SELECT ID FROM gerichte WHERE ID = :Erstes FOR UPDATE"), dishes, [&] {
            try {
                saved = dm->fbGerichtSpeichern();
            } catch (const db::DatabaseError &error) {
                ADD_FAILURE() << "the saving raised " << error.code();
            }
        });
    EXPECT_TRUE(saved);
    EXPECT_FALSE(otherRefused);
    EXPECT_GE(deadlocksSoFar(), deadlocksBefore + 1);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(Gerichtname ORDER BY ID) FROM gerichte"))
                  .toText()
                  .toStdString(),
              "Marinara,Rigatoni");
    EXPECT_EQ(gerichte.changeCount(), 0);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(reportedErrors.isEmpty());
}

// The closing write of the window size and the new user's row are given up by the server while
// another workstation holds the row, and run again like every other write.
TEST_F(TransactionRunnerTest, TheClosingWriteIsRunAgainAfterALockWaitTimeout)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    whileARowIsHeld(QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"),
                    [&] {
                        dm->pAnwendungschliessen({800, 1300, 9, true});
                    });
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS(' ', Fenster_Hoehe, Fenster_Breite, "
                                   "Intervall, Aktualisierung) FROM nutzer"))
                  .toText(),
              QStringLiteral("800 1300 9 1"));
}

TEST_F(TransactionRunnerTest, TheNewUsersRowIsMadeAgainAfterALockWaitTimeout)
{
    auto dm = connectedDataModule();
    whileARowIsHeld(QStringLiteral("INSERT INTO nutzer (Kuerzel) VALUES ('ABC')"),
                    [&] { dm->pLogin(QStringLiteral("ABC")); });
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM nutzer")).toInteger(), 1);
    EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Kuerzel").text(), QStringLiteral("ABC"));
}

// A provider or dish saving waits for a row that another workstation holds; given up for the
// lock wait, it is applied again and lands once the row is free, without a report.
TEST_F(TransactionRunnerTest, SavingsGivenUpForALockWaitAreAppliedAgain)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                 {db::Value(QStringLiteral("Pizzeria"))}));
    const qint64 anbieter = dm->iAnbieter_ID;
    struct Case
    {
        const char *name;
        db::ClientDataSet &dataSet;
        const char16_t *field;
        QString typed;
        QString hold;
        std::function<bool()> save;
        QString stored;
    };
    const Case cases[] = {
        {"dish", dm->ClientDataSetGerichte, u"GERICHTNAME", QStringLiteral("Marinara"),
         QStringLiteral("SELECT ID FROM gerichte WHERE ID = %1 FOR UPDATE").arg(pizza),
         [&] { return dm->fbGerichtSpeichern(); },
         QStringLiteral("SELECT Gerichtname FROM gerichte WHERE ID = %1").arg(pizza)},
        {"provider", dm->ClientDataSetAnbieter, u"NAME", QStringLiteral("Pizzeria Roma"),
         QStringLiteral("SELECT ID FROM anbieter WHERE ID = %1 FOR UPDATE").arg(anbieter),
         [&] { return dm->fbAnbieterSpeichern(QStringLiteral("Pizzeria Roma")); },
         QStringLiteral("SELECT Name FROM anbieter WHERE ID = %1").arg(anbieter)},
    };
    MessageBoxRecorder boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.dataSet.edit();
        c.dataSet.fieldByName(c.field).setText(c.typed);
        bool saved = false;
        whileARowIsHeld(c.hold, [&] { saved = c.save(); });
        EXPECT_TRUE(saved);
        EXPECT_EQ(value(c.stored).toText(), c.typed);
        EXPECT_EQ(c.dataSet.changeCount(), 0);
    }
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(reportedErrors.isEmpty());
}

// Each attempt of the work, as it meets a row another workstation holds and waits for it, runs
// under the hourglass; once the runner has given up, the pointer is as it was.
TEST_F(TransactionRunnerTest, TheHourglassShowsWhileTheWorkWaitsForARowHeldElsewhere)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    THeldRow held(otherWorkstation(),
                  QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"));
    std::vector<std::optional<Qt::CursorShape>> atTheRow;
    const THeldRow::TWrite written = held.write([&] {
        TTransactionRunner::pRunAlone(dm->SQLConnectionZMB, [&] {
            atTheRow.push_back(overrideCursorShape());
            dm->SQLConnectionZMB.exec(
                QStringLiteral("UPDATE nutzer SET Intervall = 9 WHERE Kuerzel = 'ABC'"));
        });
    });
    EXPECT_TRUE(written.waited);
    EXPECT_TRUE(written.error.has_value());
    EXPECT_EQ(atTheRow, std::vector<std::optional<Qt::CursorShape>>(
                            TTransactionRunner::maxLockWaits, Qt::WaitCursor));
    EXPECT_EQ(overrideCursorShape(), std::nullopt);
}

// Another workstation holds the row in a transaction it keeps open, as a person's database tool
// may for minutes: every writer gives up within seconds, stores nothing, and its error, which
// the error report shows, says so in German. A session opened anew after a lost one waits just
// as briefly.
TEST_F(TransactionRunnerTest, EveryWriterMeetingARowHeldElsewhereGivesUpWithinSeconds)
{
    const int vote = addVote(QStringLiteral("XYZ"), pasta, 1, QStringLiteral("ohne Oliven"));
    auto dm = openedDataModule(QStringLiteral("ABC"));
    const auto choosePasta = [&] {
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                     {db::Value(QStringLiteral("Pizzeria"))}));
        ASSERT_TRUE(
            dm->ClientDataSetGerichte.locate(QStringLiteral("ID"), {db::Value(qint64(pasta))}));
    };
    const QString nutzer =
        QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE");
    const auto loseTheSession = [&] {
        otherWorkstation().exec(
            QStringLiteral("KILL CONNECTION %1").arg(dm->SQLConnectionZMB.sessionId()));
    };
    struct Case
    {
        const char *name;
        std::function<void()> before;
        QString hold;
        std::function<void()> write;
        bool toldInGerman; // how a deletion reports its cascade given up is its own concern
    };
    const Case cases[] = {
        {"vote", {}, nutzer, [&] { dm->pVoten(QStringLiteral("ABC"), QString(), pizza, 2); }, true},
        {"favourite", choosePasta, nutzer, [&] { dm->pFavoritsetzen(true, true); }, true},
        {"closing write",
         {},
         nutzer,
         [&] {
             dm->pAnwendungschliessen({800, 1300, 9, true});
         },
         true},
        {"printed list after a lost session", loseTheSession,
         QStringLiteral("SELECT ID FROM vote WHERE ID = %1 FOR UPDATE").arg(vote),
         [&] {
             dm->pDruckUpdate({{vote, pasta, 1, db::Value(QStringLiteral("ohne Oliven"))}});
         },
         true},
        {"dish deletion", choosePasta,
         QStringLiteral("SELECT ID FROM gerichte WHERE ID = %1 FOR UPDATE").arg(pasta),
         [&] { dm->pGerichtdelete(); }, false},
    };
    const QString stored = QStringLiteral(
        "SELECT CONCAT_WS(' ', (SELECT COUNT(*) FROM vote), (SELECT SUM(Gedruckt) FROM vote), "
        "(SELECT COUNT(*) FROM favoriten), (SELECT COUNT(*) FROM gerichte), (SELECT "
        "IFNULL(MAX(Fenster_Hoehe), 0) FROM nutzer))");
    const QString before = value(stored).toText();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            c.before();
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        boxes.answer(forms::mrYes); // a dish deletion asks for the dish, then for its vote
        THeldRow held(otherWorkstation(), c.hold);
        const THeldRow::TWrite written = held.write(c.write);
        EXPECT_TRUE(written.waited);
        EXPECT_LT(written.took, std::chrono::seconds(10));
        if (c.toldInGerman) {
            EXPECT_TRUE(written.error && written.error->startsWith(QStringLiteral(
                                             "Der Datensatz ist gerade von einem anderen "
                                             "Benutzer gesperrt.\nDie Änderungen wurden nicht "
                                             "gespeichert.\n")))
                << written.error.value_or(QStringLiteral("no error")).toStdString();
        }
        EXPECT_EQ(value(stored).toText().toStdString(), before.toStdString());
    }
}
