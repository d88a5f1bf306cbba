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
    // Runs write while the other workstation holds a row in a transaction that it commits once
    // write waits for it a second time, after the server gave the first wait up (it lets the
    // data module's session wait one second).
    void whileARowIsHeld(TDataModuleMain &dm, const QString &hold,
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
    whileARowIsHeld(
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
    whileARowIsHeld(*dm, QStringLiteral("INSERT INTO nutzer (Kuerzel) VALUES ('ABC')"),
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
        whileARowIsHeld(*dm, c.hold, [&] { saved = c.save(); });
        EXPECT_TRUE(saved);
        EXPECT_EQ(value(c.stored).toText(), c.typed);
        EXPECT_EQ(c.dataSet.changeCount(), 0);
    }
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(reportedErrors.isEmpty());
}

// Held past every attempt, the lock wait is reported once, in German; the change stays unsaved
// for the person to save again or give up.
TEST_F(TransactionRunnerTest, ASavingThatWaitsPastEveryAttemptIsReportedOnce)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                 {db::Value(QStringLiteral("Pizzeria"))}));
    dm->SQLConnectionZMB.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 0"));
    TKolmSQLConnection &b = otherWorkstation();
    b.S_StartTransaction();
    b.exec(QStringLiteral("SELECT ID FROM gerichte WHERE ID = %1 FOR UPDATE").arg(pizza));
    dm->ClientDataSetGerichte.edit();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Marinara"));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(dm->fbGerichtSpeichern());
    b.S_RollBack();
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors.first().startsWith(
        QStringLiteral("Der Datensatz ist gerade von einem anderen Benutzer gesperrt.\nDie "
                       "Änderungen wurden nicht gespeichert.|")))
        << reportedErrors.first().toStdString();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(dm->ClientDataSetGerichte.changeCount(), 1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Gerichtname FROM gerichte WHERE ID = %1").arg(pizza)).toText(),
        QStringLiteral("Margherita"));
}
