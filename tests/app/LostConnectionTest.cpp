/*
 * Runs each write of the data module while a test trigger stalls it and a separate connection
 * kills the program's session. It then checks that the write raised EOleException and that every
 * table reads exactly as before. SetUp seeds votes and favourites rows for two users over three
 * dishes, and contents takes a snapshot of all five tables. killedDuring installs the trigger,
 * runs the operation while a session killer targets the data module's session, and drops the
 * trigger again.
 */
#include "app/core/DBConnectionSetup.h"
#include "platform/core/Exception.h"
#include "tests/app/SessionKiller.h"
#include "tests/app/VotingFixture.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program's session is killed from another connection in the middle of each write: a
// test trigger sleeps in the written table and the killer ends the session while it sleeps.
// The write must raise the lost-connection error that ends the program, and the database must
// hold either all of the operation's change or none of it.
class LostConnectionTest : public VotingFixture
{
protected:
    void SetUp() override
    {
        VotingFixture::SetUp();
        // Stops if the base fixture failed fatally, since the rows below need its database and its
        // pizza and pasta dishes.
        if (HasFatalFailure())
            return;
        imbiss = addProvider(QStringLiteral("Imbiss"));
        wurst = addDish(imbiss, QStringLiteral("Currywurst"), QStringLiteral("4.50"));
        // ABC gets one vote and XYZ two, each with a matching favourites row, so updates and
        // deletes on favoriten have rows to fire on.
        ownVote = addVote(QStringLiteral("ABC"), pizza, 2, QStringLiteral("scharf"));
        otherVote = addVote(QStringLiteral("XYZ"), pasta, 1, QStringLiteral("ohne"));
        addVote(QStringLiteral("XYZ"), wurst, 1, QString());
        addFavourite(QStringLiteral("ABC"), pizza, 2, 1);
        addFavourite(QStringLiteral("XYZ"), pasta, 1, 0);
        addFavourite(QStringLiteral("XYZ"), wurst, 1, 0);
    }

    // Every row of the program's tables, as text.
    QString contents()
    {
        QStringList lines;
        for (const char *table : {"anbieter", "gerichte", "nutzer", "vote", "favoriten"}) {
            // Reads through the other workstation, so the snapshot comes from outside the killed
            // session. Ordering by the first two columns makes two snapshots of unchanged tables
            // compare equal.
            const db::ResultSet result = otherWorkstation().select(
                QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
            for (const auto &row : result.rows) {
                QStringList values{QLatin1String(table)};
                for (const db::Value &value : row)
                    values << (value.isNull() ? QStringLiteral("NULL") : value.toText());
                lines << values.join(u'|');
            }
        }
        return lines.join(u'\n');
    }

    // The class name of what the operation raised while its session was killed in the trigger.
    QString killedDuring(TDataModuleMain &dm, const QString &trigger, const QString &condition,
                         const std::function<void()> &operation)
    {
        // The trigger sleeps 30 seconds, and only on rows where the condition holds. That gives
        // the killer a window while the session is inside the write's statement.
        execAdmin(QStringLiteral("CREATE TRIGGER zmb_test_kill %1 FOR EACH ROW BEGIN IF %2 THEN "
                                 "DO SLEEP(30); END IF; END")
                      .arg(trigger, condition));
        // Stays "nothing" if the operation returns without raising a core::Exception, and the
        // comparison in the test then fails.
        QString raised = QStringLiteral("nothing");
        {
            // The killer uses its own connection to the test database and aims at the data
            // module's session id. The inner scope ends the killer before the trigger is dropped.
            TSessionKiller killer(connectionParams(server, databaseName),
                                  dm.SQLConnectionZMB.sessionId());
            try {
                operation();
            } catch (const core::Exception &error) {
                raised = error.className();
            }
            // A false result means, as the message says, that the trigger never fired, so this
            // case did not test a killed write.
            EXPECT_TRUE(killer.finish()) << "the trigger never ran";
        }
        execAdmin(QStringLiteral("DROP TRIGGER zmb_test_kill"));
        return raised;
    }

    int imbiss = 0, wurst = 0, ownVote = 0, otherVote = 0;
};

// ASSERT_TRUE returns only from this helper. The caller goes on with whatever row was current, and
// the fatal failure is recorded.
void selectProvider(TDataModuleMain &dm, const QString &name)
{
    ASSERT_TRUE(dm.ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {name}));
}

void selectDish(TDataModuleMain &dm, int id)
{
    ASSERT_TRUE(dm.ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(id)}));
}

void selectVote(TDataModuleMain &dm, int id)
{
    ASSERT_TRUE(dm.ClientDataSetVote.locate(QStringLiteral("ID"), {qint64(id)}));
}

// One write to interrupt: the trigger's timing and table, the SQL condition that picks which row
// sleeps, and the operation to run on a freshly opened data module.
struct KillCase
{
    const char *name;
    QString trigger;
    QString condition;
    std::function<void(TDataModuleMain &)> operation;
};

TEST_F(LostConnectionTest, AKilledSessionEndsEveryWriteWithTheLostConnectionAndStoresNothing)
{
    const QString always = QStringLiteral("TRUE");
    // Cases that share a trigger reach different steps. ABC already has a favourites row for
    // pizza, so a vote for pizza updates favoriten. ABC has none for pasta, so a vote for pasta
    // inserts one.
    const KillCase cases[] = {
        {"vote: the vote row", "AFTER INSERT ON vote", always,
         [&](TDataModuleMain &dm) { dm.pVoten("ABC", "neu", pasta, 1); }},
        {"vote: the counter raised", "AFTER UPDATE ON favoriten", always,
         [&](TDataModuleMain &dm) { dm.pVoten("ABC", "noch eine", pizza, 3); }},
        {"vote: the counter row made", "AFTER INSERT ON favoriten", always,
         [&](TDataModuleMain &dm) { dm.pVoten("ABC", "neu", pasta, 1); }},
        {"change", "AFTER UPDATE ON vote", always,
         [&](TDataModuleMain &dm) { dm.pVoteUpdate("ABC", "scharf", "mild", pizza, ownVote, 4); }},
        {"delete: the vote", "AFTER DELETE ON vote", always,
         [&](TDataModuleMain &dm) {
             selectVote(dm, ownVote);
             dm.pVotedelete();
         }},
        {"delete: the counter lowered", "AFTER UPDATE ON favoriten", always,
         [&](TDataModuleMain &dm) {
             selectVote(dm, ownVote);
             dm.pVotedelete();
         }},
        {"emptying the list", "AFTER DELETE ON vote", QStringLiteral("OLD.ID = %1").arg(otherVote),
         [&](TDataModuleMain &dm) { dm.pListeleeren(); }},
        {"star", "AFTER UPDATE ON favoriten", always,
         [&](TDataModuleMain &dm) {
             selectDish(dm, pizza);
             dm.pFavoritsetzen(true, false);
         }},
        {"statistics delete", "AFTER DELETE ON favoriten", always,
         [&](TDataModuleMain &dm) {
             // Statistics rows are located by Gericht_ID. A failed ASSERT here ends only this
             // lambda, not the loop over the cases.
             ASSERT_TRUE(dm.ClientDataSetStatistik.locate("Gericht_ID", {qint64(pizza)}));
             dm.StatistikLschenClick();
         }},
        {"apply of a provider", "AFTER INSERT ON anbieter", always,
         [&](TDataModuleMain &dm) {
             dm.pAnbieterNeu();
             dm.ClientDataSetAnbieter.fieldByName(u"NAME").setText("Neu");
             dm.fbAnbieterSpeichern("Neu");
         }},
        {"apply of a dish", "AFTER UPDATE ON gerichte", always,
         [&](TDataModuleMain &dm) {
             selectProvider(dm, "Pizzeria");
             selectDish(dm, pizza);
             dm.ClientDataSetGerichte.edit();
             dm.ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText("Marinara");
             dm.fbGerichtSpeichern();
         }},
        {"dish deletion: its favourites rows after its votes", "AFTER DELETE ON favoriten", always,
         [&](TDataModuleMain &dm) {
             // The trigger fires on favourites deletes, which the case name places after the votes
             // are deleted, so the restored snapshot must include those votes as well.
             selectProvider(dm, "Pizzeria");
             selectDish(dm, pasta);
             dm.pGerichtdelete();
         }},
        {"dish deletion: the dish", "AFTER DELETE ON gerichte", always,
         [&](TDataModuleMain &dm) {
             selectProvider(dm, "Pizzeria");
             selectDish(dm, pasta);
             dm.pGerichtdelete();
         }},
        {"provider deletion: its dishes", "AFTER DELETE ON gerichte", always,
         [&](TDataModuleMain &dm) {
             selectProvider(dm, "Imbiss");
             dm.pAnbieterdelete();
         }},
        {"provider deletion: the provider", "AFTER DELETE ON anbieter", always,
         [&](TDataModuleMain &dm) {
             selectProvider(dm, "Imbiss");
             dm.pAnbieterdelete();
         }},
        {"marking: the second vote printed", "AFTER UPDATE ON vote",
         QStringLiteral("NEW.ID = %1").arg(otherVote),
         [&](TDataModuleMain &dm) {
             // The condition makes only otherVote's update sleep, so any mark already written for
             // another vote in the same call must be rolled back as well.
             dm.pDruckUpdate(TDataModuleMain::fGedruckteVotes(dm.ClientDataSetVote));
         }},
        {"toggling the ordered mark", "AFTER UPDATE ON vote", always,
         [&](TDataModuleMain &dm) {
             selectVote(dm, ownVote);
             dm.pPrintedStateChange();
         }},
        {"closing update", "AFTER UPDATE ON nutzer", always,
         [&](TDataModuleMain &dm) {
             dm.pAnwendungschliessen({900, 1300, 7, true});
         }},
    };
    // Each case opens a new data module because the previous case's session was killed. The
    // snapshot is taken right before the write.
    for (const KillCase &killCase : cases) {
        SCOPED_TRACE(killCase.name);
        // Three Yes answers are queued, enough for the deletions, which ask up to two questions.
        MessageBoxRecorder boxes; // every question answered Yes
        for (int i = 0; i < 3; ++i)
            boxes.answer(forms::mrYes);
        auto dm = openedDataModule(QStringLiteral("ABC"));
        const QString before = contents();
        EXPECT_EQ(killedDuring(*dm, killCase.trigger, killCase.condition,
                               [&] { killCase.operation(*dm); }),
                  QStringLiteral("EOleException"));
        // Equal snapshots mean the whole operation was undone, including the steps that finished
        // before the kill.
        EXPECT_EQ(contents(), before);
    }
}

} // namespace
