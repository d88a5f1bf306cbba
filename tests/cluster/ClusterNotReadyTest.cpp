#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "app/forms/PageVote.h"
#include "platform/forms/DBGrid.h"
#include "tests/cluster/ClusterFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The real main window of a workstation on node 3, refreshing every second. Nodes paused by the
// test are continued when it ends, also when it fails, and the cluster is whole again for the
// tests after it.
class ClusterNotReadyTest : public ClusterFixture
{
protected:
    void TearDown() override
    {
        continueNodes();
        voteDialog.reset();
        window.reset();
        dm.reset();
        ClusterFixture::TearDown();
    }

    void openWindowOnNode3(const QString &kuerzel)
    {
        addUser(kuerzel);
        db::Params params;
        params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
        otherWorkstation().exec(
            QStringLiteral("UPDATE nutzer SET Intervall = 1 WHERE Kuerzel = :Kuerzel"), params);
        dm = connectedDataModuleOn(3);
        dm->ClientDataSetVote.afterRefresh = [this](db::ClientDataSet &) { ++listsRead; };
        window = std::make_unique<TFormMain>(*dm, QStringList());
        voteDialog = std::make_unique<TFormVote>(*dm, window.get());
        window->setVoteDialog(*voteDialog);
        window->session().sID = kuerzel;
        window->pLogin();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Enter on another user's vote in the list, as a person repeats it.
    void repeatVoteOf(const QString &kuerzel)
    {
        forms::DBGrid &grid = window->PageVote().DBGridVote();
        ASSERT_TRUE(dm->ClientDataSetVote.locate(QStringLiteral("Kuerzel"), {kuerzel}));
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
    }

    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TFormMain> window;
    std::unique_ptr<TFormVote> voteDialog;
    int listsRead = 0;
};

} // namespace

// Nodes 1 and 2 freeze: node 3 has lost the others and refuses every statement. Its
// workstation's refresh says so once, in German, and goes on quietly; a vote given meanwhile
// stores nothing and adds no second message. Once the nodes are back, the refresh reads the
// list again and the next vote is stored.
TEST_F(ClusterNotReadyTest, ANodeThatLostTheOthersIsToldOnceAndStoresAgainWhenTheyAreBack)
{
    addVote(QStringLiteral("BERT"), pizza, 2, QString());
    openWindowOnNode3(QStringLiteral("ANNA"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList stored = votes();

    pauseNodes({1, 2});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reportedErrors.isEmpty(); }, 60000))
        << "the refresh met nothing";
    repeatVoteOf(QStringLiteral("BERT"));
    const int readBefore = listsRead;
    QTest::qWait(3000);
    EXPECT_EQ(listsRead, readBefore);
    ASSERT_EQ(reportedErrors.size(), 1) << reportedErrors.join(u'\n').toStdString();
    EXPECT_TRUE(reportedErrors[0].startsWith(
        QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\nEs wurde nichts "
                       "gespeichert; bis er wieder bereit ist, kann nichts gespeichert werden.|")))
        << reportedErrors[0].toStdString();
    EXPECT_TRUE(window->PageVote().TimerAktualisierung().isActive());
    EXPECT_TRUE(dm->SQLConnectionZMB.isNodeNotReady());

    continueNodes();
    EXPECT_FALSE(dm->SQLConnectionZMB.isNodeNotReady());
    EXPECT_EQ(votes(), stored);
    EXPECT_EQ(counter(QStringLiteral("ANNA"), pizza), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listsRead > readBefore; }, 20000))
        << "the refresh does not read the list again";
    repeatVoteOf(QStringLiteral("BERT"));
    EXPECT_EQ(votes(), QStringList(stored) << vote(QStringLiteral("ANNA"), pizza, 2, QString()));
    EXPECT_EQ(counter(QStringLiteral("ANNA"), pizza), 2);
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 2);
    EXPECT_EQ(reportedErrors.size(), 1) << reportedErrors.join(u'\n').toStdString();
}
