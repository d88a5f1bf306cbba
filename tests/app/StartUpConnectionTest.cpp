#include "app/core/DBConnectionSetup.h"
#include "app/forms/DBLogin.h"
#include "controls/KolmButton.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Each TEST_F gets a fresh fixture, so dialogShown starts at 0 in every test; a loop that reuses
// the fixture must reset it itself.
class StartUpConnectionTest : public AppDatabaseFixture
{
protected:
    // A dialog stand-in that counts its uses and answers as told.
    TDataModuleMain::LoginDialog dialogAnswering(int result)
    {
        // Captures this so the count lands in the fixture; the module passed in is ignored.
        return [this, result](TDataModuleMain &) {
            ++dialogShown;
            return result;
        };
    }

    int dialogShown = 0;
};

} // namespace

// Working stored settings open the connection with no dialog; the transaction descriptor is then
// ID 1 at ReadCommitted.
TEST_F(StartUpConnectionTest, WorkingSettingsConnectWithoutTheDialog)
{
    storeConnection(serverValues());
    auto dm = makeDataModule();
    dm->DataModuleCreate(dialogAnswering(forms::mrCancel));
    EXPECT_EQ(dialogShown, 0);
    EXPECT_FALSE(dm->bError);
    EXPECT_TRUE(dm->SQLConnectionZMB.isOpen());
    EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), databaseName);
    EXPECT_EQ(dm->aTransDesc.TransactionID, 1);
    EXPECT_EQ(dm->aTransDesc.IsolationLevel, db::IsolationLevel::ReadCommitted);
}

TEST_F(StartUpConnectionTest, SettingsThatFailOrNameNoDatabaseOpenTheDialog)
{
    TConnectionValues wrongPassword = serverValues();
    wrongPassword.Password += QStringLiteral("x");
    // Two cases: the server password with "x" appended, and server values with an empty database
    // name; each must open the dialog exactly once, and cancelling leaves bError set.
    for (const TConnectionValues &values : {wrongPassword, serverValues(QStringLiteral(""))}) {
        storeConnection(values);
        dialogShown = 0;
        auto dm = makeDataModule();
        dm->DataModuleCreate(dialogAnswering(forms::mrCancel));
        EXPECT_EQ(dialogShown, 1);
        EXPECT_TRUE(dm->bError);
    }
}

// Nothing is stored here, so start-up finds no settings at all.
TEST_F(StartUpConnectionTest, NoConnectionIniAtAllOpensTheDialog)
{
    auto dm = makeDataModule();
    dm->DataModuleCreate(dialogAnswering(forms::mrCancel));
    EXPECT_EQ(dialogShown, 1);
    EXPECT_TRUE(dm->bError);
}

TEST_F(StartUpConnectionTest, SettingsSavedInTheDialogAreReadAgainAndOpened)
{
    auto dm = makeDataModule();
    dm->DataModuleCreate([this](TDataModuleMain &) {
        storeConnection(serverValues());
        return int(forms::mrOk);
    });
    EXPECT_FALSE(dm->bError);
    EXPECT_TRUE(dm->SQLConnectionZMB.isOpen());
}

TEST_F(StartUpConnectionTest, RealDialogConfirmedWithSpeichernAfterVerbinden)
{
    TConnectionValues wrong = serverValues();
    wrong.Password += QStringLiteral("x");
    storeConnection(wrong);
    MessageBoxRecorder boxes;
    auto dm = makeDataModule();
    dm->DataModuleCreate([&](TDataModuleMain &module) {
        // The stored password is wrong, so the right one is typed and Verbinden is pressed before
        // Speichern; afterwards the stored settings must hold the typed password.
        TFormDBLogin dialog(module);
        dialog.findChild<QLineEdit *>(QStringLiteral("KolmEditPasswort"))->setText(server.password);
        dialog.KolmButtonVerbindenClick();
        dialog.findChild<TKolmButton *>(QStringLiteral("KolmButtonSpeichern"))->Click();
        return dialog.ModalResult();
    });
    EXPECT_FALSE(dm->bError);
    EXPECT_EQ(TDBConnectionSetup(*dm).fStoredValues().Password, server.password);
}

// An empty database, or one of another program, is no working connection: the dialog opens and
// says why; left by its frame, the program ends without a further report.
TEST_F(StartUpConnectionTest, DatabaseWithoutTheProgramsTablesOpensTheDialogWithTheReason)
{
    // Each case has a suffix for its database name, the statements that create its tables, and the
    // missing tables as the message must list them, comma separated.
    const struct
    {
        const char *name;
        const char *tables; // statements that give the database its tables
        const char *missing;
    } cases[] = {
        {"_leer", "", "anbieter, einstellungen, favoriten, gerichte, nutzer, vote"},
        {"_fremd", "CREATE TABLE kunden (id INT); CREATE TABLE nutzer (Kuerzel VARCHAR(5))",
         "anbieter, einstellungen, favoriten, gerichte, vote"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Appending the suffix to the fixture's database name keeps each case apart from the
        // working database.
        const QString other = databaseName + QString::fromLatin1(c.name);
        execAdmin(QStringLiteral("CREATE DATABASE `%1`").arg(other));
        if (*c.tables)
            execAdmin(QStringLiteral("USE `%1`; %2").arg(other, c.tables));
        storeConnection(serverValues(other));
        MessageBoxRecorder boxes;
        bool speichernEnabled = true;
        auto dm = makeDataModule();
        // The dialog is closed by its frame once it is open.
        answerModalWindow<TFormDBLogin>(
            [&] { dm->DataModuleCreate(&TFormDBLogin::fiShowAtStart); },
            [&](TFormDBLogin &dialog) {
                // Read while the dialog is still open: with no usable database, Speichern must be
                // disabled.
                speichernEnabled =
                    dialog.findChild<TKolmButton *>("KolmButtonSpeichern")->isEnabled();
                dialog.close();
            });
        // The drop comes before the ASSERT below, so a failing count, which returns from the test,
        // still removes the extra database.
        execAdmin(QStringLiteral("DROP DATABASE `%1`").arg(other));
        // Exactly one box, the warning; closing the dialog must add no second report.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("Der Datenbank \"%1\" fehlen Tabellen des Programms (%2). Bitte "
                                 "wählen Sie eine andere Datenbank oder geben Sie einen neuen "
                                 "Namen ein, um eine Datenbank für Zambrino anzulegen.")
                      .arg(other, QString::fromLatin1(c.missing)));
        EXPECT_EQ(boxes.last().type, forms::mtWarning);
        EXPECT_FALSE(speichernEnabled);
        EXPECT_TRUE(dm->bError);
        EXPECT_FALSE(dm->SQLConnectionZMB.isOpen());
        // No error report either: the program ends quietly once the dialog is left.
        EXPECT_TRUE(reportedErrors.isEmpty());
    }
}
