#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageVote.h"
#include "platform/db/Connection.h"
#include "platform/forms/ExceptionRouting.h"
#include "tests/app/SessionKiller.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/GridClick.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/ProgramLoop.h"
#include "tests/support/TcpRelay.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// The program reaches the test server through a relay that the test can stall: the server then
// gets nothing more and answers nothing more, while the connection stays open, as with a host
// that hangs or a network that drops the packets. These tests wait the program's real bound.
class StalledServerTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        relay = std::make_unique<TcpRelay>(server.host, server.port);
        ASSERT_NE(relay->port(), 0u);
    }

    // The server's sessions through the relay end with it, and their open transactions with
    // them, before the test database is dropped.
    void TearDown() override
    {
        relay.reset();
        MainWindowFixture::TearDown();
    }

    TestServer programServer() const override
    {
        TestServer relayed = server;
        relayed.host = QStringLiteral("127.0.0.1");
        relayed.port = relay->port();
        return relayed;
    }

    QString storedRows(const char *table)
    {
        return otherWorkstation()
            .select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .rows.at(0)
            .at(0)
            .toText();
    }

    std::unique_ptr<TcpRelay> relay;
};

// The same relay cut in the middle of an answer instead, as when the server's node is killed:
// quick, so these tests run with the rest of the layer.
using CutServerTest = StalledServerTest;

} // namespace

// The person votes through the vote dialog; the server stops answering while the vote's counter
// is being raised, the vote row already written in the transaction. Within the bound the person
// is told that the connection is lost, the program ends, and neither the vote nor its counter
// is stored.
TEST_F(StalledServerTest, AServerThatStopsAnsweringInAVoteEndsTheProgramWithinTheBound)
{
    const int pizzeria = addProvider(QStringLiteral("Pizzeria"));
    addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
    TFormMain &formMain = loggedInMainWindow(QStringLiteral("abc"));
    TFormVote voteDialog(*dm, &formMain);
    formMain.setVoteDialog(voteDialog);
    clickTab(formMain.PageKarte());
    auto *providers =
        formMain.PageKarte().findChild<QAbstractItemView *>(QStringLiteral("DBGridAnbieter"));
    clickRowShowing(providers, QStringLiteral("Pizzeria"));
    ASSERT_FALSE(HasFatalFailure());
    execAdmin(QStringLiteral(
        "CREATE TRIGGER zmb_test_stall AFTER INSERT ON favoriten FOR EACH ROW DO SLEEP(1)"));
    const std::chrono::seconds bound(db::Connection::answerTimeout);
    TSessionKiller staller(connectionParams(server, databaseName), dm->SQLConnectionZMB.sessionId(),
                           [this, bound] { relay->stall(bound * 2); });

    QElapsedTimer waited;
    QTimer::singleShot(0, [&] {
        providers->setFocus();
        answerModalWindow<TFormVote>(
            [&] { QTest::keyClick(providers, Qt::Key_Return); },
            [&](TFormVote &dialog) {
                waited.start();
                QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("ButtonVoten")),
                                  Qt::LeftButton);
            },
            {}, bound * 2);
    });
    EXPECT_EQ(runTheProgramLoop(bound * 3), 1);
    const qint64 toldAfter = waited.elapsed();
    const qint64 boundMs = std::chrono::milliseconds(bound).count();

    EXPECT_TRUE(staller.finish()) << "the vote never reached the counter";
    EXPECT_GE(toldAfter, boundMs - 1000);
    EXPECT_LE(toldAfter, boundMs + 5000);
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].startsWith(QStringLiteral(
        "Verbindung zum Server wurde unterbrochen. Das Programm wird nun beendet.|")))
        << reportedErrors[0].toStdString();
    relay.reset();
    EXPECT_EQ(storedRows("vote"), QStringLiteral("0"));
    EXPECT_EQ(storedRows("favoriten"), QStringLiteral("0"));
}

// The server goes away while the refresh tick reads the order list, some 100 kB: the person is
// told that the connection is lost and the program ends, as on any other lost connection.
TEST_F(CutServerTest, AServerLostInTheMiddleOfTheOrderListEndsTheProgram)
{
    const int pizzeria = addProvider(QStringLiteral("Pizzeria"));
    const int margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
    addUser(QStringLiteral("XYZ"));
    execAdmin(QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, "
                             "Gedruckt, Datum) SELECT 1, REPEAT('x', 200), 'XYZ', %1, 0, CURDATE() "
                             "FROM seq_1_to_500")
                  .arg(margherita));
    TFormMain &formMain = loggedInMainWindow(QStringLiteral("abc"));
    TPageVote &page = formMain.PageVote();

    relay->cutAfter(20000);
    forms::guarded(&page, [&] { page.TimerAktualisierungTimer(); });
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].startsWith(QStringLiteral(
        "Verbindung zum Server wurde unterbrochen. Das Programm wird nun beendet.|")))
        << reportedErrors[0].toStdString();
    EXPECT_EQ(runTheProgramLoop(std::chrono::seconds(2)), 1);
}
