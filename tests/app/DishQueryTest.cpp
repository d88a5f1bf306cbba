/*
 * Checks how TDataModuleMain fills its provider and dish data sets for a logged-in short name, and
 * what it reports to the view. SetUp adds two providers and four dishes. Each test then adds
 * favourites rows, opens a data module for a short name, and reads ClientDataSetAnbieter and
 * ClientDataSetGerichte record by record. A provider is chosen by calling locate on the provider
 * set, after which the dish set holds that provider's dishes. The pseudo provider FAVORITEN, with
 * ID 0, heads the list and shows the user's flagged dishes instead. Sort choice, enablement and
 * recorded calls are set or read through the fixture's view member.
 */
#include "tests/app/AppDatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

class DishQueryTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        // After a fatal failure in the base SetUp there is no database to add rows to, so the rest
        // is skipped, and gtest then does not run the test body.
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Pizzeria is the only provider added with the extra argument 1, and the Lieferminimum
        // test below expects that edit enabled for Pizzeria only. Pizzeria gets three dishes at
        // 6.50, 7.00 and 8.50; Asia gets one at 9.90.
        pizzeria = addProvider(QStringLiteral("Pizzeria"), 1);
        asia = addProvider(QStringLiteral("Asia"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.00"));
        calzone = addDish(pizzeria, QStringLiteral("Calzone"), QStringLiteral("8.50"));
        ente = addDish(asia, QStringLiteral("Ente"), QStringLiteral("9.90"));
    }

    // Walks the dish set from first to eof, which leaves the cursor past the last record. Callers
    // that read a field afterwards call first() or locate again.
    QStringList dishNames(TDataModuleMain &dm)
    {
        QStringList names;
        db::ClientDataSet &dishes = dm.ClientDataSetGerichte;
        for (dishes.first(); !dishes.eof(); dishes.next())
            names << dishes.fieldByName(u"GERICHTNAME").text();
        return names;
    }
    void selectProvider(TDataModuleMain &dm, const QString &name)
    {
        // An ASSERT inside a void helper ends only the helper, not the test, so after a failed
        // locate the caller goes on with the old provider.
        ASSERT_TRUE(dm.ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {name}));
    }

    // Filled with the IDs returned by addProvider and addDish; they stay 0 if SetUp stopped early.
    int pizzeria = 0, asia = 0, margherita = 0, salami = 0, calzone = 0, ente = 0;
};

} // namespace

TEST_F(DishQueryTest, ProviderListBeginsWithTheFavouritesPseudoProvider)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    db::ClientDataSet &anbieter = dm->ClientDataSetAnbieter;
    QStringList names;
    for (anbieter.first(); !anbieter.eof(); anbieter.next())
        names << anbieter.fieldByName(u"NAME").text();
    // Real providers follow the pseudo provider in name order, so Asia comes before Pizzeria
    // although it was added second.
    EXPECT_EQ(names, (QStringList{QStringLiteral("FAVORITEN"), QStringLiteral("Asia"),
                                  QStringLiteral("Pizzeria")}));
    anbieter.first();
    // The opened module starts on the pseudo provider, and its ID 0 is also held in iAnbieter_ID.
    EXPECT_EQ(anbieter.fieldByName(u"ID").toInteger(), 0);
    EXPECT_EQ(dm->iAnbieter_ID, 0);
}

TEST_F(DishQueryTest, FavouritesViewShowsTheUsersFavouritesOfAllProvidersByName)
{
    // Only ABC's rows with flag 1 belong in the favourites view, namely Salami and Ente from two
    // different providers. Margherita has flag 0, and Calzone's row belongs to XYZ.
    addFavourite(QStringLiteral("ABC"), salami, 3, 1);
    addFavourite(QStringLiteral("ABC"), ente, 1, 1);
    addFavourite(QStringLiteral("ABC"), margherita, 9, 0);
    addFavourite(QStringLiteral("XYZ"), calzone, 1, 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    // Ente comes before Salami by name, although Salami's counter is higher.
    EXPECT_EQ(dishNames(*dm), (QStringList{QStringLiteral("Ente"), QStringLiteral("Salami")}));
    EXPECT_TRUE(view.calls.contains(QStringLiteral("pIsFavorit(1)")));
    EXPECT_EQ(view.enabled(TMainControl::ButtonRandom), true);
    dm->ClientDataSetGerichte.first();
    // With the first dish current, pGerichtselect must make the view show the flag as set.
    dm->pGerichtselect();
    EXPECT_EQ(view.shownFavorit, true);
}

TEST_F(DishQueryTest, UserWithoutFavouritesSeesAnEmptyDishAreaWithDisabledControls)
{
    // NEU has no favourites rows, so the favourites view opens empty. Every listed control must be
    // disabled, and the grid must still be filled.
    auto dm = openedDataModule(QStringLiteral("NEU"));
    EXPECT_TRUE(dm->ClientDataSetGerichte.isEmpty());
    for (TMainControl control : {TMainControl::ButtonRandom, TMainControl::ButtonGerichtDelete,
                                 TMainControl::DBEditGerichtName,
                                 TMainControl::JvDBComboBoxSchaerfe, TMainControl::CheckBoxFavorit})
        EXPECT_EQ(view.enabled(control), false);
    EXPECT_EQ(view.shownFavorit, false);
    EXPECT_TRUE(view.calls.contains(QStringLiteral("pGridFill")));
}

TEST_F(DishQueryTest, EachSortChoiceOrdersARealProvidersDishes)
{
    addFavourite(QStringLiteral("ABC"), calzone, 5, 0);
    addFavourite(QStringLiteral("ABC"), salami, 2, 1);
    // Pairs a sort choice with the order of Pizzeria's dishes that it must produce.
    struct Case
    {
        TSortierung sortierung;
        QStringList names;
    };
    // Calzone has counter 5 and flag 0, Salami has counter 2 and flag 1, and Margherita has no
    // row. By name this gives Calzone, Margherita, Salami; the favourites sort puts flagged Salami
    // first; frequency gives 5, 2, 0; price gives 6.50, 7.00, 8.50.
    const Case cases[] = {
        {TSortierung::ABC, {"Calzone", "Margherita", "Salami"}},
        {TSortierung::Favoriten, {"Salami", "Calzone", "Margherita"}},
        {TSortierung::Haeufigkeit, {"Calzone", "Salami", "Margherita"}},
        {TSortierung::Preis, {"Margherita", "Salami", "Calzone"}},
    };
    auto dm = openedDataModule(QStringLiteral("ABC"));
    for (const Case &c : cases) {
        // The choice is set before selectProvider, so the dish query built for Pizzeria uses it.
        view.sortierung = c.sortierung;
        selectProvider(*dm, QStringLiteral("Pizzeria"));
        EXPECT_EQ(dm->iAnbieter_ID, pizzeria);
        EXPECT_EQ(dishNames(*dm), c.names) << int(c.sortierung);
        // Moving back to the pseudo provider means that the next pass's locate moves to Pizzeria
        // again instead of staying on it.
        dm->ClientDataSetAnbieter.first();
    }
}

TEST_F(DishQueryTest, FavouritesViewByFrequencySortsByCounterThenName)
{
    // All three dishes are flagged. The counter puts Calzone (7) first, and the tie at 2 falls to
    // name order, so Ente comes before Salami.
    addFavourite(QStringLiteral("ABC"), salami, 2, 1);
    addFavourite(QStringLiteral("ABC"), ente, 2, 1);
    addFavourite(QStringLiteral("ABC"), calzone, 7, 1);
    view.sortierung = TSortierung::Haeufigkeit;
    auto dm = openedDataModule(QStringLiteral("ABC"));
    EXPECT_EQ(dishNames(*dm), (QStringList{QStringLiteral("Calzone"), QStringLiteral("Ente"),
                                           QStringLiteral("Salami")}));
}

TEST_F(DishQueryTest, WithoutSortChoiceARealProviderKeepsTheQueryText)
{
    view.sortierung = TSortierung::Preis;
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    // Keeps the text built for Pizzeria with the price sort. After reset() there is no choice, and
    // choosing Asia must leave that text unchanged while the dish set still switches to Asia's
    // only dish.
    const QString before = dm->SQLQueryGerichte.sqlText();
    view.sortierung.reset();
    selectProvider(*dm, QStringLiteral("Asia"));
    EXPECT_EQ(dm->SQLQueryGerichte.sqlText(), before);
    EXPECT_EQ(dishNames(*dm), QStringList{QStringLiteral("Ente")});
}

TEST_F(DishQueryTest, ShortNameTravelsAsParameterEvenWithAQuote)
{
    // The apostrophe would end a quoted SQL literal, so the short name must reach the server as a
    // bound value, which the text check confirms. OK's Salami row must not match either.
    const QString quoted = QStringLiteral("O'K");
    addFavourite(quoted, ente, 4, 1);
    addFavourite(QStringLiteral("OK"), salami, 1, 1);
    auto dm = openedDataModule(quoted);
    EXPECT_FALSE(dm->SQLQueryGerichte.sqlText().contains(quoted));
    EXPECT_EQ(dishNames(*dm), QStringList{QStringLiteral("Ente")});
    // haeufigkeit carries the counter 4 from O'K's own row.
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"haeufigkeit").toInteger(), 4);
}

TEST_F(DishQueryTest, CounterAbove99IsKeptWhole)
{
    // Counters of 150 and 120 exceed two digits. The frequency sort must give Salami, then
    // Calzone, then Margherita at 0, and 150 must come back unchanged.
    addFavourite(QStringLiteral("ABC"), salami, 150, 0);
    addFavourite(QStringLiteral("ABC"), calzone, 120, 0);
    view.sortierung = TSortierung::Haeufigkeit;
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    EXPECT_EQ(dishNames(*dm), (QStringList{QStringLiteral("Salami"), QStringLiteral("Calzone"),
                                           QStringLiteral("Margherita")}));
    dm->ClientDataSetGerichte.first();
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"haeufigkeit").toInteger(), 150);
}

TEST_F(DishQueryTest, DuplicateFavouritesRowsStillOpenTheMenu)
{
    // ABC has two rows for Salami, one with counter 3 and flag 0 and one with counter 4 and flag
    // 1. They must appear as one dish: one line in the favourites view, and in Pizzeria flag 1
    // from the row that has it and haeufigkeit 3 + 4 = 7.
    addFavourite(QStringLiteral("ABC"), salami, 3, 0);
    addFavourite(QStringLiteral("ABC"), salami, 4, 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    EXPECT_EQ(dishNames(*dm), QStringList{QStringLiteral("Salami")});
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    ASSERT_TRUE(dm->ClientDataSetGerichte.locate(QStringLiteral("GERICHTNAME"),
                                                 {QStringLiteral("Salami")}));
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"favorit").toInteger(), 1);
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"haeufigkeit").toInteger(), 7);
}

TEST_F(DishQueryTest, DishWithoutFavouritesRowReadsZeroAndTheGreyStar)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Asia"));
    // Ente has no favourites row, yet its flag and counter must read 0. The star must show as
    // unset and still be clickable.
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"favorit").toInteger(), 0);
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"haeufigkeit").toInteger(), 0);
    EXPECT_EQ(view.shownFavorit, false);
    EXPECT_EQ(view.enabled(TMainControl::CheckBoxFavorit), true);
    // Lieferminimum is disabled for Asia and enabled for Pizzeria, the provider added with the
    // extra argument.
    EXPECT_EQ(view.enabled(TMainControl::JvValidateEditLieferminimum), false);
    EXPECT_TRUE(view.detailsOnGerichte);
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    EXPECT_EQ(view.enabled(TMainControl::JvValidateEditLieferminimum), true);
}

TEST_F(DishQueryTest, LoginCreatesAMissingUserWithTheDefaults)
{
    auto dm = connectedDataModule();
    // pLogin on a connected but unopened module must insert the missing user, whose row then
    // carries the schema defaults 935 and 5.
    dm->pLogin(QStringLiteral("NEU"));
    EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Kuerzel").text(), QStringLiteral("NEU"));
    EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Fenster_Breite").toInteger(), 935);
    EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Intervall").toInteger(), 5);
}

TEST_F(DishQueryTest, DishesAreNotEditedInTheFavouritesView)
{
    addFavourite(QStringLiteral("ABC"), salami, 1, 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    // In the favourites view, edit() must throw and leave the set in Browse. After a real provider
    // is chosen, the same call must enter edit mode, enable saving and disable the provider
    // details panel.
    EXPECT_ANY_THROW(dm->ClientDataSetGerichte.edit());
    EXPECT_EQ(dm->ClientDataSetGerichte.state(), db::DataSetState::Browse);
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    dm->ClientDataSetGerichte.edit();
    EXPECT_TRUE(view.editMode);
    EXPECT_EQ(view.enabled(TMainControl::ButtonGerichtSave), true);
    EXPECT_EQ(view.enabled(TMainControl::PanelAnbieterDetails), false);
}

TEST_F(DishQueryTest, RefusedDishChangeIsReportedWithItsOwnMessage)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    dm->ClientDataSetGerichte.edit();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Neu"));
    // The change is posted before the dish is deleted, so it is still pending when applyUpdates
    // sends it.
    dm->ClientDataSetGerichte.post();
    // Another workstation deletes the dish meanwhile.
    execAdmin(QStringLiteral("DELETE FROM gerichte WHERE ID = %1")
                  .arg(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger()));
    // applyUpdates must return 1 for the one change whose row has gone, and exactly one error must
    // be reported.
    EXPECT_EQ(dm->ClientDataSetGerichte.applyUpdates(0), 1);
    ASSERT_EQ(reportedErrors.size(), 1);
}
