/*
 * Tests the settings page's "Verbinden" button, which reads the connection edits, checks the
 * values against the test server, and then either switches the data module to that database and
 * stores the values, or warns and leaves everything as it was. PageEinstellungenTest builds the
 * page directly over a data module opened for "ABC" and fills the edits with setText.
 * SettingsPageInWindowTest opens the admin main window and drives the same page with key events
 * and mouse clicks. MessageBoxRecorder and InputBoxRecorder capture the dialogs and supply their
 * answers. Databases and accounts that a test adds are dropped afterwards.
 */
#include "app/forms/PageEinstellungen.h"

#include "app/core/Session.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageVote.h"
#include "controls/KolmButton.h"
#include "platform/forms/PageControl.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/support/InputBoxRecorder.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PageEinstellungenTest : public MainWindowFixture
{
protected:
    // Must run before edit() or stored(), since both go through page and dm. Builds the page on a
    // data module opened for "ABC" and on this fixture's session.
    TPageEinstellungen &openPage()
    {
        dm = openedDataModule("ABC");
        page = std::make_unique<TPageEinstellungen>(*dm, session);
        return *page;
    }

    // Looks the edit up by object name and dereferences it, so every name the tests pass must
    // exist on the page.
    QLineEdit &edit(const char *name) { return *page->findChild<QLineEdit *>(name); }

    // Sets the text directly without key events, so these tests exercise only how the button reads
    // the edits, not typing.
    void typeValues(const TConnectionValues &values)
    {
        edit("KolmEditServerIP").setText(values.HostName);
        edit("KolmEditUser").setText(values.User_Name);
        edit("KolmEditPasswort").setText(values.Password);
        edit("KolmEditDatabase").setText(values.DataBase);
    }

    // Reads back what the connection setup has stored for this data module; the tests take an
    // empty HostName as proof that nothing was written.
    TConnectionValues stored() { return TDBConnectionSetup(*dm).fStoredValues(); }

    TSession session;
    std::unique_ptr<TPageEinstellungen> page;
};

// Only the empty edits take the stored values: the database edit prefilled with "andere" keeps its
// text after pShown, while the others are filled and the password stays masked.
TEST_F(PageEinstellungenTest, ShowingThePageFillsOnlyTheEmptyEdits)
{
    storeConnection(serverValues());
    TPageEinstellungen &settings = openPage();
    edit("KolmEditDatabase").setText("andere");
    settings.pShown();
    EXPECT_EQ(edit("KolmEditServerIP").text(), serverValues().HostName);
    EXPECT_EQ(edit("KolmEditPasswort").text(), server.password);
    EXPECT_EQ(edit("KolmEditDatabase").text(), "andere");
    EXPECT_EQ(edit("KolmEditPasswort").echoMode(), QLineEdit::Password);
}

TEST_F(PageEinstellungenTest, ExistingDatabaseReconnectsAndStoresTheSettings)
{
    TPageEinstellungen &settings = openPage();
    // Types the database name in upper case; the stored name must still be the server's spelling,
    // so the page stores the name as the server reports it rather than as typed.
    typeValues(serverValues(databaseName.toUpper()));
    // Created before the click so that it captures the box the click shows.
    MessageBoxRecorder boxes;
    settings.KolmButtonVerbinden().Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Verbindung erfolgreich hergestellt");
    EXPECT_EQ(boxes.last().caption, "Erfolg");
    EXPECT_TRUE(dm->SQLConnectionZMB.isOpen());
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
    EXPECT_TRUE(dm->ClientDataSetNutzer.isActive());
    EXPECT_EQ(stored().DataBase, databaseName) << "the server's spelling";
    EXPECT_EQ(stored().Password, server.password);
    EXPECT_TRUE(view.calls.contains("pGridFill"));
    EXPECT_EQ(view.calls.last(), "pEditfertig");
}

TEST_F(PageEinstellungenTest, RefusedServerChangesNothing)
{
    TPageEinstellungen &settings = openPage();
    TConnectionValues wrong = serverValues();
    // Appending "x" makes the server refuse the login; afterwards the old vote data set must still
    // be active and no host stored.
    wrong.Password += "x";
    typeValues(wrong);
    MessageBoxRecorder boxes;
    settings.KolmButtonVerbinden().Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              "Verbindung fehlgeschlagen. Sind die Angaben korrekt und der Server erreichbar?");
    EXPECT_EQ(boxes.last().type, forms::mtInformation);
    EXPECT_EQ(boxes.last().caption, "Fehler");
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
    EXPECT_TRUE(stored().HostName.isEmpty());
}

TEST_F(PageEinstellungenTest, MissingDatabaseDeclinedIsReportedAsFailure)
{
    TPageEinstellungen &settings = openPage();
    typeValues(serverValues(databaseName + "_neu"));
    MessageBoxRecorder boxes;
    // Answering No to the question about the missing database gives two boxes: the question first,
    // then the same failure text as for a refused login.
    boxes.answer(forms::mrNo);
    settings.KolmButtonVerbinden().Click();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].caption, "Benötigte Datenbank fehlt");
    EXPECT_EQ(boxes.last().text,
              "Verbindung fehlgeschlagen. Sind die Angaben korrekt und der Server erreichbar?");
    EXPECT_TRUE(stored().HostName.isEmpty());
}

TEST_F(PageEinstellungenTest, MissingDatabaseIsCreatedUnderTheNameAskedForAndConnected)
{
    const QString neu = databaseName + "_neu";
    TPageEinstellungen &settings = openPage();
    typeValues(serverValues(neu));
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    InputBoxRecorder inputs;
    settings.KolmButtonVerbinden().Click();
    // Read before the DROP below, because dropping the schema would remove the tables being
    // counted.
    const QString created = queryAdminValue(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1'")
            .arg(neu));
    // Dropped before any ASSERT, since a failing ASSERT returns from the test and would leave the
    // database on the server.
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(neu));
    ASSERT_EQ(inputs.count(), 1);
    EXPECT_EQ(inputs.last().caption, "Datenbankname eingeben");
    EXPECT_EQ(inputs.last().prompt, "Bitte geben Sie den Datenbankname an");
    // The value recorded for the name prompt must be the name typed into the page.
    EXPECT_EQ(inputs.last().value, neu);
    EXPECT_EQ(created, "6");
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "Datenbank erfolgreich erstellt");
    EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), neu);
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
    EXPECT_EQ(stored().DataBase, neu);
}

// The name given in the prompt is the database created, connected to and stored, also when it
// differs from the one typed into the page.
TEST_F(PageEinstellungenTest, TheDatabaseNamedInThePromptIsConnectedAndStored)
{
    const QString imPrompt = databaseName + "_prompt";
    TPageEinstellungen &settings = openPage();
    typeValues(serverValues(databaseName + "_feld"));
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    InputBoxRecorder inputs;
    // The prompt answers with a name different from the typed one, so the checks can tell which of
    // the two names the page used.
    inputs.answer(true, imPrompt);
    settings.KolmButtonVerbinden().Click();
    // Dropped before the checks for the same reason as above: a failure must not leave the
    // database behind.
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(imPrompt));
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
    EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), imPrompt);
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
    EXPECT_EQ(edit("KolmEditDatabase").text(), imPrompt);
    EXPECT_EQ(stored().DataBase, imPrompt);
}

// The settings page in the administrator's main window, used with the mouse and the keys.
class SettingsPageInWindowTest : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        // Resets the window first, so it is gone before the databases and the account it may still
        // be using are dropped. Only then does the base fixture tear down.
        window.reset();
        for (const QString &name : otherDatabases)
            execAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        if (!account.isEmpty())
            execAdmin(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(account, server.host));
        MainWindowFixture::TearDown();
    }

    // A further database on the test server, dropped after the test.
    QString otherDatabase(const QString &suffix)
    {
        // Recorded before the test creates the database, so TearDown drops it even when the test
        // fails part-way.
        otherDatabases << databaseName + suffix;
        return otherDatabases.last();
    }

    void clickTab(QWidget &page)
    {
        // Hides the base version and adds a check that the click really made this page the active
        // one.
        MainWindowFixture::clickTab(page);
        EXPECT_EQ(window->PageControlZMB().ActivePage(), &page);
    }

    void openSettings()
    {
        // Logs "abc" in with the "/admin" argument, then waits until the window is exposed so that
        // later clicks reach it.
        TFormMain &formMain = loggedInMainWindow("abc", {"/admin"});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&formMain));
        clickTab(formMain.PageEinstellungen());
    }

    // Types the values into the page's edits and clicks "Spei&chern und Verbinden".
    void saveAndConnect(const TConnectionValues &values)
    {
        TPageEinstellungen &page = window->PageEinstellungen();
        // Edit object names paired with the text to type, in the order the edits are filled.
        const std::pair<const char *, QString> edits[] = {{"KolmEditServerIP", values.HostName},
                                                          {"KolmEditUser", values.User_Name},
                                                          {"KolmEditPasswort", values.Password},
                                                          {"KolmEditDatabase", values.DataBase}};
        for (const auto &[name, text] : edits) {
            QLineEdit *edit = page.findChild<QLineEdit *>(name);
            edit->setFocus();
            // Ctrl+A followed by Delete clears whatever the page had already put into the edit,
            // using the keyboard as a user would.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            // As typed, also characters that have no key of their own.
            for (const QChar character : text)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                                    Qt::NoModifier);
            // In this void helper, ASSERT returns only from the helper, so the button is not
            // clicked when an edit did not take the typed text.
            ASSERT_EQ(edit->text(), text) << name;
        }
        QTest::mouseClick(&page.KolmButtonVerbinden(), Qt::LeftButton);
    }

    // A column of the user's row in another database.
    QString nutzerValueIn(const QString &database, const QString &column)
    {
        // Column and database are formatted into the SQL as given; the row is always the one with
        // Kuerzel 'ABC'.
        return queryAdminValue(QStringLiteral("SELECT %1 FROM `%2`.nutzer WHERE Kuerzel = 'ABC'")
                                   .arg(column, database));
    }

    QStringList otherDatabases;
    // An empty value means no account was created, and TearDown then skips DROP USER.
    QString account;
};

} // namespace

// Settings the program could not work with change nothing: the program stays on its database,
// the INI is not written, and a warning says why.
TEST_F(SettingsPageInWindowTest, RefusedSettingsChangeNothing)
{
    const QString passwordOutsideTheCodePage = QStringLiteral("geheim\u2713");
    // Each case's arrange prepares the server and returns the values to type. Only the start of
    // each warning is compared, using startsWith.
    const struct
    {
        const char *name;
        std::function<TConnectionValues()> arrange;
        QString warning; // its start
    } cases[] = {
        {"password the INI cannot hold",
         [&] {
             // An account the server accepts with that password.
             account = databaseName;
             execAdmin(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'; GRANT ALL ON "
                                      "`%4`.* TO '%1'@'%2'")
                           .arg(account, server.host, passwordOutsideTheCodePage, databaseName));
             TConnectionValues values = serverValues();
             values.User_Name = account;
             values.Password = passwordOutsideTheCodePage;
             return values;
         },
         "Das Passwort enthält Zeichen, die nicht gespeichert werden können."},
        {"empty database",
         [&] {
             const QString leer = otherDatabase("_leer");
             execAdmin(QStringLiteral("CREATE DATABASE `%1`").arg(leer));
             return serverValues(leer);
         },
         "Der Datenbank \"" + databaseName + "_leer\" fehlen Tabellen des Programms (anbieter"},
        {"database of another program",
         [&] {
             const QString fremd = otherDatabase("_fremd");
             execAdmin(QStringLiteral("CREATE DATABASE `%1`; CREATE TABLE `%1`.anbieter (id INT)")
                           .arg(fremd));
             return serverValues(fremd);
         },
         "Der Datenbank \"" + databaseName +
             "_fremd\" fehlen Tabellen des Programms (einstellungen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before openSettings, so the account or database exists before the page tries to
        // connect.
        const TConnectionValues values = c.arrange();
        openSettings();
        MessageBoxRecorder boxes;
        saveAndConnect(values);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(c.warning)) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().type, forms::mtWarning);
        EXPECT_EQ(boxes.last().caption, "Fehler");
        EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
        // The connection must still point at the fixture's own database and user, not at the
        // refused values.
        EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), databaseName);
        EXPECT_EQ(dm->SQLConnectionZMB.paramValue(u"User_Name"), server.user);
        EXPECT_TRUE(dm->ClientDataSetVote.isActive());
        EXPECT_TRUE(TDBConnectionSetup(*dm).fStoredValues().HostName.isEmpty());
    }
}

// "Ja" to creating a missing database, then no name from the prompt (cancelled, or a name it
// refuses) goes on as "Nein": nothing is created, the program stays on its database with its
// lists open, says that it did not connect, stores nothing and closes as always.
TEST_F(SettingsPageInWindowTest, NoNameFromThePromptGoesOnAsNo)
{
    const QString fehlt = otherDatabase("_fehlt");
    const QString question = QStringLiteral(
        "Die angegebene Datenbank ist nicht vorhanden. Soll sie jetzt angelegt werden?");
    // Holds a backtick, a quote and a semicolon, none of which the name rule quoted in the
    // expected box allows.
    const QString refused = QStringLiteral("zm`b'2;x");
    const struct
    {
        const char *name;
        bool accepted;
        QString answer;
        QStringList boxes;
    } cases[] = {
        {"cancelled", false, QString(), {question}},
        {"refused name",
         true,
         refused,
         {question, "'" + refused +
                        "' ist kein zulässiger Name: erlaubt sind Buchstaben, Ziffern, _ und $, "
                        "höchstens 64 Zeichen"}},
    };
    // Incremented before each close, to 1301 in the first case and 1302 in the second, so each
    // check sees a width the previous case did not write.
    int breite = 1300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openSettings();
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        InputBoxRecorder inputs;
        inputs.answer(c.accepted, c.answer);
        saveAndConnect(serverValues(fehlt));
        ASSERT_EQ(inputs.count(), 1);
        QStringList shown;
        for (const auto &box : boxes.shown())
            shown << box.text;
        // Expects exactly the case's boxes followed by the failure box, in that order, with no
        // additional boxes.
        EXPECT_EQ(shown, c.boxes + QStringList{"Verbindung fehlgeschlagen. Sind die Angaben "
                                               "korrekt und der Server erreichbar?"});
        EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
        // A count of 0 in information_schema.schemata shows that the database was not created.
        EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM "
                                                 "information_schema.schemata WHERE "
                                                 "schema_name = '%1'")
                                      .arg(fehlt)),
                  "0");
        EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), databaseName);
        EXPECT_TRUE(dm->SQLConnectionZMB.isOpen());
        EXPECT_TRUE(dm->ClientDataSetAnbieter.isActive());
        EXPECT_TRUE(dm->ClientDataSetNutzer.isActive());
        EXPECT_TRUE(dm->ClientDataSetVote.isActive());
        EXPECT_TRUE(dm->ClientDataSetGerichte.isActive());
        EXPECT_TRUE(TDBConnectionSetup(*dm).fStoredValues().HostName.isEmpty());

        // Closing must still succeed and write the window width, as it would without the failed
        // switch.
        window->resize(++breite, 800);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(nutzerValue("ABC", "Fenster_Breite"), QString::number(breite));
    }
}

// After switching to another database the user works there as after a login there: the user's
// row exists (made when missing), the vote page shows its refresh settings and keeps
// refreshing, votes and stars are stored, and the closing writes the window size into it.
TEST_F(SettingsPageInWindowTest, SwitchingDatabasesLogsTheUserInThere)
{
    const struct
    {
        const char *name;
        // In the created case the database does not exist yet and is made through the page's
        // question and name prompt, the default answers giving the expected interval "5".
        // Otherwise the row inserted below with Intervall 30 must be the one that is read.
        bool created; // on the page, else already there with the user's own row
        QString intervall;
    } cases[] = {{"created on the page", true, "5"}, {"already there", false, "30"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = otherDatabase(c.created ? "_neu" : "_da");
        if (!c.created) {
            // Lays out the database with the SQL returned by fsMakeSQLToSeachForDatabases, then
            // inserts the user's row.
            execAdmin(TDataModuleMain::fsMakeSQLToSeachForDatabases(other));
            execAdmin(QStringLiteral("INSERT INTO `%1`.nutzer (Kuerzel, Intervall, "
                                     "Aktualisierung) VALUES ('ABC', 30, 0)")
                          .arg(other));
        }
        openSettings();
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        InputBoxRecorder inputs;
        saveAndConnect(serverValues(other));
        EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
        ASSERT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), other);
        EXPECT_EQ(nutzerValueIn(other, "Kuerzel"), "ABC");
        TPageVote &votePage = window->PageVote();
        EXPECT_TRUE(votePage.fbAktualisieren()) << "the flag of the user INI, as at login";
        EXPECT_EQ(QString::number(votePage.fiIntervall()), c.intervall);
        // Calls the timer slot directly; the timer must still be running afterwards.
        votePage.TimerAktualisierungTimer();
        EXPECT_TRUE(votePage.TimerAktualisierung().isActive());

        // The provider and dish are inserted on the server, and the Karte tab is clicked so that
        // the page can locate them by ID.
        execAdmin(QStringLiteral("INSERT INTO `%1`.anbieter (ID, Name) VALUES (1, 'Imbiss'); "
                                 "INSERT INTO `%1`.gerichte (ID, Gerichtname, Preis, Anbieter_ID) "
                                 "VALUES (2, 'Currywurst', 4.50, 1)")
                      .arg(other));
        clickTab(window->PageKarte());
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate("ID", {db::Value(qint64(1))}));
        ASSERT_TRUE(dm->ClientDataSetGerichte.locate("ID", {db::Value(qint64(2))}));
        // Cleared so that only boxes shown by voting and setting the favourite are counted.
        boxes.clear();
        dm->pVoten("ABC", QString(), 2, 1);
        dm->pFavoritsetzen(true, true);
        // The streamed message is evaluated only when the check fails, so last() is not called
        // while the count is 0.
        EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
        EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM `%1`.vote").arg(other)),
                  "1");
        EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Favorit FROM `%1`.favoriten").arg(other)),
                  "1");

        // Closing must write 1300 into the user's row in the other database, not in the one the
        // test started on.
        window->resize(1300, 800);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(nutzerValueIn(other, "Fenster_Breite"), "1300");
    }
}
