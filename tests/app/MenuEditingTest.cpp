#include "platform/core/Abort.h"
#include "platform/db/DatabaseError.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class MenuEditingTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        pizzeria = addProvider(QStringLiteral("Pizzeria"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
    }
    QString scalar(const QString &sql)
    {
        return otherWorkstation().select(sql).rows.at(0).at(0).toText();
    }
    void selectProvider(TDataModuleMain &dm, const QString &name)
    {
        ASSERT_TRUE(dm.ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {name}));
    }

    int pizzeria = 0, margherita = 0;
};

const QString sNichtSpeicherbar =
    QStringLiteral("Der Text enthält Zeichen, die die Datenbank nicht speichern kann (zum "
                   "Beispiel Emojis).\nDie Änderungen wurden nicht gespeichert.|");

} // namespace

TEST_F(MenuEditingTest, NewProviderIsSavedAndBecomesCurrent)
{
    const QString name = QStringLiteral("Bäcker 'Ü' \"Ž\" ") + QString(30, u'x'); // 45 characters
    auto dm = openedDataModule(QStringLiteral("ABC"));
    dm->pAnbieterNeu();
    EXPECT_FALSE(dm->ClientDataSetGerichte.isActive());
    dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(name);
    dm->ClientDataSetAnbieter.fieldByName(u"TELNR").setText(QStringLiteral("0711 12345"));
    ASSERT_TRUE(dm->fbAnbieterSpeichern(name));
    EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), name);
    EXPECT_NE(dm->iAnbieter_ID, 0);
    EXPECT_TRUE(dm->ClientDataSetGerichte.isActive());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM anbieter")), QStringLiteral("2"));
    EXPECT_FALSE(view.editMode);
}

// Fault: saving a provider closed the dishes before reading them again; where that read failed,
// as on a node that has lost the others, the tiles stayed empty. They keep what they showed,
// and the provider, kept for saving, is stored by the next save.
TEST_F(MenuEditingTest, AProviderSavedWhileTheDishesCannotBeReadKeepsThemShowing)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    dm->ClientDataSetAnbieter.edit();
    dm->ClientDataSetAnbieter.fieldByName(u"TELNR").setText(QStringLiteral("0711 12345"));
    bool outage = true;
    dm->ClientDataSetGerichte.beforeGetRecords = [&](db::ClientDataSet &) {
        if (outage)
            throw db::DatabaseError(1047, "WSREP has not yet prepared node for application use");
    };
    EXPECT_THROW(dm->fbAnbieterSpeichern(QStringLiteral("Pizzeria")), db::DatabaseError);
    EXPECT_TRUE(dm->ClientDataSetGerichte.isActive());
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), margherita);

    outage = false;
    ASSERT_TRUE(dm->fbAnbieterSpeichern(QStringLiteral("Pizzeria")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TelNr FROM anbieter")), QStringLiteral("0711 12345"));
}

// The program's tables hold three-byte UTF-8: the server refuses an emoji and says why; the
// provider stays unsaved in the list.
TEST_F(MenuEditingTest, ProviderNameTheDatabaseCannotHoldStaysUnsaved)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    dm->pAnbieterNeu();
    dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(QStringLiteral("Brezel 🥨"));
    EXPECT_FALSE(dm->fbAnbieterSpeichern(QStringLiteral("Brezel 🥨")));
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors.first().startsWith(sNichtSpeicherbar));
    EXPECT_EQ(dm->ClientDataSetAnbieter.changeCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM anbieter")), QStringLiteral("1"));
}

TEST_F(MenuEditingTest, ProviderNamedNeuBecomesCurrentWhenNoneCarriesTheTypedName)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    dm->pAnbieterNeu(); // no name: the column's default
    ASSERT_TRUE(dm->fbAnbieterSpeichern(QStringLiteral("Getippt")));
    EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), QStringLiteral("neu"));
}

TEST_F(MenuEditingTest, NewDishIsStoredForTheCurrentProvider)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    dm->pGerichtNeu();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Funghi"));
    dm->ClientDataSetGerichte.fieldByName(u"PREIS").setDecimal(*db::Decimal::fromString(u"999.99"));
    ASSERT_TRUE(dm->fbGerichtSpeichern());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Anbieter_ID FROM gerichte WHERE Gerichtname = "
                                    "'Funghi'")),
              QString::number(pizzeria));
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
    // Current, though it sorts before the dish that was current.
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").text().toStdString(), "Funghi");
    EXPECT_FALSE(view.editMode);
}

// Another workstation deleted the dish meanwhile: the save is refused with a German message and
// the change stays unsaved.
TEST_F(MenuEditingTest, SavingADishDeletedMeanwhileIsRefused)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    otherWorkstation().exec(QStringLiteral("DELETE FROM gerichte"));
    dm->ClientDataSetGerichte.edit();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Marinara"));
    EXPECT_FALSE(dm->fbGerichtSpeichern());
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors.first().contains(QStringLiteral("nicht gefunden")));
    EXPECT_EQ(dm->ClientDataSetGerichte.changeCount(), 1);
    dm->pGerichtVerwerfen();
    EXPECT_EQ(dm->ClientDataSetGerichte.changeCount(), 0);
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").text(),
              QStringLiteral("Margherita"));
}

// Another workstation deleted the provider meanwhile: a new dish for it is refused, and the
// report says so in German.
TEST_F(MenuEditingTest, ANewDishForAProviderDeletedMeanwhileIsRefusedInGerman)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    otherWorkstation().exec(QStringLiteral("DELETE FROM gerichte"));
    otherWorkstation().exec(QStringLiteral("DELETE FROM anbieter"));
    dm->pGerichtNeu();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Funghi"));
    EXPECT_FALSE(dm->fbGerichtSpeichern());
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors.first().startsWith(
        QStringLiteral("Der Anbieter wurde inzwischen gelöscht.\nDie Änderungen wurden nicht "
                       "gespeichert.|")))
        << reportedErrors.first().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gerichte")), QStringLiteral("0"));
}

// Neither the favourites row nor a dish in the favourites view goes into edit, silently: no edit
// mode, nothing in the change log. A provider added there is no favourites row: refused by the
// server, it can be corrected and saved.
// Without a sort choice the dish query stays as it was: after the favourites view a provider
// shows the user's favourites of every provider. Saving one of them leaves it with its provider.
TEST_F(MenuEditingTest, SavingADishNeverMovesItToAnotherProvider)
{
    addProvider(QStringLiteral("Wok"));
    addFavourite(QStringLiteral("ABC"), margherita, 0, 1);
    view.sortierung = std::nullopt;
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("FAVORITEN"));
    selectProvider(*dm, QStringLiteral("Wok"));
    ASSERT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), margherita);
    dm->ClientDataSetGerichte.edit();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Marinara"));
    ASSERT_TRUE(dm->fbGerichtSpeichern());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(Gerichtname, ' ', Anbieter_ID) FROM gerichte "
                                    "WHERE ID = %1")
                         .arg(margherita)),
              QStringLiteral("Marinara %1").arg(pizzeria));
}

TEST_F(MenuEditingTest, TheFavouritesViewCannotBeEdited)
{
    addFavourite(QStringLiteral("ABC"), margherita, 0, 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    ASSERT_EQ(dm->iAnbieter_ID, 0);
    for (db::ClientDataSet *dataSet : {&dm->ClientDataSetAnbieter, &dm->ClientDataSetGerichte}) {
        EXPECT_THROW(dataSet->edit(), core::EAbort);
        EXPECT_EQ(dataSet->state(), db::DataSetState::Browse);
        EXPECT_EQ(dataSet->changeCount(), 0);
        EXPECT_FALSE(view.editMode);
    }

    view.pEditieren(); // as "Anbieter hinzufügen" does
    dm->pAnbieterNeu();
    dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(QStringLiteral("Brezel 🥨"));
    ASSERT_FALSE(dm->fbAnbieterSpeichern(QStringLiteral("Brezel 🥨")));
    dm->ClientDataSetAnbieter.edit();
    dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(QStringLiteral("Brezel"));
    EXPECT_TRUE(dm->fbAnbieterSpeichern(QStringLiteral("Brezel")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM anbieter WHERE Name <> 'Pizzeria'")),
              QStringLiteral("Brezel"));
}

TEST_F(MenuEditingTest, EditingAProviderEntersEditModeAndLocksTheDishDetails)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    dm->ClientDataSetAnbieter.edit();
    EXPECT_TRUE(view.editMode);
    EXPECT_EQ(view.enabled(TMainControl::PanelGerichtDetails), true); // after-edit re-enables
    EXPECT_EQ(view.enabled(TMainControl::ButtonAnbieterSave), true);
    EXPECT_EQ(view.enabled(TMainControl::ButtonAnbieterAdd), false);
    dm->pAnbieterVerwerfen();
    EXPECT_EQ(dm->ClientDataSetAnbieter.state(), db::DataSetState::Browse);
}

// Quotes, backslashes and characters outside Windows-1252 are stored exactly; an emoji in any
// text column of a dish or provider is refused with the German message, the row unchanged.
TEST_F(MenuEditingTest, DishAndProviderTextsAreStoredExactlyOrRefusedWhole)
{
    struct Case
    {
        const char16_t *feld;
        QString text;
        bool speicherbar;
    };
    const QString fremd = QStringLiteral("O'Brien \"Spezial\" \\ Żurek Ω Ж ő 中文 €");
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    for (const Case &c : {Case{u"GERICHTNAME", fremd.left(45), true},
                          Case{u"BESCHREIBUNG", fremd + QString(150 - fremd.size(), u'x'), true},
                          Case{u"GERICHTNAME", QStringLiteral("Pizza 🍕"), false},
                          Case{u"BESCHREIBUNG", QStringLiteral("mit 🌶️"), false}}) {
        SCOPED_TRACE(c.text.toStdString());
        reportedErrors.clear();
        const QString vorher = scalar(QStringLiteral("SELECT CONCAT(Gerichtname, '|', "
                                                     "Beschreibung) FROM gerichte"));
        dm->ClientDataSetGerichte.edit();
        dm->ClientDataSetGerichte.fieldByName(c.feld).setText(c.text);
        EXPECT_EQ(dm->fbGerichtSpeichern(), c.speicherbar);
        if (c.speicherbar) {
            EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(c.feld).text(), c.text);
            EXPECT_TRUE(reportedErrors.isEmpty());
            continue;
        }
        ASSERT_EQ(reportedErrors.size(), 1);
        EXPECT_TRUE(reportedErrors.first().startsWith(sNichtSpeicherbar));
        EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(Gerichtname, '|', Beschreibung) FROM "
                                        "gerichte")),
                  vorher);
        dm->pGerichtVerwerfen();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Gerichtname FROM gerichte")), fremd.left(45));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Beschreibung FROM gerichte")).left(fremd.size()),
              fremd);
}

// The price column holds -999.99 to 999.99; a value beyond is refused by the server, nothing
// stored.
TEST_F(MenuEditingTest, PricesAtTheColumnLimitsAreStoredAndBeyondRefused)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    for (const char16_t *preis : {u"-999.99", u"999.99"}) {
        dm->ClientDataSetGerichte.edit();
        dm->ClientDataSetGerichte.fieldByName(u"PREIS").setDecimal(*db::Decimal::fromString(preis));
        ASSERT_TRUE(dm->fbGerichtSpeichern());
        EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(Preis AS CHAR) FROM gerichte")),
                  QString::fromUtf16(preis));
    }
    dm->ClientDataSetGerichte.edit();
    dm->ClientDataSetGerichte.fieldByName(u"PREIS").setDecimal(
        *db::Decimal::fromString(u"1000.00"));
    EXPECT_FALSE(dm->fbGerichtSpeichern());
    EXPECT_EQ(reportedErrors.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(Preis AS CHAR) FROM gerichte")),
              QStringLiteral("999.99"));
}

// "Kann liefern" of the current provider row decides whether the minimum order can be edited,
// whenever the row or its flag changes, with or without dishes.
TEST_F(MenuEditingTest, MinimumOrderFollowsKannLiefernOfTheCurrentProvider)
{
    const int lieferdienst = addProvider(QStringLiteral("Lieferdienst"), 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    db::ClientDataSet &anbieter = dm->ClientDataSetAnbieter;
    struct Step
    {
        QString name;
        std::function<void()> act;
        bool liefert;
    };
    const QList<Step> steps = {
        {QStringLiteral("the favourites view"), [] {}, false},
        {QStringLiteral("a provider that delivers, without dishes"),
         [&] { selectProvider(*dm, QStringLiteral("Lieferdienst")); }, true},
        {QStringLiteral("one that does not, with dishes"),
         [&] { selectProvider(*dm, QStringLiteral("Pizzeria")); }, false},
        {QStringLiteral("back to the one without dishes"),
         [&] { selectProvider(*dm, QStringLiteral("Lieferdienst")); }, true},
        {QStringLiteral("another workstation stops its deliveries"),
         [&] {
             otherWorkstation().exec(
                 QStringLiteral("UPDATE anbieter SET Liefert = 0 WHERE ID = %1").arg(lieferdienst));
             dm->fSpeisekarteNeuLesen();
         },
         false},
        {QStringLiteral("the box written back"),
         [&] {
             anbieter.edit();
             anbieter.fieldByName(u"LIEFERT").setText(QStringLiteral("1"));
         },
         true},
        {QStringLiteral("the change given up"), [&] { dm->pAnbieterVerwerfen(); }, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name.toStdString());
        step.act();
        EXPECT_EQ(view.enabled(TMainControl::JvValidateEditLieferminimum), step.liefert);
        EXPECT_EQ(view.enabled(TMainControl::LabelAnbieterLieferminimum), step.liefert);
    }
}
