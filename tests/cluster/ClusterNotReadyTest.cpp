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
};

} // namespace

// Nodes 1 and 2 freeze: node 3 has lost the others and refuses every statement. Its
// workstation's refresh says once, in German, that the list cannot be read, and goes on quietly.
// Every action of the person meanwhile is told, once each: a vote through the vote dialog, a
// click on another provider, a vote repeated in the list. Nothing is stored. Once the nodes are
// back, the refresh reads the list again and the next vote is stored.
TEST_F(ClusterNotReadyTest, EveryActionOnANodeThatLostTheOthersIsToldAndTheRefreshTellsOnce)
{
    addProvider(QStringLiteral("Imbiss"));
    addVote(QStringLiteral("BERT"), pizza, 2, QString());
    openWindowOnNode3(QStringLiteral("ANNA"));
    ASSERT_FALSE(HasFatalFailure());
    clickTab(window->PageKarte());
    clickProvider(QStringLiteral("Pizzeria"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList stored = votes();

    pauseNodes({1, 2});
    waitForAReport(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(reportsSince(0), QStringList{toldByTheRefresh}) << told();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return dm->SQLConnectionZMB.isNodeNotReady(); }, 60000))
        << "node 3 does not notice that it lost the others";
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
