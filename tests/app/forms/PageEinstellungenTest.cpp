#include "app/forms/PageEinstellungen.h"

#include "app/core/Session.h"
#include "controls/KolmButton.h"
#include "platform/db/DatabaseError.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/support/InputBoxRecorder.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class PageEinstellungenTest : public MainWindowFixture
{
protected:
    TPageEinstellungen &openPage()
    {
        dm = openedDataModule("ABC");
        page = std::make_unique<TPageEinstellungen>(*dm, session);
        return *page;
    }

    QLineEdit &edit(const char *name) { return *page->findChild<QLineEdit *>(name); }

    void typeValues(const TConnectionValues &values)
    {
        edit("KolmEditServerIP").setText(values.HostName);
        edit("KolmEditUser").setText(values.User_Name);
        edit("KolmEditPasswort").setText(values.Password);
        edit("KolmEditDatabase").setText(values.DataBase);
    }

    TConnectionValues stored() { return TDBConnectionSetup(*dm).fStoredValues(); }

    TSession session;
    std::unique_ptr<TPageEinstellungen> page;
};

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
    typeValues(serverValues(databaseName.toUpper()));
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
    const QString created = queryAdminValue(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1'")
            .arg(neu));
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(neu));
    ASSERT_EQ(inputs.count(), 1);
    EXPECT_EQ(inputs.last().caption, "Datenbankname eingeben");
    EXPECT_EQ(inputs.last().prompt, "Bitte geben Sie den Datenbankname an");
    EXPECT_EQ(inputs.last().value, neu);
    EXPECT_EQ(created, "6");
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "Datenbank erfolgreich erstellt");
    EXPECT_EQ(dm->SQLConnectionZMB.GetDataBaseName(), neu);
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
    EXPECT_EQ(stored().DataBase, neu);
}

TEST_F(PageEinstellungenTest, FailedReconnectRaisesAndStoresNothing)
{
    const QString neu = databaseName + "_neu";
    TPageEinstellungen &settings = openPage();
    typeValues(serverValues(neu));
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    InputBoxRecorder inputs;
    inputs.answer(false);
    EXPECT_THROW(settings.KolmButtonVerbindenClick(), db::DatabaseError);
    EXPECT_TRUE(stored().HostName.isEmpty());
    EXPECT_FALSE(dm->ClientDataSetVote.isActive());
}

} // namespace
