#include "app/forms/FormMain.h"

#include "app/core/NotReadyNotice.h"
#include "app/core/VoteDialog.h"

#include "app/forms/PageEinstellungen.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageStatistik.h"
#include "app/forms/PageVote.h"
#include "controls/DBCheckBox.h"
#include "controls/DBSpinEdit.h"
#include "controls/KolmButton.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Param.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/StringGrid.h"
#include "platform/forms/TrayIcon.h"
#include "tests/app/RecordingVoteDialog.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MarkClick.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/ProgramLoop.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/WindowClick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSessionManager>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public MainWindowFixture
{
protected:
    // Logged in as ABC, whose refresh reads the list every second; each read counts in
    // listReads and meets listReadError while there is one.
    TFormMain &loggedInWithARefreshEverySecond()
    {
        addUser("ABC");
        otherWorkstation().exec("UPDATE nutzer SET Intervall = 1 WHERE Kuerzel = 'ABC'");
        TFormMain &formMain = loggedInMainWindow("abc");
        dm->ClientDataSetVote.beforeRefresh = [this](db::ClientDataSet &) {
            ++listReads;
            if (listReadError)
                throw *listReadError;
        };
        return formMain;
    }
    void waitForAListRead()
    {
        const int before = listReads;
        ASSERT_TRUE(QTest::qWaitFor([&] { return listReads > before; }, 5000)) << "no tick";
    }
    std::optional<db::DatabaseError> listReadError;
    int listReads = 0;

    void TearDown() override
    {
        forms::TrayIcon::setAvailabilityCheck({});
        MainWindowFixture::TearDown();
    }

    void arrangeVotesOfSeveralUsers()
    {
        const int pizzeria = addProvider("Pizzeria Napoli");
        const int asia = addProvider("Asia Wok");
        const int margherita = addDish(pizzeria, "Margherita", "6.50", "mit Basilikum");
        const int salami = addDish(pizzeria, "Salami", "7.50");
        const int curry = addDish(asia, "Rotes Curry", "8.90", "scharf");
        addVote("ABC", margherita, 1, true, "extra Käse");
        addVote("MKL", salami, 2, true);
        addVote("TRS", curry, 1, false, "ohne Koriander");
        addVote("ABC", curry, 1, false);
    }
};

TEST_F(MainWindowTest, NewUserGetsARowAndTheWindowItsMinimumWidth)
{
    TFormMain &formMain = loggedInMainWindow("neu");
    EXPECT_EQ(nutzerValue("NEU", "Intervall"), "5");
    EXPECT_EQ(formMain.width(), 1280);
    EXPECT_EQ(formMain.height(), 790);
    EXPECT_EQ(formMain.windowTitle(), "Zambrino");
}

TEST_F(MainWindowTest, SizeIsWrittenAtCloseAndRestoredAtTheNextLogin)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    formMain.resize(1400, 800);
    EXPECT_TRUE(formMain.close());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "1400");
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Hoehe"), "800");
    EXPECT_EQ(nutzerValue("ABC", "Aktualisierung"), "1");

    TFormMain &next = loggedInMainWindow("abc");
    EXPECT_EQ(next.size(), QSize(1400, 800));
}

TEST_F(MainWindowTest, CloseInEditModeAsksAndNoKeepsTheWindowOpen)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    formMain.resize(1300, 900);
    formMain.session().bEdit = true;
    MessageBoxRecorder boxes;
    EXPECT_FALSE(formMain.close()) << "the close box does nothing in edit mode";
    EXPECT_EQ(boxes.count(), 0);

    boxes.answer(forms::mrNo);
    formMain.SchliessenClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              "Möchten Sie wirklich beenden?\nAlle Änderungen gehen dabei verloren!");
    EXPECT_EQ(boxes.last().type, forms::mtWarning);
    EXPECT_EQ(boxes.last().defaultButton, forms::mbYes);
    EXPECT_TRUE(formMain.isVisible());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "935");

    boxes.answer(forms::mrYes);
    formMain.SchliessenClick();
    EXPECT_FALSE(formMain.isVisible());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "1300");
}

// A closing write that fails keeps the window open with the user's row and reports the error;
// the next close writes the row, with the window size and the refresh settings the person set
// before the failed one. By the close box and at the end of the desktop session, whose request
// the session manager sends outside any event.
TEST_F(MainWindowTest, FailingClosingUpdateKeepsTheWindowAndReportsItAndTheNextCloseWrites)
{
    QSessionManager *sessionManager = qApp->findChild<QSessionManager *>();
    ASSERT_NE(sessionManager, nullptr);
    const struct
    {
        const char *name;
        int breite;
        QString intervall;
        std::function<void(TFormMain &)> close;
    } roads[] = {
        {"close box", 1310, "30", [](TFormMain &formMain) { formMain.close(); }},
        {"session end", 1320, "45",
         [sessionManager](TFormMain &) { emit qApp->commitDataRequest(*sessionManager); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        reportedErrors.clear();
        TFormMain &formMain = loggedInMainWindow("abc");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
        formMain.resize(road.breite, 800);
        auto *spin = formMain.PageVote().findChild<DBSpinEdit *>("JvDBSpinEditIntervall");
        auto *box = formMain.PageVote().findChild<DBCheckBox *>("DBCheckBoxIntervall");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, road.intervall);
        const bool aktualisieren = !box->isChecked();
        QTest::keyClick(box, Qt::Key_Space);
        ASSERT_EQ(box->isChecked(), aktualisieren);
        execAdmin(QStringLiteral("CREATE TRIGGER zmb_test_refuse BEFORE UPDATE ON nutzer FOR EACH "
                                 "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Gesperrt'"));
        road.close(formMain);
        execAdmin(QStringLiteral("DROP TRIGGER zmb_test_refuse"));
        EXPECT_TRUE(formMain.isVisible());
        ASSERT_EQ(reportedErrors.size(), 1);
        EXPECT_TRUE(reportedErrors[0].startsWith("[DatabaseError in FormMain ]|"))
            << reportedErrors[0].toStdString();
        EXPECT_TRUE(reportedErrors[0].contains("Gesperrt")) << reportedErrors[0].toStdString();
        EXPECT_TRUE(dm->ClientDataSetNutzer.isActive());
        EXPECT_EQ(QString::number(spin->value()), road.intervall);
        EXPECT_EQ(box->isChecked(), aktualisieren);
        EXPECT_EQ(formMain.PageVote().fbAktualisieren(), aktualisieren);

        road.close(formMain);
        EXPECT_FALSE(formMain.isVisible());
        EXPECT_EQ(reportedErrors.size(), 1);
        EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), QString::number(road.breite));
        EXPECT_EQ(nutzerValue("ABC", "Intervall"), road.intervall);
        EXPECT_EQ(nutzerValue("ABC", "Aktualisierung"), aktualisieren ? "1" : "0");
    }
}

// Fault, on a cluster that had lost two nodes: the closing write closed the user's data first;
// refused, it could not read the data again either, and the data stayed closed. "Aktualisieren"
// unticked itself, the interval showed 1, the list refreshed no more once the nodes were back,
// the own vote was taken for another's, and the next close stored 1 and 0. A close the outage
// refuses leaves the session as it was.
TEST_F(MainWindowTest, AClosingWriteTheOutageRefusesLeavesTheSessionAsItWas)
{
    const int dish = addDish(addProvider("Pizzeria Napoli"), "Margherita", "6.50");
    addVote("ABC", dish, 2);
    TFormMain &formMain = loggedInWithARefreshEverySecond();
    TRecordingVoteDialog voteDialog;
    formMain.setVoteDialog(voteDialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
    auto *spin = formMain.PageVote().findChild<DBSpinEdit *>("JvDBSpinEditIntervall");
    auto *box = formMain.PageVote().findChild<DBCheckBox *>("DBCheckBoxIntervall");
    spin->setFocus();
    QTest::keyClick(formMain.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(formMain.windowHandle(), Qt::Key_2);
    ASSERT_TRUE(box->isChecked());

    const db::DatabaseError notReady(1047, "WSREP has not yet prepared node for application use");
    bool outage = true;
    dm->ClientDataSetNutzer.beforeGetRecords = [&](db::ClientDataSet &) {
        if (outage)
            throw notReady;
    };
    execAdmin(QStringLiteral("CREATE TRIGGER zmb_test_not_ready BEFORE UPDATE ON nutzer FOR EACH "
                             "ROW SIGNAL SQLSTATE '08S01' SET MYSQL_ERRNO = 1047, MESSAGE_TEXT = "
                             "'WSREP has not yet prepared node for application use'"));
    formMain.windowHandle()->close();
    EXPECT_TRUE(formMain.isVisible());
    EXPECT_EQ(reportedErrors,
              QStringList{TNotReadyNotice::fsMeldung() + u'|' + notReady.message()});
    execAdmin(QStringLiteral("DROP TRIGGER zmb_test_not_ready"));
    outage = false;

    EXPECT_TRUE(dm->ClientDataSetNutzer.isActive());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(spin->value(), 2);
    addVote("MKL", dish, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm->ClientDataSetVote.recordCount() == 2; }, 5000))
        << "the list refreshes";
    ASSERT_TRUE(dm->ClientDataSetVote.locate(QStringLiteral("Kuerzel"), {QStringLiteral("ABC")}));
    formMain.PageVote().DBGridVote().setFocus();
    QTest::keyClick(formMain.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(voteDialog.modes, QList<TVoteMode>{TVoteMode::Editieren}) << "the own vote";

    formMain.windowHandle()->close();
    EXPECT_FALSE(formMain.isVisible());
    EXPECT_EQ(reportedErrors.size(), 1);
    EXPECT_EQ(nutzerValue("ABC", "Intervall"), "2");
    EXPECT_EQ(nutzerValue("ABC", "Aktualisierung"), "1");
}

TEST_F(MainWindowTest, LostConnectionEndsTheProgramWithoutWritingTheUserRow)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    formMain.resize(1500, 850);
    forms::handleException(std::make_exception_ptr(db::EOleException(2013, "Lost connection")),
                           &formMain);
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_EQ(reportedErrors[0], "Verbindung zum Server wurde unterbrochen. Das Programm wird nun "
                                 "beendet.|Lost connection");
    EXPECT_FALSE(formMain.PageVote().TimerAktualisierung().isActive());
    // The program's own message loop takes the posted end.
    EXPECT_EQ(runTheProgramLoop(std::chrono::seconds(2)), 1);
    formMain.close();
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "935");
}

// A closing write whose connection cannot be opened on any database, as after a reconnect to a
// database that is not there, is reported once and ends the program as a lost connection does:
// the window never stays unclosable.
TEST_F(MainWindowTest, AClosingWriteThatReachesNoDatabaseEndsTheProgram)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    formMain.resize(1500, 850);
    EXPECT_THROW(dm->pConnectNew(databaseName + "_fehlt"), db::DatabaseError);
    ASSERT_FALSE(dm->SQLConnectionZMB.isOpen());
    formMain.close();
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].startsWith("Verbindung zum Server wurde unterbrochen. Das "
                                             "Programm wird nun beendet.|"))
        << reportedErrors[0].toStdString();
    EXPECT_TRUE(reportedErrors[0].contains(databaseName + "_fehlt"))
        << reportedErrors[0].toStdString();
    EXPECT_EQ(runTheProgramLoop(std::chrono::seconds(2)), 1);
    EXPECT_TRUE(formMain.close());
    EXPECT_EQ(reportedErrors.size(), 1);
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "935");
}

TEST_F(MainWindowTest, OtherExceptionsNameTheirClassAndSender)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    QObject::connect(&formMain.PageVote(), &TPageVote::JvBitBtnPrintClick,
                     [] { throw db::DatabaseError(1064, "Syntaxfehler"); });
    formMain.PageVote().JvBitBtnPrint().Click();
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_EQ(reportedErrors[0], "[DatabaseError in JvBitBtnPrint ]|Syntaxfehler");
    EXPECT_TRUE(formMain.isVisible());
}

// A node of a cluster that lost the others refuses every statement (1047). The refresh tells
// once that the list cannot be read and goes on quietly; every action of the person that meets
// the same is told, each click once however often what it sets off meets it. A lock wait in the
// refresh's read is the node's wait to catch up running out, told already; in an action on a
// server that is ready it is a row another workstation holds and keeps its own report. Another
// error of the refresh is reported, and only logged while it fails again for that reason. Once
// a tick reads the list again, or the person switches the refresh on anew, the refresh tells
// again.
TEST_F(MainWindowTest, ANodeNotReadyIsToldToEveryActionAndOncePerOutageByTheRefresh)
{
    TFormMain &formMain = loggedInWithARefreshEverySecond();
    const auto tick = [this] { waitForAListRead(); };
    letThePrintClickFail();
    auto *refresh = formMain.PageVote().findChild<QAbstractButton *>("DBCheckBoxIntervall");
    ASSERT_NE(refresh, nullptr);
    const db::DatabaseError notReady(1047, "WSREP has not yet prepared node for application use");
    const db::DatabaseError held(1205, "Lock wait timeout exceeded; try restarting transaction");
    const QString toldByTheRefresh = "Der Datenbankserver ist im Moment nicht bereit.\nDie "
                                     "Vote-Liste kann erst wieder gelesen werden, wenn er wieder "
                                     "bereit ist.|" +
                                     notReady.message();
    const QString toldToAnAction = "Der Datenbankserver ist im Moment nicht bereit.\nEs wurde "
                                   "nichts gespeichert; bis er wieder bereit ist, kann nichts "
                                   "gelesen oder gespeichert werden.|" +
                                   notReady.message();

    listReadError = notReady;
    tick();
    ASSERT_EQ(reportedErrors, QStringList{toldByTheRefresh});
    tick();
    printClickError = notReady;
    clickPrint();
    clickPrint();
    tick();
    EXPECT_EQ(reportedErrors, (QStringList{toldByTheRefresh, toldToAnAction, toldToAnAction}));

    listReadError = held;
    tick();
    printClickError = held;
    clickPrint();
    tick();
    ASSERT_EQ(reportedErrors.size(), 5);
    EXPECT_EQ(reportedErrors[3], "[DatabaseError in FormMain ]|" + held.message());
    EXPECT_EQ(reportedErrors[4], "[DatabaseError in JvBitBtnPrint ]|" + held.message());

    const db::DatabaseError gone(1146, "Table 'vote' doesn't exist");
    listReadError = gone;
    tick();
    tick();
    ASSERT_EQ(reportedErrors.size(), 6);
    EXPECT_EQ(reportedErrors[5], "[DatabaseError in TimerAktualisierung ]|" + gone.message());
    EXPECT_EQ(loggedErrors,
              QStringList{"[DatabaseError in TimerAktualisierung ]|" + gone.message()});

    listReadError.reset();
    tick();
    listReadError = notReady;
    tick();
    ASSERT_EQ(reportedErrors.size(), 7);
    EXPECT_EQ(reportedErrors[6], toldByTheRefresh);

    clickMark(refresh);
    ASSERT_FALSE(refresh->isChecked());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !formMain.PageVote().TimerAktualisierung().isActive(); }, 5000));
    clickMark(refresh);
    tick();
    tick();
    ASSERT_EQ(reportedErrors.size(), 8);
    EXPECT_EQ(reportedErrors[7], toldByTheRefresh);
    EXPECT_TRUE(formMain.PageVote().TimerAktualisierung().isActive());
}

// On a single server the refresh's read waits for no row: a lock wait there is a cluster node's
// wait to catch up with the others running out, also while the node still says it is ready.
// Here another session holds the order list's table. The refresh tells that the list cannot be
// read, once per outage, never in a report of its own; a tick that reads the list ends the
// outage, and the next one is told again.
TEST_F(MainWindowTest, ALockWaitInTheRefreshsReadIsToldAsTheNodeNotReadyOncePerOutage)
{
    loggedInWithARefreshEverySecond();
    const QString toldByTheRefresh = TNotReadyNotice::fsMeldungLesen() +
                                     "|Lock wait timeout exceeded; try restarting transaction";
    for (int outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE(outage);
        std::unique_ptr<TKolmSQLConnection> holder = holdTables("vote WRITE");
        for (int tick = 0; tick < 3; ++tick)
            waitForAListRead();
        holder.reset();
        waitForAListRead();
        waitForAListRead();
        EXPECT_EQ(reportedErrors, QStringList(outage, toldByTheRefresh))
            << reportedErrors.join('\n').toStdString();
    }
    EXPECT_TRUE(loggedErrors.isEmpty()) << loggedErrors.join('\n').toStdString();
}

// Fault: the refused deletion left the order list closed; every refresh after it reported
// "Diese Operation kann bei einer geschlossenen Datenmenge nicht ausgeführt werden.", also once
// the server took deletions again (main-window-vote-after-a-refused-deletion.png).
TEST_F(MainWindowTest, ADeletionTheServerRefusesIsToldOnceAndTheListStaysWithTheRefresh)
{
    arrangeVotesOfSeveralUsers();
    otherWorkstation().exec("UPDATE nutzer SET Intervall = 1 WHERE Kuerzel = 'ABC'");
    TFormMain &formMain = loggedInMainWindow("abc");
    TRecordingVoteDialog voteDialog;
    formMain.setVoteDialog(voteDialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formMain));
    int ticks = 0;
    QObject::connect(&formMain.PageVote().TimerAktualisierung(), &QTimer::timeout,
                     [&] { ++ticks; });
    const auto waitForTicks = [&](int count) {
        const int until = ticks + count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= until; }, 5000 * count));
    };
    forms::DBGrid &orders = formMain.PageVote().DBGridVote();
    clickThroughTheWindow(orders.viewport(), orders.cellRect(0, 0).center());
    ASSERT_EQ(QApplication::focusWidget(), &orders);
    ASSERT_EQ(dm->fsVoteKuerzel(), "ABC");
    execAdmin(QStringLiteral("CREATE TRIGGER zmb_test_refuse BEFORE DELETE ON vote FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Gesperrt'"));
    QTest::keyClick(formMain.windowHandle(), Qt::Key_Delete);
    waitForTicks(2);
    execAdmin(QStringLiteral("DROP TRIGGER zmb_test_refuse"));
    waitForTicks(1);
    ASSERT_EQ(reportedErrors.size(), 1) << reportedErrors.join('\n').toStdString();
    EXPECT_TRUE(reportedErrors[0].endsWith("|Gesperrt")) << reportedErrors[0].toStdString();
    EXPECT_EQ(orders.model()->rowCount(), 4);
    EXPECT_EQ(formMain.PageVote().StringGridAbrechnung().RowCount(), 5);
    saveRendering(formMain.grab().toImage(),
                  QStringLiteral("main-window-vote-after-a-refused-deletion.png"));
}

// The refresh keeps ticking while the person reads a report: it must not put a report of its
// own on top, which the report window's own loop could only show as a plain box with the
// server's line, nor take its one notice of the outage with it. Its German notice comes once the
// report is closed.
TEST_F(MainWindowTest, TheRefreshWaitsWhileAReportIsOpenAndTellsTheOutageAfterIt)
{
    TFormMain &formMain = loggedInWithARefreshEverySecond();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formMain));
    const db::DatabaseError notReady(1047, "WSREP has not yet prepared node for application use");
    printClickError = notReady;
    letThePrintClickFail();
    reportInTheRealWindow();
    answerTheReport([this] { clickPrint(); },
                    [&] {
                        listReadError = notReady;
                        const int before = listReads;
                        QTest::qWait(2500);
                        EXPECT_EQ(listReads, before)
                            << "the refresh read while the report was open";
                    });
    ASSERT_EQ(reportedErrors.size(), 1);
    const ReportSeen refresh = answerTheReport([this] { waitForAListRead(); });
    EXPECT_TRUE(refresh.text.startsWith(TNotReadyNotice::fsMeldungLesen().replace('\n', "\r\n")))
        << refresh.text.toStdString();
    waitForAListRead();
    waitForAListRead();
    EXPECT_EQ(reportedErrors.size(), 2);
}

// A refresh read failing again for the reason it was told for is only logged. Fault: with a log
// that could not be written, the log's error left the refresh and was reported on every tick,
// naming the log file. The log's failure is told once, the refresh waiting meanwhile; the ticks
// after it go on quietly.
TEST_F(MainWindowTest, ARefreshFailingAgainWithALogThatCannotBeWrittenTellsThatOnceOnly)
{
    startTheErrorReportsRun();
    TFormMain &formMain = loggedInWithARefreshEverySecond();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formMain));
    logInTheRealLog(*dm);
    setLogWritable(false);
    listReadError = db::DatabaseError(1146, "Table 'zmb.vote' doesn't exist");
    waitForAListRead();
    ASSERT_EQ(reportedErrors.size(), 1);
    QString told;
    {
        RealMessageBoxes realBoxes;
        answerModalWindow<forms::MessageBox>(
            [this] { waitForAListRead(); },
            [&](forms::MessageBox &box) {
                told = box.text();
                const int before = listReads;
                QTest::qWait(2500);
                EXPECT_EQ(listReads, before) << "the refresh read while the box was open";
                QTest::mouseClick(box.buttonFor(forms::mbOK), Qt::LeftButton);
            });
    }
    MessageBoxRecorder boxes;
    waitForAListRead();
    waitForAListRead();

    EXPECT_TRUE(told.startsWith("Das Fehlerprotokoll kann im Ordner \"" + logFolder() + "\""))
        << told.toStdString();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(reportedErrors.size(), 1) << reportedErrors.join('\n').toStdString();
    EXPECT_EQ(loggedErrors.size(), 3);
}

TEST_F(MainWindowTest, SameNewShortNameOnTwoWorkstationsReadsTheFirstRow)
{
    dm = connectedDataModule();
    dm->Kuerzel = QStringLiteral("NEU");
    dm->ClientDataSetNutzer.params().byName(u"Kuerzel").setText("NEU");
    dm->ClientDataSetNutzer.open();
    addUser("NEU"); // the other workstation is quicker
    dm->pNeuerNutzer();
    EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Kuerzel").text(), "NEU");
    EXPECT_EQ(dm->ClientDataSetNutzer.recordCount(), 1);
}

TEST_F(MainWindowTest, PagesCannotBeChangedInEditModeAndTheDateShowsOnlyOnTheVotePage)
{
    TFormMain &formMain = loggedInMainWindow("abc", {"/admin"});
    EXPECT_TRUE(formMain.fbListDateShown());
    EXPECT_TRUE(formMain.fsListDate().startsWith("Liste vom "));
    clickTab(formMain.PageStatistik());
    EXPECT_EQ(formMain.PageControlZMB().ActivePage(), &formMain.PageStatistik());
    EXPECT_FALSE(formMain.fbListDateShown());

    formMain.session().bEdit = true;
    clickTab(formMain.PageVote());
    EXPECT_EQ(formMain.PageControlZMB().ActivePage(), &formMain.PageStatistik());
    formMain.session().bEdit = false;
    clickTab(formMain.PageVote());
    EXPECT_TRUE(formMain.fbListDateShown());
}

TEST_F(MainWindowTest, SettingsTabOnlyForAdministrators)
{
    TFormMain &user = loggedInMainWindow("abc");
    EXPECT_FALSE(user.PageControlZMB().TabVisible(&user.PageEinstellungen()));
    EXPECT_FALSE(user.session().bAdmin);
    TFormMain &admin = loggedInMainWindow("abc", {"/Admin"});
    EXPECT_TRUE(admin.PageControlZMB().TabVisible(&admin.PageEinstellungen()));
    EXPECT_TRUE(admin.session().bAdmin);
}

TEST_F(MainWindowTest, EnterOnTheSettingsPageClicksSaveAndConnect)
{
    TFormMain &formMain = loggedInMainWindow("abc", {"/admin"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
    clickTab(formMain.PageEinstellungen());
    auto *server = formMain.PageEinstellungen().findChild<QLineEdit *>("KolmEditServerIP");
    server->setText("127.0.0.1:1");
    server->setFocus();
    MessageBoxRecorder boxes;
    QTest::keyClick(server, Qt::Key_Return);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              "Verbindung fehlgeschlagen. Sind die Angaben korrekt und der Server erreichbar?");
}

TEST_F(MainWindowTest, WithoutNotificationAreaTheCloseBoxCloses)
{
    forms::TrayIcon::setAvailabilityCheck([] { return false; });
    TFormMain &formMain = loggedInMainWindow("abc", {"/systray"});
    EXPECT_FALSE(formMain.JvTrayIconMain().Active());
    formMain.resize(1290, 800);
    EXPECT_TRUE(formMain.close());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "1290");
}

TEST_F(MainWindowTest, WithNotificationAreaTheCloseBoxHidesAndADoubleClickComesBack)
{
    forms::TrayIcon::setAvailabilityCheck([] { return true; });
    TFormMain &formMain = loggedInMainWindow("abc", {"/systray"});
    ASSERT_TRUE(formMain.JvTrayIconMain().Active());
    EXPECT_FALSE(formMain.close());
    EXPECT_FALSE(formMain.isVisible());
    EXPECT_FALSE(formMain.PageVote().TimerAktualisierung().isActive());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "935");

    formMain.JvTrayIconmAINDblClick();
    EXPECT_TRUE(formMain.isVisible());
    EXPECT_TRUE(formMain.PageVote().TimerAktualisierung().isActive());

    formMain.SchliessenClick();
    EXPECT_FALSE(formMain.isVisible());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "1280");
}

TEST_F(MainWindowTest, DesktopSessionEndWritesTheUserRow)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    formMain.resize(1333, 777);
    EXPECT_TRUE(formMain.fbSessionEnde());
    EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), "1333");
    EXPECT_FALSE(formMain.isVisible());
}

TEST_F(MainWindowTest, AboutButtonShowsTheAboutBox)
{
    TFormMain &formMain = loggedInMainWindow("abc");
    forms::Form about;
    formMain.setFormAbout(&about);
    QTimer::singleShot(0, &about, [&about] { about.setModalResult(forms::mrOk); });
    formMain.SpeedButtonAboutClick();
    EXPECT_EQ(about.ModalResult(), forms::mrOk);
}

// The window as a user sees it: main-window-vote.png and main-window-settings.png.
TEST_F(MainWindowTest, Renders)
{
    arrangeVotesOfSeveralUsers();
    TFormMain &formMain = loggedInMainWindow("abc", {"/admin"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
    formMain.PageVote().DBGridVote().setFocus();
    formMain.PageVote().DBGridVote().dataModel().setCurrentRow(1);
    QApplication::processEvents();
    saveRendering(renderWidget(formMain), "main-window-vote.png");

    storeConnection(serverValues());
    clickTab(formMain.PageEinstellungen());
    QApplication::processEvents();
    saveRendering(renderWidget(formMain), "main-window-settings.png");
}

// At the window's smallest size every shown control of every page lies whole inside its parent
// and the window, none squeezed to a sliver: main-window-smallest-<page>.png.
TEST_F(MainWindowTest, EveryPageFitsTheSmallestWindow)
{
    arrangeVotesOfSeveralUsers();
    TFormMain &formMain = loggedInMainWindow("abc", {"/admin"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
    formMain.resize(formMain.minimumSize());
    const std::function<void(const QWidget &)> expectFitting = [&](const QWidget &parent) {
        for (const QWidget *child : parent.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isVisible())
                continue;
            const QRect inWindow(child->mapTo(&formMain, QPoint()), child->size());
            EXPECT_TRUE(parent.rect().contains(child->geometry()) &&
                        formMain.rect().contains(inWindow) && child->width() >= 6 &&
                        child->height() >= 6)
                << child->metaObject()->className() << " " << child->objectName().toStdString();
            expectFitting(*child);
        }
    };
    for (int index = 0; index < formMain.PageControlZMB().PageCount(); ++index) {
        QWidget *page = formMain.PageControlZMB().Pages(index);
        SCOPED_TRACE(page->objectName().toStdString());
        clickTab(*page);
        QApplication::processEvents();
        expectFitting(formMain);
        saveRendering(
            renderWidget(formMain),
            QStringLiteral("main-window-smallest-%1.png").arg(page->objectName().toLower()));
    }
}

// Working by keyboard, Tab and Shift+Tab take the focus out of every grid of the window and leave
// its row as it was; only the order list moves between its columns with them.
TEST_F(MainWindowTest, TabLeavesEveryGridButTheOrderListWhichMovesBetweenColumns)
{
    arrangeVotesOfSeveralUsers();
    const int trattoria = addProvider("Trattoria");
    addFavourite("ABC", addDish(trattoria, "Lasagne", "9.00"), 2, 1);
    addFavourite("ABC", addDish(trattoria, "Risotto", "8.00"), 1, 0);
    TFormMain &formMain = loggedInMainWindow("abc");
    formMain.PageVote().pStopRefresh();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formMain));
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> tabs[] = {{Qt::Key_Tab, Qt::NoModifier},
                                                              {Qt::Key_Backtab, Qt::ShiftModifier}};
    const struct
    {
        QWidget *page;
        const char *grid;
    } grids[] = {{&formMain.PageVote(), "StringGridAbrechnung"},
                 {&formMain.PageKarte(), "DBGridAnbieter"},
                 {&formMain.PageStatistik(), "DBGridStatistik"}};
    for (const auto &shown : grids) {
        SCOPED_TRACE(shown.grid);
        clickTab(*shown.page);
        auto *grid = shown.page->findChild<QAbstractItemView *>(shown.grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->model()->rowCount(), 2);
        for (const auto &[key, modifiers] : tabs) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(1, 0)).center());
            ASSERT_EQ(QApplication::focusWidget(), grid);
            press(key, modifiers);
            EXPECT_NE(QApplication::focusWidget(), grid) << key;
            EXPECT_EQ(grid->currentIndex().row(), 1) << key;
        }
    }

    clickTab(formMain.PageVote());
    forms::DBGrid &orders = formMain.PageVote().DBGridVote();
    QTest::mouseClick(orders.viewport(), Qt::LeftButton, {}, orders.cellRect(1, 0).center());
    ASSERT_EQ(QApplication::focusWidget(), &orders);
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(orders.currentIndex(), orders.model()->index(1, 1));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(orders.currentIndex(), orders.model()->index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), &orders);
}

// A description with line breaks (Enter is allowed there) shows on one line wherever one line
// shows it, each break as a blank: in the order list, the statistics and the dish tiles of
// FAVORITEN (main-window-description-<view>.png).
TEST_F(MainWindowTest, ADescriptionWithLineBreaksShowsOnOneLine)
{
    // Line breaks take no room where blanks do, so a tile cuts the text elsewhere with them.
    const QString described = QStringLiteral(
        "mit Tomaten,%1Mozzarella,%1Basilikum%1und Oregano%1aus dem%1eigenen Garten");
    const int dish =
        addDish(addProvider("Pizzeria Napoli"), "Margherita", "6.50", described.arg(QChar(u'\n')));
    addVote("ABC", dish, 1);
    addFavourite("ABC", dish, 1, 1);
    const std::pair<const char *, const char *> views[] = {{"TabSheetVote", "DBGridVote"},
                                                           {"TabSheetStatistik", "DBGridStatistik"},
                                                           {"TabSheetKarte", "DBCtrlGridGerichte"}};
    // Each view as a window just logged in shows it.
    const auto shown = [&] {
        TFormMain &formMain = loggedInMainWindow("abc");
        formMain.PageVote().pStopRefresh();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&formMain));
        std::vector<QImage> seen;
        for (const auto &[page, view] : views) {
            clickTab(*formMain.findChild<QWidget *>(QString::fromLatin1(page)));
            QApplication::processEvents();
            seen.push_back(renderWidget(*formMain.findChild<QWidget *>(QString::fromLatin1(view))));
        }
        return seen;
    };
    const std::vector<QImage> withBreak = shown();
    db::Params params;
    params.add(QStringLiteral("Beschreibung")).setText(described.arg(QChar(u' ')));
    otherWorkstation().exec(QStringLiteral("UPDATE gerichte SET Beschreibung = :Beschreibung"),
                            params);
    const std::vector<QImage> withBlank = shown();
    for (std::size_t n = 0; n < std::size(views); ++n) {
        EXPECT_TRUE(withBreak.at(n) == withBlank.at(n)) << views[n].second;
        saveRendering(withBreak.at(n),
                      QStringLiteral("main-window-description-%1.png").arg(views[n].second));
    }
}

} // namespace

TEST_F(MainWindowTest, TheOrderListAndTheStatisticsOpenTheVoteDialog)
{
    const int dish = addDish(addProvider("Pizzeria Napoli"), "Margherita", "6.50");
    addVote("ABC", dish, 2);
    addFavourite("ABC", dish, 2, 0);
    TFormMain &formMain = loggedInMainWindow("abc");
    TRecordingVoteDialog voteDialog;
    formMain.setVoteDialog(voteDialog);

    emit formMain.PageVote().DBGridVoteDblClick(); // an own vote: change it
    emit formMain.PageVote().VoteEntfernenClick();
    EXPECT_EQ(voteDialog.modes, QList<TVoteMode>{TVoteMode::Editieren});
    EXPECT_TRUE(dm->ClientDataSetVote.isEmpty());
}
