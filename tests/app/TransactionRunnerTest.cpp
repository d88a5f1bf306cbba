#include "app/core/TransactionRunner.h"
#include "tests/app/VotingFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include "platform/db/DatabaseError.h"

#include <functional>
#include <future>
#include <thread>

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
    // Runs write while the other workstation holds the user's row in a transaction that it
    // commits once write waits for it a second time, after the server gave the first wait up
    // (it lets the data module's session wait one second).
    void whileTheUsersRowIsHeld(TDataModuleMain &dm, const QString &hold,
                                const std::function<void()> &write)
    {
        dm.SQLConnectionZMB.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        TKolmSQLConnection &b = otherWorkstation();
        b.S_StartTransaction();
        b.exec(hold);
        const unsigned long session = dm.SQLConnectionZMB.sessionId();
        std::jthread holder([&] {
            waitingTransaction(b, session, waitingTransaction(b, session));
            b.S_Commit();
        });
        EXPECT_NO_THROW(write());
    }
    // Runs write while the other workstation, in a transaction made heavier than write's, holds
    // the rows of holdFirst and, once write waits for them, asks for the rows of askSecond,
    // which write holds: a real deadlock, in which the server gives the lighter write up.
    // Whether the other workstation's ask was refused.
    bool otherWasRefusedInADeadlock(TDataModuleMain &dm, const QString &holdFirst,
                                    const QString &askSecond, const db::Params &params,
                                    const std::function<void()> &write)
    {
        const unsigned long session = dm.SQLConnectionZMB.sessionId();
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
            if (waitsForALock(b, session)) {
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
};

class TransactionRunnerErrorTest : public VotingFixture,
                                   public ::testing::WithParamInterface<ErrorCase>
{};

} // namespace

// A deadlock and a lock wait timeout end the transaction for a conflict with another one; every
// other error, a lost connection too, goes on at once.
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
    }
    EXPECT_EQ(attempts, GetParam().expectedAttempts);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM nutzer")).toInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, TransactionRunnerErrorTest,
                         ::testing::Values(ErrorCase{1213, TTransactionRunner::maxAttempts},
                                           ErrorCase{1205, TTransactionRunner::maxAttempts},
                                           ErrorCase{1452, 1}, ErrorCase{2013, 1},
                                           ErrorCase{0, 1}));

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
        *dm, QStringLiteral("SELECT ID FROM favoriten WHERE Nutzer_Kuerzel = 'ABC' FOR UPDATE"),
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
        *dm, QStringLiteral("SELECT ID FROM gerichte WHERE ID = :Zweites FOR UPDATE"),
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
    whileTheUsersRowIsHeld(
        *dm, QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"), [&] {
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
    whileTheUsersRowIsHeld(*dm, QStringLiteral("INSERT INTO nutzer (Kuerzel) VALUES ('ABC')"),
                           [&] { dm->pLogin(QStringLiteral("ABC")); });
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM nutzer")).toInteger(), 1);
    EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Kuerzel").text(), QStringLiteral("ABC"));
}
