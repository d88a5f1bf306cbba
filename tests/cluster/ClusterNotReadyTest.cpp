#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageVote.h"
#include "platform/db/Connection.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/PageControl.h"
#include "tests/cluster/ClusterWindowFixture.h"
#include "tests/support/MarkClick.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/ProgramLoop.h"
#include "tests/support/WindowClick.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

const QString toldByTheRefresh =
    QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\nDie Vote-Liste kann erst "
                   "wieder gelesen werden, wenn er wieder bereit ist.|");
const QString toldToAnAction =
    QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\nEs wurde nichts gespeichert; "
                   "bis er wieder bereit ist, kann nichts gelesen oder gespeichert werden.|");

// The real main window of a workstation on node 3, refreshing every second.
class ClusterNotReadyTest : public ClusterWindowFixture
{
protected:
    void openWindowOnNode3(const QString &kuerzel)
    {
        addUser(kuerzel);
        db::Params params;
        params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
        otherWorkstation().exec(
            QStringLiteral("UPDATE nutzer SET Intervall = 1 WHERE Kuerzel = :Kuerzel"), params);
        std::unique_ptr<TDataModuleMain> dataModule = connectedDataModuleOn(3);
        dataModule->ClientDataSetVote.beforeRefresh = [this](db::ClientDataSet &) {
            ++listReadsBegun;
        };
        dataModule->ClientDataSetVote.afterRefresh = [this](db::ClientDataSet &) { ++listsRead; };
        openWindow(std::move(dataModule), kuerzel);
    }

    // Enter on another user's vote in the list, through the window, as a person repeats it.
    void repeatVoteOf(const QString &kuerzel)
    {
        forms::DBGrid &grid = window->PageVote().DBGridVote();
        ASSERT_TRUE(dm->ClientDataSetVote.locate(QStringLiteral("Kuerzel"), {kuerzel}));
        grid.setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    }

    // On the menu page: Enter on the provider list opens the vote dialog for the current dish,
    // and the person clicks "Voten", both through the window system.
    void voteThroughTheDialog()
    {
        auto *providers =
            window->PageKarte().findChild<QWidget *>(QStringLiteral("DBGridAnbieter"));
        ASSERT_NE(providers, nullptr);
        providers->setFocus();
        answerModalWindow<TFormVote>(
            [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Return); },
            [](TFormVote &dialog) {
                clickThroughTheWindow(dialog.findChild<QWidget *>(QStringLiteral("ButtonVoten")));
            });
    }

    void clickTheRefreshBox()
    {
        clickMark(
            window->PageVote().findChild<QAbstractButton *>(QStringLiteral("DBCheckBoxIntervall")));
    }

    void waitForAReport(qsizetype count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return reportedErrors.size() >= count; }, 60000))
            << "no report " << count << ": " << told();
    }

    void waitForAListRead()
    {
        const int readBefore = listsRead;
        ASSERT_TRUE(QTest::qWaitFor([&] { return listsRead > readBefore; }, 20000))
            << "the refresh does not read the list again";
    }

    // The refresh begins to read the list that many times more, whatever the reads end in.
    void waitForListReadsBegun(int count)
    {
        const int until = listReadsBegun + count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return listReadsBegun >= until; }, 20000))
            << "the refresh does not read";
    }

    // What was reported, each lead text with the start of its message.
    QStringList reportsSince(qsizetype first) const
    {
        QStringList leads;
        for (qsizetype i = first; i < reportedErrors.size(); ++i)
            leads << reportedErrors[i].section(u'|', 0, 0) + u'|';
        return leads;
    }

    std::string told() const { return reportedErrors.join(u'\n').toStdString(); }

    int listsRead = 0;
    int listReadsBegun = 0;
};

// What the refresh's read meets first once node 3 has lost the others.
enum class TFirstFailedRead
{
    // The read waiting for node 3 to catch up ends as node 3 notices: in a lock wait or in its
    // refusal, whichever comes first.
    InFlightAsTheNodeNotices,
    // Node 3 lags behind when it loses the others and keeps saying that it is ready until it
    // has applied what it received: its reads run out as lock waits meanwhile.
    LockWaitWhileTheNodeSaysItIsReady,
    // The refresh is off until node 3 says that it is not ready: it refuses the read.
    RefusalOnceTheNodeSaysItIsNotReady,
};

std::string timingName(const ::testing::TestParamInfo<TFirstFailedRead> &info)
{
    switch (info.param) {
    case TFirstFailedRead::InFlightAsTheNodeNotices:
        return "InFlightAsTheNodeNotices";
    case TFirstFailedRead::LockWaitWhileTheNodeSaysItIsReady:
        return "LockWaitWhileTheNodeSaysItIsReady";
    case TFirstFailedRead::RefusalOnceTheNodeSaysItIsNotReady:
        return "RefusalOnceTheNodeSaysItIsNotReady";
    }
    return {};
}

class ClusterNotReadyTimingTest : public ClusterNotReadyTest,
                                  public ::testing::WithParamInterface<TFirstFailedRead>
{
protected:
    // Nodes 1 and 2 freeze; the refresh has told it once, and node 3 says it is not ready.
    void loseTheOthers()
    {
        noteReadinessWhenTold();
        switch (GetParam()) {
        case TFirstFailedRead::InFlightAsTheNodeNotices:
            pauseNodes({1, 2});
            waitForAReport(1);
            break;
        case TFirstFailedRead::LockWaitWhileTheNodeSaysItIsReady:
            loseTheOthersLagging();
            break;
        case TFirstFailedRead::RefusalOnceTheNodeSaysItIsNotReady:
            loseTheOthersWithTheRefreshOff();
            break;
        }
        if (!HasFatalFailure())
            waitUntilNotReady(3);
    }

    // From here on each report notes whether node 3 still said then that it is ready.
    void noteReadinessWhenTold()
    {
        std::shared_ptr<TKolmSQLConnection> watcher = connectionTo(3);
        dm->setErrorReporter([this, watcher](const QString &lead, std::exception_ptr error) {
            recordReport(lead, std::move(error));
            readyWhenTold << !watcher->isNodeNotReady();
        });
    }

    // A session of node 3's own holds the row that a write of node 1 needs, and node 3 waits a
    // second for a causal read: its reads run out as lock waits, also once the others froze, as
    // long as the row is held. Letting go, node 3 applies the write and notices.
    void loseTheOthersLagging()
    {
        waitBrieflyForCausalReads(3);
        const std::unique_ptr<TKolmSQLConnection> holder = holdOutsideReplication(
            3, QStringLiteral("SELECT * FROM nutzer WHERE Kuerzel = 'BERT' FOR UPDATE"));
        otherWorkstation().exec(
            QStringLiteral("UPDATE nutzer SET Intervall = 2 WHERE Kuerzel = 'BERT'"));
        waitForAnApplier(3, QStringLiteral("t.trx_state = 'LOCK WAIT'"));
        ASSERT_FALSE(HasFatalFailure());
        pauseNodes({1, 2});
        waitForAReport(1);
        waitForListReadsBegun(3);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(connectionTo(3)->isNodeNotReady());
    }

    void loseTheOthersWithTheRefreshOff()
    {
        clickTheRefreshBox();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !window->PageVote().TimerAktualisierung().isActive(); }, 5000));
        pauseNodes({1, 2});
        waitUntilNotReady(3);
        clickTheRefreshBox();
        waitForAReport(1);
    }

    // The server's message in the refresh's report, and whether node 3 said it was ready then,
    // as the case says.
    void expectTheCasesFirstFailure()
    {
        ASSERT_EQ(readyWhenTold.size(), reportedErrors.size());
        const QString message = reportedErrors.value(0).section(u'|', 1);
        switch (GetParam()) {
        case TFirstFailedRead::InFlightAsTheNodeNotices:
            break;
        case TFirstFailedRead::LockWaitWhileTheNodeSaysItIsReady:
            EXPECT_EQ(message, lockWait);
            EXPECT_TRUE(readyWhenTold.value(0));
            break;
        case TFirstFailedRead::RefusalOnceTheNodeSaysItIsNotReady:
            EXPECT_EQ(message, refused);
            EXPECT_FALSE(readyWhenTold.value(0));
            break;
        }
    }

    QList<bool> readyWhenTold;
    const QString lockWait =
        QStringLiteral("Lock wait timeout exceeded; try restarting transaction");
    const QString refused = QStringLiteral("WSREP has not yet prepared node for application use");
};

} // namespace

// Nodes 1 and 2 freeze: node 3 has lost the others and refuses every statement. Its
// workstation's refresh says once, in German, that the list cannot be read, whatever its read
// meets first, and goes on quietly. Every action of the person meanwhile is told, once each: a
// vote through the vote dialog, a click on another provider, a vote repeated in the list.
// Nothing is stored. Once the nodes are back, the refresh reads the list again and the next vote
// is stored.
TEST_P(ClusterNotReadyTimingTest, EveryActionOnANodeThatLostTheOthersIsToldAndTheRefreshTellsOnce)
{
    addProvider(QStringLiteral("Imbiss"));
    addVote(QStringLiteral("BERT"), pizza, 2, QString());
    openWindowOnNode3(QStringLiteral("ANNA"));
    ASSERT_FALSE(HasFatalFailure());
    clickTab(window->PageKarte());
    clickProvider(QStringLiteral("Pizzeria"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList stored = votes();

    loseTheOthers();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(reportsSince(0), QStringList{toldByTheRefresh}) << told();
    expectTheCasesFirstFailure();
    voteThroughTheDialog();
    EXPECT_FALSE(voteDialog->isVisible());
    clickProvider(QStringLiteral("Imbiss"));
    clickTab(window->PageVote());
    repeatVoteOf(QStringLiteral("BERT"));
    const int readBefore = listsRead;
    QTest::qWait(3000);
    EXPECT_EQ(listsRead, readBefore);
    EXPECT_EQ(reportsSince(1), (QStringList{toldToAnAction, toldToAnAction, toldToAnAction}))
        << told();
    EXPECT_TRUE(window->PageVote().TimerAktualisierung().isActive());
    EXPECT_TRUE(dm->SQLConnectionZMB.isNodeNotReady());

    continueNodes();
    EXPECT_FALSE(dm->SQLConnectionZMB.isNodeNotReady());
    EXPECT_EQ(votes(), stored);
    EXPECT_EQ(counter(QStringLiteral("ANNA"), pizza), 0);
    waitForAListRead();
    repeatVoteOf(QStringLiteral("BERT"));
    EXPECT_EQ(votes(), QStringList(stored) << vote(QStringLiteral("ANNA"), pizza, 2, QString()));
    EXPECT_EQ(counter(QStringLiteral("ANNA"), pizza), 2);
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 2);
    EXPECT_EQ(reportedErrors.size(), 4) << told();
}

INSTANTIATE_TEST_SUITE_P(Timings, ClusterNotReadyTimingTest,
                         ::testing::Values(TFirstFailedRead::InFlightAsTheNodeNotices,
                                           TFirstFailedRead::LockWaitWhileTheNodeSaysItIsReady,
                                           TFirstFailedRead::RefusalOnceTheNodeSaysItIsNotReady),
                         timingName);

// The person switches the refresh off during an outage, and the nodes come back while it is off.
// In a second outage an action is told, and the refresh, switched on again, tells again that the
// list cannot be read.
TEST_F(ClusterNotReadyTest, ALaterOutageIsToldAgainAlsoWhenTheRefreshWasOffBetween)
{
    addVote(QStringLiteral("BERT"), pizza, 2, QString());
    openWindowOnNode3(QStringLiteral("ANNA"));
    ASSERT_FALSE(HasFatalFailure());
    pauseNodes({1, 2});
    waitForAReport(1);
    clickTheRefreshBox();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !window->PageVote().TimerAktualisierung().isActive(); }, 5000));
    continueNodes();

    pauseNodes({1, 2});
    waitUntilNotReady(3);
    ASSERT_FALSE(HasFatalFailure());
    repeatVoteOf(QStringLiteral("BERT"));
    clickTheRefreshBox();
    waitForAReport(3);
    QTest::qWait(3000);
    EXPECT_EQ(reportsSince(0), (QStringList{toldByTheRefresh, toldToAnAction, toldByTheRefresh}))
        << told();
    continueNodes();
    waitForAListRead();
    EXPECT_EQ(reportedErrors.size(), 3) << told();
}

// Node 3 itself freezes, as a hung host would: the refresh of its workstation gets no answer and
// no error. Within the program's bound (and the one second until the next tick) the person is
// told that the connection is lost, and the program ends instead of freezing with the node.
TEST_F(ClusterNotReadyTest, AWorkstationOnAFrozenNodeEndsWithTheLostConnectionWithinTheBound)
{
    openWindowOnNode3(QStringLiteral("ANNA"));
    ASSERT_FALSE(HasFatalFailure());
    const std::chrono::seconds bound(db::Connection::answerTimeout);
    QElapsedTimer frozen;
    QTimer::singleShot(0, [&] {
        pauseNodes({3});
        frozen.start();
    });
    EXPECT_EQ(runTheProgramLoop(bound * 3), 1);
    EXPECT_LE(frozen.elapsed(), std::chrono::milliseconds(bound).count() + 6000);
    ASSERT_EQ(reportedErrors.size(), 1) << told();
    EXPECT_TRUE(reportedErrors[0].startsWith(QStringLiteral(
        "Verbindung zum Server wurde unterbrochen. Das Programm wird nun beendet.|")))
        << told();
}
