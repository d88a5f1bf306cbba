#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

// A provider with three dishes, votes and favourites rows, as the deletions find them.
class MenuDeletionTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        pizzeria = addProvider(QStringLiteral("Pizzeria"));
        asia = addProvider(QStringLiteral("Asia"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.00"));
        calzone = addDish(pizzeria, QStringLiteral("Calzone"), QStringLiteral("8.50"));
        ente = addDish(asia, QStringLiteral("Ente"), QStringLiteral("9.90"));
    }

    void addVote(const QString &kuerzel, int gerichtID)
    {
        addUser(kuerzel);
        db::Params params;
        params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
        params.add(QStringLiteral("Gericht")).setInteger(gerichtID);
        otherWorkstation().exec(
            QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, "
                           "Datum) VALUES (1, '', :Kuerzel, :Gericht, CURDATE())"),
            params);
    }
    int count(const QString &table)
    {
        return int(otherWorkstation()
                       .select(QStringLiteral("SELECT COUNT(*) FROM ") + table)
                       .rows.at(0)
                       .at(0)
                       .toInteger());
    }
    QList<int> counts()
    {
        return {count(QStringLiteral("vote")), count(QStringLiteral("favoriten")),
                count(QStringLiteral("gerichte")), count(QStringLiteral("anbieter"))};
    }
    void selectProvider(TDataModuleMain &dm, const QString &name)
    {
        ASSERT_TRUE(dm.ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {name}));
    }
    void selectDish(TDataModuleMain &dm, int id)
    {
        ASSERT_TRUE(dm.ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(id)}));
    }
    // Two votes, four favourites rows on the pizzeria's dishes; one of each on the other.
    void fillPizzeria()
    {
        addVote(QStringLiteral("ABC"), margherita);
        addVote(QStringLiteral("XYZ"), salami);
        addFavourite(QStringLiteral("ABC"), margherita, 1, 1);
        addFavourite(QStringLiteral("ABC"), salami, 0, 1);
        addFavourite(QStringLiteral("XYZ"), salami, 1, 0);
        addFavourite(QStringLiteral("XYZ"), calzone, 0, 1);
        addVote(QStringLiteral("ABC"), ente);
        addFavourite(QStringLiteral("ABC"), ente, 1, 1);
    }

    int pizzeria = 0, asia = 0, margherita = 0, salami = 0, calzone = 0, ente = 0;
};

} // namespace

TEST_F(MenuDeletionTest, ProviderWithThreeDishesGoesWithItsVotesAndFavouritesAfterTwoYes)
{
    fillPizzeria();
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    boxes.answer(forms::mrYes);
    dm->pAnbieterdelete();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown().at(0).caption, QStringLiteral("Anbieter löschen"));
    EXPECT_EQ(boxes.shown().at(0).defaultButton, forms::mbNo);
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Mehrere Gerichte des Anbieters wurden gevoted. Möchten Sie den "
                             "Anbieter dennoch mitsamt den Votes löschen?"));
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(dm->ClientDataSetAnbieter.recordCount(), 2);
    EXPECT_TRUE(dm->ClientDataSetGerichte.isActive());
    EXPECT_TRUE(view.calls.contains(QStringLiteral("pGridFill")));
}

TEST_F(MenuDeletionTest, NoToTheVotesQuestionRemovesNothing)
{
    fillPizzeria();
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    boxes.answer(forms::mrNo);
    dm->pAnbieterdelete();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(counts(), (QList<int>{3, 5, 4, 2}));
    EXPECT_TRUE(dm->ClientDataSetAnbieter.isActive());
}

TEST_F(MenuDeletionTest, DecliningTheFirstQuestionClosesNothing)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    MessageBoxRecorder boxes; // the default button: No
    dm->pAnbieterdelete();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(counts(), (QList<int>{0, 0, 4, 2}));
    EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), QStringLiteral("Pizzeria"));
}

TEST_F(MenuDeletionTest, TheFavouritesEntryCannotBeDeleted)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    MessageBoxRecorder boxes;
    dm->pAnbieterdelete();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(dm->ClientDataSetAnbieter.recordCount(), 3);
}

TEST_F(MenuDeletionTest, ProviderWithoutVotesAsksOnlyOnce)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Asia"));
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    dm->pAnbieterdelete();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(counts(), (QList<int>{0, 0, 3, 1}));
}

// The other workstation votes while the user reads the votes question: the counts no longer
// match, so the whole deletion rolls back.
TEST_F(MenuDeletionTest, VoteStoredMeanwhileByAnotherWorkstationStopsTheProviderDeletion)
{
    fillPizzeria();
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    int questions = 0;
    auto previous = forms::setMessageResponder([&](const forms::MessageRequest &) {
        if (++questions == 2)
            addVote(QStringLiteral("OTH"), calzone);
        return forms::mrYes;
    });
    dm->pAnbieterdelete();
    forms::setMessageResponder(previous);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(counts(), (QList<int>{4, 5, 4, 2}));
    EXPECT_EQ(dm->ClientDataSetAnbieter.recordCount(), 3);
}

TEST_F(MenuDeletionTest, DishWithoutVotesAsksOnlyTheFirstQuestion)
{
    addFavourite(QStringLiteral("ABC"), calzone, 0, 1);
    addFavourite(QStringLiteral("XYZ"), calzone, 2, 0);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    selectDish(*dm, calzone);
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    dm->pGerichtdelete();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Gericht Löschen"));
    EXPECT_EQ(counts(), (QList<int>{0, 0, 3, 2}));
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
}

TEST_F(MenuDeletionTest, DishWithVotesGoesWithThemAfterTheVotesQuestion)
{
    addVote(QStringLiteral("ABC"), salami);
    addVote(QStringLiteral("XYZ"), salami);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    selectDish(*dm, salami);
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    boxes.answer(forms::mrYes);
    dm->pGerichtdelete();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Gericht löschen"));
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Das zu löschende Gericht wurde mehrmals gevoted. Möchten Sie das "
                             "Gericht dennoch mitsamt den Votes löschen?"));
    EXPECT_EQ(counts(), (QList<int>{0, 0, 3, 2}));
}

TEST_F(MenuDeletionTest, VoteStoredMeanwhileByAnotherWorkstationStopsTheDishDeletion)
{
    addVote(QStringLiteral("ABC"), salami);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    selectDish(*dm, salami);
    int questions = 0;
    auto previous = forms::setMessageResponder([&](const forms::MessageRequest &) {
        if (++questions == 2)
            addVote(QStringLiteral("OTH"), salami);
        return forms::mrYes;
    });
    dm->pGerichtdelete();
    forms::setMessageResponder(previous);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(counts(), (QList<int>{2, 0, 4, 2}));
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 3);
}

TEST_F(MenuDeletionTest, CountsAndDeletesTheRowsHangingOnADish)
{
    addVote(QStringLiteral("ABC"), salami);
    addFavourite(QStringLiteral("ABC"), salami, 1, 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    EXPECT_EQ(dm->iGetAnzahlDerEintraege(QStringLiteral("vote"), salami), 1);
    EXPECT_EQ(dm->iGetAnzahlDerEintraege(QStringLiteral("gerichte"), salami), 1);
    EXPECT_TRUE(dm->bDeleteQuery(QStringLiteral("favoriten"), margherita, 0));
    EXPECT_FALSE(dm->bDeleteQuery(QStringLiteral("favoriten"), salami, 2));
    EXPECT_EQ(count(QStringLiteral("favoriten")), 0);
}
