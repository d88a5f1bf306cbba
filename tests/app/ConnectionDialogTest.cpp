/*
 * Tests of the database login dialog TFormDBLogin against the fixture's test server. Building the
 * dialog already tries the stored connection values, so each test first stores values or none,
 * records the message boxes with MessageBoxRecorder and then checks their texts, captions and
 * types, the edits, the Speichern button and the data module's connection. Later attempts are made
 * by clicking Verbinden or pressing Return. A test that may create a database puts its name in
 * createdDatabase, and TearDown drops it.
 */
#include "app/core/DBConnectionSetup.h"
#include "app/forms/DBLogin.h"
#include "controls/KolmButton.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog's texts, compared whole.
const QString failed =
    QStringLiteral("Verbindung fehlgeschlagen. Bitte überprüfen Sie die Verbindungsdaten.");
const QString missing =
    QStringLiteral("Die angegebene Datenbank ist nicht vorhanden. Soll sie jetzt angelegt werden?");

class ConnectionDialogTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        // Made after the base SetUp, so the data module starts with PROGRAMDATA pointing at the
        // test's folder.
        dm = makeDataModule();
    }
    void TearDown() override
    {
        // DROP IF EXISTS, so tests whose creation was declined or refused still tidy up.
        if (!createdDatabase.isEmpty())
            execAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(createdDatabase));
        // The data module goes before the base teardown, so its connections close first.
        dm.reset();
        AppDatabaseFixture::TearDown();
    }

    QLineEdit *edit(const char *name, TFormDBLogin &dialog)
    {
        // Tests dereference the result directly, so the names must match the dialog's object
        // names.
        return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    TKolmButton *button(const char *name, TFormDBLogin &dialog)
    {
        return dialog.findChild<TKolmButton *>(QString::fromLatin1(name));
    }
    QStringList texts(const MessageBoxRecorder &boxes)
    {
        QStringList all;
        for (const forms::MessageRequest &request : boxes.shown())
            all << request.text;
        return all;
    }
    bool serverHas(const QString &name)
    {
        // COUNT(*) comes back as text; "1" means the schema is on the server.
        return queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                              "WHERE SCHEMA_NAME = '%1'")
                                   .arg(name)) == QStringLiteral("1");
    }

    std::unique_ptr<TDataModuleMain> dm;
    QString createdDatabase;
};

} // namespace

TEST_F(ConnectionDialogTest, RefusedLoginOrServerDownIsReportedAndSpeichernStaysDisabled)
{
    TConnectionValues wrongPassword = serverValues();
    wrongPassword.Password += QStringLiteral("x");
    TConnectionValues serverDown = serverValues();
    serverDown.HostName = QStringLiteral("127.0.0.1:1");
    // A wrong password and a port with nothing listening must give the same warning.
    for (const TConnectionValues &values : {wrongPassword, serverDown}) {
        storeConnection(values);
        MessageBoxRecorder boxes;
        TFormDBLogin dialog(*dm);
        // The box comes from the constructor's own attempt, before any click.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, failed);
        EXPECT_EQ(boxes.last().type, forms::mtWarning);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Fehler"));
        // The failing values stay in the edits to be corrected.
        EXPECT_EQ(edit("KolmEditServerIP", dialog)->text(), values.HostName);
        EXPECT_EQ(edit("KolmEditPasswort", dialog)->text(), values.Password);
        EXPECT_FALSE(button("KolmButtonSpeichern", dialog)->isEnabled());
    }
}

TEST_F(ConnectionDialogTest, NoIniOpensWithEmptyEdits)
{
    // Without an INI the attempt fails with the usual warning, and every edit stays empty.
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    EXPECT_EQ(texts(boxes), QStringList{failed});
    for (const char *name :
         {"KolmEditServerIP", "KolmEditUser", "KolmEditPasswort", "KolmEditDatabase"})
        EXPECT_EQ(edit(name, dialog)->text(), QString()) << name;
}

TEST_F(ConnectionDialogTest, UnknownDatabaseIsCreatedOnYesAndTheSettingsWrittenBack)
{
    createdDatabase = databaseName + QStringLiteral("_neu");
    storeConnection(serverValues(createdDatabase));
    MessageBoxRecorder boxes;
    // The answer is set before the dialog is built, because the question is asked during
    // construction.
    boxes.answer(forms::mrYes);
    TFormDBLogin dialog(*dm);
    EXPECT_EQ(texts(boxes),
              (QStringList{missing, QStringLiteral("Datenbank erfolgreich erstellt")}));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Benötigte Datenbank fehlt"));
    EXPECT_TRUE(serverHas(createdDatabase));
    EXPECT_TRUE(dm->SQLConnectionZMB.isOpen());
    // After creating it, the dialog leaves the program connection open on the new database.
    EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), createdDatabase);
    EXPECT_FALSE(button("KolmButtonSpeichern", dialog)->isEnabled());
}

TEST_F(ConnectionDialogTest, DeclinedCreationIsNoSuccess)
{
    createdDatabase = databaseName + QStringLiteral("_neu");
    storeConnection(serverValues());
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    // Only the boxes of the click below are counted.
    boxes.clear();
    edit("KolmEditDatabase", dialog)->setText(createdDatabase);
    // No to the question leaves the server without the database.
    boxes.answer(forms::mrNo);
    dialog.KolmButtonVerbindenClick();
    EXPECT_EQ(texts(boxes), QStringList{missing});
    EXPECT_FALSE(serverHas(createdDatabase));
    EXPECT_FALSE(button("KolmButtonSpeichern", dialog)->isEnabled());
}

TEST_F(ConnectionDialogTest, RefusedNameIsNotCreatedAndNoSuccess)
{
    storeConnection(serverValues());
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    boxes.clear();
    // A name with a backquote and a second statement; after Yes to the question, the second box
    // must refuse the name.
    edit("KolmEditDatabase", dialog)->setText(QStringLiteral("essen`; DROP DATABASE x"));
    boxes.answer(forms::mrYes);
    dialog.KolmButtonVerbindenClick();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("kein zulässiger Name")));
    EXPECT_FALSE(button("KolmButtonSpeichern", dialog)->isEnabled());
}

TEST_F(ConnectionDialogTest, SpeichernIsEnabledByAWorkingVerbindenAndStoresTheEdits)
{
    // No INI here, so building the dialog shows the failure warning, cleared below.
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    const TConnectionValues good = serverValues();
    edit("KolmEditServerIP", dialog)->setText(good.HostName);
    edit("KolmEditUser", dialog)->setText(good.User_Name);
    edit("KolmEditPasswort", dialog)->setText(good.Password);
    edit("KolmEditDatabase", dialog)->setText(good.DataBase);
    // Typed values alone do not enable Speichern; only a working Verbinden does.
    EXPECT_FALSE(button("KolmButtonSpeichern", dialog)->isEnabled());
    boxes.clear();
    dialog.KolmButtonVerbindenClick();
    EXPECT_EQ(texts(boxes), QStringList{QStringLiteral("Verbindungstest erfolgreich!")});
    EXPECT_EQ(boxes.last().type, forms::mtInformation);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Erfolg"));
    ASSERT_TRUE(button("KolmButtonSpeichern", dialog)->isEnabled());
    button("KolmButtonSpeichern", dialog)->Click();
    EXPECT_EQ(dialog.ModalResult(), forms::mrOk);
    // A fresh setup object reads the INI back, showing that the click wrote the edits.
    const TConnectionValues stored = TDBConnectionSetup(*dm).fStoredValues();
    EXPECT_EQ(stored.HostName, good.HostName);
    EXPECT_EQ(stored.Password, good.Password);
    EXPECT_EQ(stored.DataBase, good.DataBase);
}

TEST_F(ConnectionDialogTest, DatabaseNameIsFoundWithoutRegardToCase)
{
    // The upper-case name is found without any box, and the edit and the stored value then carry
    // the server's spelling.
    TConnectionValues upper = serverValues(databaseName.toUpper());
    storeConnection(upper);
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(edit("KolmEditDatabase", dialog)->text(), databaseName);
    EXPECT_TRUE(dm->SQLConnectionZMB.isOpen());
    EXPECT_EQ(TDBConnectionSetup(*dm).fStoredValues().DataBase, databaseName);
}

TEST_F(ConnectionDialogTest, EnterClicksVerbinden)
{
    storeConnection(serverValues());
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    // Return in the user edit runs Verbinden, shown by the success box.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit("KolmEditUser", dialog), &enter);
    EXPECT_EQ(texts(boxes), QStringList{QStringLiteral("Verbindungstest erfolgreich!")});
}

// Typed and tested with Enter: a database without the program's tables is no success, and
// "&Speichern" stays disabled until a database of the program is named.
TEST_F(ConnectionDialogTest, DatabaseWithoutTheProgramsTablesIsNoSuccess)
{
    createdDatabase = databaseName + QStringLiteral("_leer");
    execAdmin(QStringLiteral("CREATE DATABASE `%1`").arg(createdDatabase));
    storeConnection(serverValues());
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    // Ctrl+A selects the edit's text so the typed name replaces it, and Return runs Verbinden.
    const auto verbindenWith = [&](const QString &database) {
        boxes.clear();
        QLineEdit *edit = this->edit("KolmEditDatabase", dialog);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, database);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    verbindenWith(createdDatabase);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Der Datenbank \"%1\" fehlen Tabellen des Programms").arg(createdDatabase)))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Fehler"));
    EXPECT_FALSE(button("KolmButtonSpeichern", dialog)->isEnabled());
    // A database without the program's tables leaves the program connection closed.
    EXPECT_FALSE(dm->SQLConnectionZMB.isOpen());

    // The same dialog then accepts the test database, which holds the tables.
    verbindenWith(databaseName);
    EXPECT_EQ(texts(boxes), QStringList{QStringLiteral("Verbindungstest erfolgreich!")});
    EXPECT_TRUE(button("KolmButtonSpeichern", dialog)->isEnabled());
}

// The dialog as the user sees it after a refused stored login: connection-dialog.png.
TEST_F(ConnectionDialogTest, RendersTheDialog)
{
    TConnectionValues values = serverValues(QStringLiteral("essen"));
    values.Password = QStringLiteral("falsch");
    storeConnection(values);
    MessageBoxRecorder boxes;
    TFormDBLogin dialog(*dm);
    // The dialog keeps a fixed size of 260 by 204 and its title; the image goes to the test output
    // folder, made first when missing.
    EXPECT_EQ(dialog.size(), QSize(260, 204));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZMB - Login"));
    const QString folder = QStringLiteral(ZMB_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(renderWidget(dialog).save(folder + QStringLiteral("/connection-dialog.png")));
}
