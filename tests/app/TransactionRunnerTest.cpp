#include "app/core/TransactionRunner.h"
#include "tests/app/VotingFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include "platform/db/DatabaseError.h"

#include <QElapsedTimer>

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
    // Waits until the session's transaction waits for a row lock.
    static bool waitsForALock(TKolmSQLConnection &connection, unsigned long session)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            for (const auto &row :
                 connection
                     .select(QStringLiteral("SELECT trx_state, trx_mysql_thread_id FROM "
                                            "information_schema.INNODB_TRX"))
                     .rows)
                if (row.at(0).toText() == QStringLiteral("LOCK WAIT") &&
                    row.at(1).toInteger() == qint64(session))
                    return true;
            // The server reads the transactions anew only when they were not asked for within
            // the last tenth of a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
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
    const unsigned long voting = dm->SQLConnectionZMB.sessionId();
    std::promise<void> holdsCounter;
    bool otherRefused = false;
    TKolmSQLConnection &b = otherWorkstation();
    std::jthread other([&] {
        b.S_StartTransaction();
        db::Params params;
        params.add(QStringLiteral("Gericht")).setInteger(pasta);
        // Heavier than the vote, so the server picks the vote to give up.
        for (int n = 0; n < 20; ++n)
            b.exec(QStringLiteral("INSERT INTO vote (Anzahl, Nutzer_Kuerzel, Gerichte_ID, Datum) "
                                  "VALUES (1, 'XYZ', :Gericht, CURDATE())"),
                   params);
        b.select(QStringLiteral("SELECT ID FROM favoriten WHERE Nutzer_Kuerzel = 'ABC' FOR "
                                "UPDATE"));
        holdsCounter.set_value();
        if (waitsForALock(b, voting)) {
            try {
                b.select(
                    QStringLiteral("SELECT Kuerzel FROM nutzer WHERE Kuerzel = 'ABC' FOR UPDATE"));
            } catch (const db::DatabaseError &) {
                otherRefused = true;
            }
        }
        b.S_RollBack();
    });
    holdsCounter.get_future().wait();
    MessageBoxRecorder boxes;
    dm->pVoten(QStringLiteral("ABC"), QString(), pizza, 3);
    other.join();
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
    const unsigned long saving = dm->SQLConnectionZMB.sessionId();
    std::promise<void> holdsSecondDish;
    bool otherRefused = false;
    TKolmSQLConnection &b = otherWorkstation();
    std::jthread other([&] {
        b.S_StartTransaction();
        db::Params params;
        params.add(QStringLiteral("Gericht")).setInteger(pasta);
        params.add(QStringLiteral("Erstes")).setInteger(pizza);
        // Heavier than the saving, so the server picks the saving to give up.
        for (int n = 0; n < 20; ++n)
            b.exec(QStringLiteral("INSERT INTO vote (Anzahl, Nutzer_Kuerzel, Gerichte_ID, Datum) "
                                  "VALUES (1, 'XYZ', :Gericht, CURDATE())"),
                   params);
        b.select(QStringLiteral("SELECT ID FROM gerichte WHERE ID = :Gericht FOR UPDATE"), params);
        holdsSecondDish.set_value();
        if (waitsForALock(b, saving)) {
            try {
                b.select(QStringLiteral("SELECT ID FROM gerichte WHERE ID = :Erstes FOR UPDATE"),
                         params);
            } catch (const db::DatabaseError &) {
                otherRefused = true;
            }
        }
        b.S_RollBack();
    });
    holdsSecondDish.get_future().wait();
    MessageBoxRecorder boxes;
    bool saved = false;
    try {
        saved = dm->fbGerichtSpeichern();
    } catch (const db::DatabaseError &error) {
        ADD_FAILURE() << "the saving raised " << error.code();
    }
    other.join();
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
