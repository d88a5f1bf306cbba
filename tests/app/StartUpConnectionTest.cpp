#include "app/core/DBConnectionSetup.h"
#include "app/forms/DBLogin.h"
#include "controls/KolmButton.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class StartUpConnectionTest : public AppDatabaseFixture
{
protected:
    // A dialog stand-in that counts its uses and answers as told.
    TDataModuleMain::LoginDialog dialogAnswering(int result)
    {
        return [this, result](TDataModuleMain &) {
            ++dialogShown;
            return result;
        };
    }

    int dialogShown = 0;
};

} // namespace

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
    for (const TConnectionValues &values : {wrongPassword, serverValues(QStringLiteral(""))}) {
        storeConnection(values);
        dialogShown = 0;
        auto dm = makeDataModule();
        dm->DataModuleCreate(dialogAnswering(forms::mrCancel));
        EXPECT_EQ(dialogShown, 1);
        EXPECT_TRUE(dm->bError);
    }
}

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
        TFormDBLogin dialog(module);
        dialog.findChild<QLineEdit *>(QStringLiteral("KolmEditPasswort"))->setText(server.password);
        dialog.KolmButtonVerbindenClick();
        dialog.findChild<TKolmButton *>(QStringLiteral("KolmButtonSpeichern"))->Click();
        return dialog.ModalResult();
    });
    EXPECT_FALSE(dm->bError);
    EXPECT_EQ(TDBConnectionSetup(*dm).fStoredValues().Password, server.password);
}

TEST_F(StartUpConnectionTest, DatabaseWithoutTheProgramsTablesEndsInAClearReport)
{
    const QString empty = databaseName + QStringLiteral("_leer");
    execAdmin(QStringLiteral("CREATE DATABASE `%1`").arg(empty));
    storeConnection(serverValues(empty));
    auto dm = makeDataModule();
    dm->DataModuleCreate(dialogAnswering(forms::mrCancel));
    execAdmin(QStringLiteral("DROP DATABASE `%1`").arg(empty));
    EXPECT_TRUE(dm->bError);
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].contains(QStringLiteral("fehlen Tabellen des Programms")))
        << reportedErrors[0].toStdString();
}
