/*
 * Tests the program start: which /id= argument becomes the login Kuerzel, the login dialog when no
 * argument fits, the help overview with /admin, a failing login, errors that escape the message
 * loop, and ending the program from the tray icon's menu. run builds a main window and a
 * TProgramStart whose login dialog and message loop are callbacks that count their calls and
 * answer as the test sets. The last test instead runs the whole program through fiRunProgram with
 * a real message loop and a timer that ends it should it hang.
 */
#include "app/forms/ProgramStart.h"

#include "app/core/DBConnectionSetup.h"
#include "app/forms/PageEinstellungen.h"

#include "controls/KolmFixedStuff.h"
#include "platform/core/Abort.h"
#include "platform/db/DatabaseError.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/TrayIcon.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ProgramStartTest : public MainWindowFixture
{
protected:
    // Runs the start with a login dialog that answers loginAnswer and a message loop that
    // runs inTheLoop and returns.
    int run(const QStringList &arguments, std::optional<QString> loginAnswer = std::nullopt)
    {
        TFormMain &formMain = createMainWindow(arguments);
        TProgramStart start(
            *dm, formMain,
            [this, loginAnswer] {
                ++loginFormsShown;
                // std::nullopt stands for a cancelled dialog; a string is the Kuerzel confirmed in
                // it.
                return loginAnswer;
            },
            [this] {
                ++messageLoops;
                // inTheLoop may throw, which lets a test send an error out of the message loop.
                if (inTheLoop)
                    inTheLoop();
                return 0;
            });
        // The result is the program's exit code: 0 after a normal end or a cancelled login, 1
        // after a reported error, as the tests below expect.
        return start.fiRun(arguments);
    }

    QString shownID() const
    {
        return window->findChild<TKolmLabel *>(QStringLiteral("LabelShowID"))->text();
    }

    int loginFormsShown = 0;
    int messageLoops = 0;
    std::function<void()> inTheLoop;
};

TEST_F(ProgramStartTest, DirectLoginKeepsTheTypedCaseAsSortKey)
{
    // The Kuerzel is stored upper-case, ABC, while the session keeps the typed abc.
    EXPECT_EQ(run({"/ID=abc"}), 0);
    EXPECT_EQ(dm->Kuerzel, "ABC");
    EXPECT_EQ(window->session().sID, "abc");
    EXPECT_EQ(shownID(), "ID: ABC");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messageLoops, 1);
    EXPECT_EQ(loginFormsShown, 0);
}

TEST_F(ProgramStartTest, DirectLoginPassesOverNamesThatDoNotFit)
{
    const QString emoji = QStringLiteral("🌶");
    // An argument that is too long (eight letters already are) or empty is passed over and the
    // next /id= tried; when none fits the dialog opens. Text before /id= and ß are accepted, an
    // emoji is refused with a message.
    const struct
    {
        QStringList arguments;
        QString kuerzel; // empty: the login dialog opens
        int messages;    // the name holds characters the database cannot store
    } cases[] = {
        {{"/id=abcdefgh", "/id=xy"}, "XY", 0},
        {{"/id=abcdefghijklmno"}, "", 0},
        {{"/id=a"}, "A", 0},
        {{"/id="}, "", 0},
        {{"x/id=ab"}, "AB", 0},
        {{"/id=großß"}, "GROßß", 0},
        {{"/id=a" + emoji}, "", 1},
        {{"/id=" + emoji, "/id=xy"}, "XY", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // run is called once per case, so the dialog counter and the recorder start anew each
        // time.
        loginFormsShown = 0;
        MessageBoxRecorder boxes;
        run(c.arguments);
        EXPECT_EQ(dm->Kuerzel, c.kuerzel);
        EXPECT_EQ(loginFormsShown, c.kuerzel.isEmpty() ? 1 : 0);
        // ASSERT, so that boxes.last() is only read when a box was counted.
        ASSERT_EQ(boxes.count(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(boxes.last().text.startsWith("Das Kürzel enthält Zeichen, die die "
                                                     "Datenbank nicht speichern kann"));
        }
    }
}

TEST_F(ProgramStartTest, ConfirmedLoginDialogLogsInAndRunsTheLoop)
{
    // The dialog's answer XYZ becomes the Kuerzel.
    EXPECT_EQ(run({}, QStringLiteral("XYZ")), 0);
    EXPECT_EQ(dm->Kuerzel, "XYZ");
    EXPECT_EQ(messageLoops, 1);
}

TEST_F(ProgramStartTest, CancelledLoginDialogEndsWithoutWindow)
{
    // No answer from the dialog ends the start with 0 before any loop runs.
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(messageLoops, 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgramStartTest, HelpWithAdminShowsTheOverviewAndEndsWithoutLoginDialog)
{
    MessageBoxRecorder boxes;
    // /? ends the start after the overview box, yet /admin has already made the settings tab
    // visible.
    EXPECT_EQ(run({"/admin", "/?"}), 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, "Übersicht");
    EXPECT_EQ(boxes.last().type, forms::mtInformation);
    EXPECT_TRUE(boxes.last().text.startsWith("/admin = Startet das Programm im Admin-Modus."));
    EXPECT_TRUE(boxes.last().text.endsWith("/? = Öffnen dieser Übersicht."));
    EXPECT_EQ(loginFormsShown, 0);
    EXPECT_EQ(messageLoops, 0);
    EXPECT_TRUE(window->PageControlZMB().TabVisible(&window->PageEinstellungen()));
}

TEST_F(ProgramStartTest, LoginFailureEndsInTheErrorReport)
{
    // With these tables gone the login fails; run returns 1 and the error report is the only sign
    // of it.
    execAdmin(QStringLiteral("DROP TABLE vote, favoriten, nutzer"));
    EXPECT_EQ(run({"/id=abc"}), 1);
    EXPECT_EQ(messageLoops, 0);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].startsWith("Die Anmeldung ist fehlgeschlagen."))
        << reportedErrors[0].toStdString();
}

// An error that leaves the message loop all the same is reported by the main window's handler,
// never silently, and ends the program; also the silent abort, which ends there only inside it.
TEST_F(ProgramStartTest, AnErrorLeavingTheMessageLoopIsReportedAndEndsTheProgram)
{
    // A database error and the silent abort both come out in the report format "[type in FormMain
    // ]|message".
    const struct
    {
        std::function<void()> throwing;
        QString report;
    } cases[] = {
        {[] { throw db::DatabaseError(1064, "Syntaxfehler"); },
         "[DatabaseError in FormMain ]|Syntaxfehler"},
        {[] { throw core::EAbort("Abgebrochen"); }, "[EAbort in FormMain ]|Abgebrochen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report.toStdString());
        // The report list and the loop counter outlive each run, so they are cleared per case.
        reportedErrors.clear();
        messageLoops = 0;
        inTheLoop = c.throwing;
        // The loop ran once and threw, and the start ends with 1 even for the abort.
        EXPECT_EQ(run({"/id=abc"}), 1);
        EXPECT_EQ(messageLoops, 1);
        ASSERT_EQ(reportedErrors.size(), 1);
        EXPECT_EQ(reportedErrors[0], c.report);
    }
}

// "Schließen" chosen with the mouse from the icon's menu while the program block's message loop
// runs: the close path writes the user's row, the icon goes and the program ends with 0,
// whether the window is shown or hidden in the notification area.
TEST_F(ProgramStartTest, SchliessenInTheIconsMenuEndsTheProgram)
{
    // fiRunProgram takes its connection from the stored settings, so the server's values are
    // stored first.
    storeConnection(serverValues());
    // The tray icon counts as available for these runs; the check is reset at the end.
    forms::TrayIcon::setAvailabilityCheck([] { return true; });
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "versteckt" : "gezeigt");
        // A different width per case shows in the user's row which run wrote it.
        const int breite = hidden ? 1310 : 1320;
        // QPointer turns null once the icon is destroyed, which the check after the run relies on.
        QPointer<forms::TrayIcon> icon;
        const auto chooseSchliessen = [&](TFormMain &formMain) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
            formMain.resize(breite, 800);
            if (hidden) {
                // With the icon available, closing the window only hides it and returns false.
                EXPECT_FALSE(formMain.close()) << "the close box hides the window into the icon";
            }
            QMenu *menu = formMain.JvTrayIconMain().icon().contextMenu();
            // The menu is popped up at a fixed spot and Schließen clicked at the centre of its
            // action, as with the mouse.
            menu->popup(QPoint(100, 100));
            QAction *schliessen = formMain.findChild<QAction *>(QStringLiteral("Schliessen"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(schliessen).center());
        };
        // A guard against a loop that never ends, stopped with the case.
        QTimer guard;
        guard.setSingleShot(true);
        // Exit code 99 makes the exit code check fail instead of leaving the test hanging.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        // /id=abc logs in directly, so the login callback, which would cancel, is not relied on;
        // /systray puts up the icon.
        const int exitCode = fiRunProgram(
            TIniPaths(programFile()), {"/id=abc", "/systray"}, [] { return std::nullopt; },
            [&](TFormMain &formMain) {
                icon = &formMain.JvTrayIconMain();
                // Queued with no delay, so the menu is chosen once the program's loop runs.
                QTimer::singleShot(0, &formMain, [&] { chooseSchliessen(formMain); });
            });
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(icon.isNull());
        // The close path wrote the window's width into the user's row.
        EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), QString::number(breite));
    }
    forms::TrayIcon::setAvailabilityCheck({});
    // Restored for the tests that follow, since the run may change it.
    QApplication::setQuitOnLastWindowClosed(true);
}

} // namespace
