#include "app/forms/PageVote.h"
#include "platform/core/Exception.h"
#include "platform/forms/ExceptionRouting.h"
#include "tests/app/PrivateServer.h"
#include "tests/app/SessionKiller.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ProgramLoop.h"

#include <gtest/gtest.h>

namespace {

// The program's server is restarted while the program runs, on a server of the test's own so
// that the suite's other tests keep theirs.
class ServerRestartTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(privateServer.error().isEmpty()) << privateServer.error().toStdString();
        const int anbieter = addProvider(QStringLiteral("Pizzeria"));
        pizza = addDish(anbieter, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        pasta = addDish(anbieter, QStringLiteral("Penne"), QStringLiteral("7.20"));
    }

    // Restarts the server; the port may have changed when the old one was taken meanwhile.
    void restart(TPrivateServer::TStop stop)
    {
        const bool restarted = privateServer.restart(stop);
        server = privateServer.server();
        ASSERT_TRUE(restarted) << privateServer.error().toStdString();
    }

    // The votes and the counters as the server holds them, read on a new session.
    QString votesAndCounters()
    {
        return queryAdminValue(QStringLiteral(
                   "SELECT GROUP_CONCAT(Nutzer_Kuerzel, ':', Gerichte_ID, 'x', Anzahl ORDER BY "
                   "ID) FROM vote")) +
               u'|' +
               queryAdminValue(QStringLiteral(
                   "SELECT GROUP_CONCAT(Nutzer_Kuerzel, ':', Gerichte_ID, '=', Zaehler ORDER BY "
                   "ID) FROM favoriten"));
    }

    QString expectedVotes(std::initializer_list<std::pair<int, int>> dishAndPortions)
    {
        QStringList votes, counters;
        for (const auto &[dish, portions] : dishAndPortions) {
            votes << QStringLiteral("ABC:%1x%2").arg(dish).arg(portions);
            counters << QStringLiteral("ABC:%1=%2").arg(dish).arg(portions);
        }
        return votes.join(u',') + u'|' + counters.join(u',');
    }

    TPrivateServer privateServer;
    int pizza = 0, pasta = 0;
};

class ServerRestartDuringWriteTest : public ServerRestartTest,
                                     public ::testing::WithParamInterface<TPrivateServer::TStop>
{};

TEST_F(ServerRestartTest, TheRefreshTickAfterARestartEndsTheProgramWithTheReport)
{
    TFormMain &formMain = loggedInMainWindow(QStringLiteral("abc"));
    TPageVote &page = formMain.PageVote();
    ASSERT_TRUE(page.TimerAktualisierung().isActive());
    restart(TPrivateServer::TStop::ShutDown);

    forms::guarded(&page, [&] { page.TimerAktualisierungTimer(); });
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].startsWith(QStringLiteral(
        "Verbindung zum Server wurde unterbrochen. Das Programm wird nun beendet.|")))
        << reportedErrors[0].toStdString();
    EXPECT_FALSE(page.TimerAktualisierung().isActive());
    EXPECT_EQ(runTheProgramLoop(std::chrono::seconds(2)), 1);
}

// A vote stored before the server went down is there whole afterwards; the vote whose counter
// was being raised when it went down is not there at all, and the program learns that its
// connection is lost.
TEST_P(ServerRestartDuringWriteTest, AVoteIsStoredWholeOrNotAtAll)
{
    MessageBoxRecorder boxes;
    dm = openedDataModule(QStringLiteral("ABC"));
    dm->pVoten(QStringLiteral("ABC"), QString(), pizza, 2);
    ASSERT_EQ(votesAndCounters(), expectedVotes({{pizza, 2}}));
    execAdmin(QStringLiteral("CREATE TRIGGER zmb_test_restart AFTER INSERT ON favoriten FOR EACH "
                             "ROW DO SLEEP(30)"));

    QString raised = QStringLiteral("nothing");
    {
        TSessionKiller restarter(connectionParams(server, databaseName),
                                 dm->SQLConnectionZMB.sessionId(), [&] { restart(GetParam()); });
        try {
            dm->pVoten(QStringLiteral("ABC"), QString(), pasta, 1);
        } catch (const core::Exception &error) {
            raised = error.className();
        }
        EXPECT_TRUE(restarter.finish()) << "the trigger never ran";
    }
    EXPECT_EQ(raised, QStringLiteral("EOleException"));
    EXPECT_EQ(votesAndCounters(), expectedVotes({{pizza, 2}}));
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, ServerRestartDuringWriteTest,
                         ::testing::Values(TPrivateServer::TStop::ShutDown,
                                           TPrivateServer::TStop::Crash));

} // namespace
