/*
 * Tests how the data module deletes a provider or a dish together with the votes and favourites
 * rows that hang on it. It covers which confirmation questions are asked, what each answer leaves
 * in the tables, what happens when votes change while a question is open, and that a failed
 * cascade deletes nothing and leaves the lists showing. SetUp seeds two providers with four dishes
 * in all. The helpers write and count rows through the other workstation, and the boxes are
 * answered in order by MessageBoxRecorder or by a message responder.
 */
#include "platform/db/DatabaseError.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

// A provider with three dishes, votes and favourites rows, as the deletions find them.
class MenuDeletionTest : public AppDatabaseFixture
{
protected:
    // Pizzeria gets three dishes and Asia one, which gives the starting counts {0, 0, 4, 2} that
    // several tests compare against.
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

    // Adds the user first, so the vote's Nutzer_Kuerzel has a row to refer to. The vote is dated
    // with the server's current date.
    void addVote(const QString &kuerzel, int gerichtID)
    {
        addUser(kuerzel);
        otherWorkstation().exec(
            QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, "
                           "Datum) VALUES (1, '', :Kuerzel, :Gericht, CURDATE())"),
            userAndDish(kuerzel, gerichtID));
    }
    // Deletes the user's votes for the dish, as another workstation does.
    void takeBack(const QString &kuerzel, int gerichtID)
    {
        otherWorkstation().exec(
            QStringLiteral("DELETE FROM vote WHERE Nutzer_Kuerzel = :Kuerzel AND Gerichte_ID = "
                           ":Gericht"),
            userAndDish(kuerzel, gerichtID));
    }
    static db::Params userAndDish(const QString &kuerzel, int gerichtID)
    {
        db::Params params;
        params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
        params.add(QStringLiteral("Gericht")).setInteger(gerichtID);
        return params;
    }
    // The table name is appended to the SQL unchanged, so only the fixed table names are passed.
    // COUNT(*) without grouping always yields exactly one row.
    int count(const QString &table)
    {
        return int(otherWorkstation()
                       .select(QStringLiteral("SELECT COUNT(*) FROM ") + table)
                       .rows.at(0)
                       .at(0)
                       .toInteger());
    }
    // The order is vote, favoriten, gerichte, anbieter. For example, after fillPizzeria this reads
    // {3, 5, 4, 2}.
    QList<int> counts()
    {
        return {count(QStringLiteral("vote")), count(QStringLiteral("favoriten")),
                count(QStringLiteral("gerichte")), count(QStringLiteral("anbieter"))};
    }
    // What is left of a provider: the votes and favourites rows of its dishes, its dishes and
    // itself.
    QList<int> rowsOf(int anbieterID)
    {
        // Votes and favourites rows are found through the provider's dishes by a subquery, so a
        // provider whose cascade finished reads {0, 0, 0, 0}.
        const QString ofItsDishes = QStringLiteral(
            " WHERE Gerichte_ID IN (SELECT ID FROM gerichte WHERE Anbieter_ID = :ID)");
        QList<int> left;
        for (const QString &sql :
             {QStringLiteral("SELECT COUNT(*) FROM vote") + ofItsDishes,
              QStringLiteral("SELECT COUNT(*) FROM favoriten") + ofItsDishes,
              QStringLiteral("SELECT COUNT(*) FROM gerichte WHERE Anbieter_ID = :ID"),
              QStringLiteral("SELECT COUNT(*) FROM anbieter WHERE ID = :ID")}) {
            // Parameters are built anew for each query, since every statement binds :ID.
            db::Params params;
            params.add(QStringLiteral("ID")).setInteger(anbieterID);
            left << int(otherWorkstation().select(sql, params).rows.at(0).at(0).toInteger());
        }
        return left;
    }
    // A provider of that name with one dish, voted and counted by ABC; the dish's ID.
    int addVotedProvider(const QString &name, int &anbieterID)
    {
        anbieterID = addProvider(name);
        const int tonno = addDish(anbieterID, QStringLiteral("Tonno"), QStringLiteral("8.00"));
        addVote(QStringLiteral("ABC"), tonno);
        addFavourite(QStringLiteral("ABC"), tonno, 1, 0);
        return tonno;
    }
    // ABC's data module with a new voted provider of that name and its dish chosen.
    struct VotedProvider
    {
        int anbieter = 0;
        int tonno = 0;
        std::unique_ptr<TDataModuleMain> dm;
    };
    // The returned struct owns the module through unique_ptr, and the module has the new provider
    // and its dish already current, so a deletion acts on them without further selection.
    VotedProvider openedOnVotedProvider(const QString &name)
    {
        VotedProvider voted;
        voted.tonno = addVotedProvider(name, voted.anbieter);
        voted.dm = openedDataModule(QStringLiteral("ABC"));
        selectProvider(*voted.dm, name);
        selectDish(*voted.dm, voted.tonno);
        return voted;
    }
    // ASSERT_TRUE returns only from this helper, so the caller keeps running on the row that was
    // current.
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
        // Calzone gets favourites rows but no vote, so it adds to the provider's rows without
        // adding to the vote count.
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

// With votes on two different dishes, the second question uses the "several dishes" wording. After
// two Yes answers only Asia and Ente remain, {1, 1, 1, 1}. The provider list drops from three
// entries to two.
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
    // The first question defaults to No, so a recorder with no queued answers declines it.
    EXPECT_EQ(boxes.shown().at(0).defaultButton, forms::mbNo);
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Mehrere Gerichte des Anbieters wurden gevoted. Möchten Sie den "
                             "Anbieter dennoch mitsamt den Votes löschen?"));
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(dm->ClientDataSetAnbieter.recordCount(), 2);
    EXPECT_TRUE(dm->ClientDataSetGerichte.isActive());
    // The view recorded pGridFill, so the grid was filled again after the deletion.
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
    // No to the votes question leaves every count as fillPizzeria set it, and Pizzeria stays the
    // current provider.
    EXPECT_EQ(counts(), (QList<int>{3, 5, 4, 2}));
    EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), QStringLiteral("Pizzeria"));
}

TEST_F(MenuDeletionTest, DecliningTheFirstQuestionClosesNothing)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    MessageBoxRecorder boxes; // the default button: No
    dm->pAnbieterdelete();
    EXPECT_EQ(boxes.count(), 1);
    // The votes and favourites tables were never filled here, so only the four dishes and two
    // providers of SetUp are counted.
    EXPECT_EQ(counts(), (QList<int>{0, 0, 4, 2}));
    EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), QStringLiteral("Pizzeria"));
}

TEST_F(MenuDeletionTest, TheFavouritesEntryCannotBeDeleted)
{
    auto dm = openedDataModule(QStringLiteral("ABC"));
    MessageBoxRecorder boxes;
    // No provider is selected after opening. On the entry that is current then, the deletion asks
    // nothing and all three list entries stay.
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
    // Asia had no votes, so one Yes deletes it and Ente, which gives {0, 0, 3, 1}.
    EXPECT_EQ(counts(), (QList<int>{0, 0, 3, 1}));
}

TEST_F(MenuDeletionTest, DishWithoutVotesAsksOnlyTheFirstQuestion)
{
    // Favourites rows without a vote do not bring up the votes question, but they are deleted with
    // the dish, which leaves {0, 0, 3, 2}.
    addFavourite(QStringLiteral("ABC"), calzone, 0, 1);
    addFavourite(QStringLiteral("XYZ"), calzone, 2, 0);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    selectProvider(*dm, QStringLiteral("Pizzeria"));
    selectDish(*dm, calzone);
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    dm->pGerichtdelete();
    ASSERT_EQ(boxes.count(), 1);
    // The first question's caption is compared with a capital L, and the votes question's caption
    // in the next test with a small one. Both comparisons are exact.
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Gericht Löschen"));
    EXPECT_EQ(counts(), (QList<int>{0, 0, 3, 2}));
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
}

TEST_F(MenuDeletionTest, DishWithVotesGoesWithThemAfterTheVotesQuestion)
{
    // Two votes on a single dish lead to the "mehrmals" wording of the dish's votes question.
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

TEST_F(MenuDeletionTest, CountsAndDeletesTheRowsHangingOnADish)
{
    addVote(QStringLiteral("ABC"), salami);
    addFavourite(QStringLiteral("ABC"), salami, 1, 1);
    auto dm = openedDataModule(QStringLiteral("ABC"));
    // Counts rows by table and dish: one vote on salami, and for gerichte the dish row itself.
    EXPECT_EQ(dm->iGetAnzahlDerEintraege(QStringLiteral("vote"), salami), 1);
    EXPECT_EQ(dm->iGetAnzahlDerEintraege(QStringLiteral("gerichte"), salami), 1);
    // Traced with these numbers: margherita has no favourites row, and the count 0 gives true.
    // Salami has one row, and the count 2 gives false, yet its row is gone as the count below
    // shows.
    EXPECT_TRUE(dm->bDeleteQuery(QStringLiteral("favoriten"), margherita, 0));
    EXPECT_FALSE(dm->bDeleteQuery(QStringLiteral("favoriten"), salami, 2));
    EXPECT_EQ(count(QStringLiteral("favoriten")), 0);
}

// Another workstation votes for the dish while the user reads the votes question, or takes a
// vote back. Nobody waits for the answer meanwhile; the votes are counted anew and the question
// comes again, led by what changed and the new number: Yes deletes the votes there are now, No
// deletes nothing and keeps the row current.
TEST_F(MenuDeletionTest, AVoteStoredWhileTheVotesQuestionIsOpenBringsTheQuestionAgain)
{
    const QString anbieterEin =
        QStringLiteral("Ein Gericht des Anbieters wurde gevoted. Möchten Sie den Anbieter dennoch "
                       "mitsamt dem Vote löschen?");
    const QString anbieterMehrere =
        QStringLiteral("Mehrere Gerichte des Anbieters wurden gevoted. Möchten Sie den Anbieter "
                       "dennoch mitsamt den Votes löschen?");
    const QString gerichtEin =
        QStringLiteral("Das zu löschende Gericht wurde gevoted. Möchten Sie das Gericht dennoch "
                       "mitsamt dem Vote löschen?");
    const QString gerichtMehrere =
        QStringLiteral("Das zu löschende Gericht wurde mehrmals gevoted. Möchten Sie das Gericht "
                       "dennoch mitsamt den Votes löschen?");
    const QString zweiDazu =
        QStringLiteral("Inzwischen wurde weiter gevoted, jetzt sind es 2 Votes.\n");
    const QString einerWeg =
        QStringLiteral("Inzwischen wurden Votes gelöscht, jetzt ist es 1 Vote.\n");
    // The votes questions in turn when OTH votes meanwhile / takes a vote back.
    const QStringList anbieterDazu{anbieterEin, zweiDazu + anbieterMehrere};
    // The second question in each list starts with the note on what changed, followed by the
    // wording for the new number.
    const QStringList gerichtDazu{gerichtEin, zweiDazu + gerichtMehrere};
    const QStringList anbieterWeg{anbieterMehrere, einerWeg + anbieterEin};
    const QStringList gerichtWeg{gerichtMehrere, einerWeg + gerichtEin};
    const struct
    {
        const char *name;
        bool anbieter;             // else the dish
        bool zurueck;              // OTH's vote, there before, is taken back; else OTH votes
        forms::ModalResult answer; // to the question asked again
        QStringList votesQuestions;
        // Rows left, in rowsOf's order: votes, favourites rows, dishes, provider.
        QList<int> left;
    } cases[] = {
        {"provider, Yes", true, false, forms::mrYes, anbieterDazu, {0, 0, 0, 0}},
        {"provider, No", true, false, forms::mrNo, anbieterDazu, {2, 2, 1, 1}},
        {"dish, Yes", false, false, forms::mrYes, gerichtDazu, {0, 0, 0, 1}},
        {"dish, No", false, false, forms::mrNo, gerichtDazu, {2, 2, 1, 1}},
        {"provider, taken back", true, true, forms::mrYes, anbieterWeg, {0, 0, 0, 0}},
        {"dish, taken back", false, true, forms::mrNo, gerichtWeg, {1, 2, 1, 1}},
    };
    // OTH's module uses a separate session and stays open across all cases. Each case makes its
    // own provider, named after the case.
    auto other = openedDataModule(QStringLiteral("OTH"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const VotedProvider voted = openedOnVotedProvider(name);
        const int anbieter = voted.anbieter;
        const int tonno = voted.tonno;
        TDataModuleMain *dm = voted.dm.get();
        // In the taken-back cases OTH votes first, so the votes question sees two votes and the
        // repeated one sees one.
        if (c.zurueck)
            other->pVoten(QStringLiteral("OTH"), QString(), tonno, 1);
        QStringList questions;
        // The responder counts boxes. The first is the delete question. The second is the votes
        // question, during which OTH's vote is stored or taken back. The third is the repeated
        // votes question, which gets the case's answer.
        auto previous = forms::setMessageResponder([&](const forms::MessageRequest &box) {
            questions << box.text;
            if (questions.size() == 2 && c.zurueck)
                takeBack(QStringLiteral("OTH"), tonno);
            else if (questions.size() == 2)
                other->pVoten(QStringLiteral("OTH"), QString(), tonno, 1);
            // Yes to the first two boxes lets the deletion reach the recount.
            return questions.size() < 3 ? forms::mrYes : c.answer;
        });
        if (c.anbieter)
            dm->pAnbieterdelete();
        else
            dm->pGerichtdelete();
        // Restores the previous responder, so later code does not answer boxes with this case's
        // lambda.
        forms::setMessageResponder(previous);
        // mid(1) skips the first delete question, which is the same in every case.
        EXPECT_EQ(questions.mid(1), c.votesQuestions);
        // For example, in "dish, No" both votes and both favourites rows remain, {2, 2, 1, 1}.
        // "dish, Yes" keeps only the provider, {0, 0, 0, 1}. In "dish, taken back" OTH's vote is
        // gone but its favourites row stays, {1, 2, 1, 1}.
        EXPECT_EQ(rowsOf(anbieter), c.left);
        // Wherever the provider or the dish survives, it must still be the current row.
        if (c.left.at(3) != 0) {
            EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), name);
        }
        if (c.left.at(2) != 0) {
            EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), tonno);
        }
        // A changed vote count is handled by asking again, never by reporting an error.
        EXPECT_TRUE(reportedErrors.isEmpty());
    }
}

// A deletion the user agreed to that cannot be done rolls back whole and says why: refused by
// the server, held by another workstation's transaction, or rows that changed between their
// count and their deletion.
TEST_F(MenuDeletionTest, ADeletionThatCannotBeDoneSaysWhyAndDeletesNothing)
{
    // Refuses every dish deletion with the message Verweigert, which the report has to carry.
    const QString refuse = QStringLiteral("BEFORE DELETE ON gerichte FOR EACH ROW SIGNAL SQLSTATE "
                                          "'45000' SET MESSAGE_TEXT = 'Verweigert'");
    const QString anbieterNicht = QStringLiteral("Der Anbieter wurde nicht gelöscht.");
    const QString gerichtNicht = QStringLiteral("Das Gericht wurde nicht gelöscht.");
    const struct
    {
        const char *name;
        bool anbieter;   // else the dish
        QString trigger; // empty: another workstation holds the dish
        QString report;  // lead and the start of the error's message; or empty
        QString box;     // the message shown instead
        int boxes;       // the questions (the votes are counted before theirs) and the message
    } cases[] = {
        {"provider refused", true, refuse, anbieterNicht + QStringLiteral("|Verweigert"), {}, 2},
        {"dish refused", false, refuse, gerichtNicht + QStringLiteral("|Verweigert"), {}, 2},
        {"dish held elsewhere",
         false,
         {},
         gerichtNicht +
             QStringLiteral("|Der Datensatz ist gerade von einem anderen Benutzer gesperrt."),
         {},
         1},
        {"favourites taken meanwhile",
         false,
         QStringLiteral("AFTER DELETE ON vote FOR EACH ROW DELETE FROM favoriten WHERE "
                        "Gerichte_ID = OLD.Gerichte_ID"),
         {},
         QStringLiteral("Die Daten wurden währenddessen an einem anderen Arbeitsplatz "
                        "geändert.\n") +
             gerichtNicht,
         3},
    };
    // In the last case the trigger deletes the dish's favourites row as its vote goes, so the
    // deletion finds fewer favourites rows than it counted and shows the warning as a third box.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reportedErrors.clear();
        const QString name = QString::fromLatin1(c.name);
        const VotedProvider voted = openedOnVotedProvider(name);
        const int anbieter = voted.anbieter;
        const int tonno = voted.tonno;
        TDataModuleMain *dm = voted.dm.get();
        if (c.trigger.isEmpty()) {
            // The other workstation's open transaction locks the dish row with FOR UPDATE, so the
            // deletion meets a held row. The lock is rolled back once the deletion returns.
            otherWorkstation().S_StartTransaction();
            otherWorkstation().select(
                QStringLiteral("SELECT ID FROM gerichte WHERE ID = %1 FOR UPDATE").arg(tonno));
        } else {
            execAdmin(QStringLiteral("CREATE TRIGGER zmb_test_cascade ") + c.trigger);
        }
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        boxes.answer(forms::mrYes);
        if (c.anbieter)
            dm->pAnbieterdelete();
        else
            dm->pGerichtdelete();
        if (c.trigger.isEmpty())
            otherWorkstation().S_RollBack();
        else
            execAdmin(QStringLiteral("DROP TRIGGER zmb_test_cascade"));
        // Each case must leave the provider's vote, favourites row, dish and the provider itself
        // in place.
        EXPECT_EQ(rowsOf(anbieter), (QList<int>{1, 1, 1, 1}));
        EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), name);
        EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), tonno);
        ASSERT_EQ(boxes.count(), c.boxes);
        if (c.report.isEmpty()) {
            EXPECT_TRUE(reportedErrors.isEmpty());
            EXPECT_EQ(boxes.last().text, c.box);
            EXPECT_EQ(boxes.last().type, forms::mtWarning);
            EXPECT_EQ(boxes.last().caption, QStringLiteral("Gericht löschen"));
        } else {
            ASSERT_EQ(reportedErrors.size(), 1);
            // The lead and the error's text are compared as a prefix, so the server's message may
            // go on after them.
            EXPECT_TRUE(reportedErrors.at(0).startsWith(c.report))
                << reportedErrors.at(0).toStdString();
        }
    }
}

// Fault: a deletion closed the providers and the dishes before its cascade and opened them only
// after it. On a node that has lost the others, which refuses the cascade and the reads after
// it, the lists stayed closed and the menu page empty. They stay open through the cascade and,
// where the reads after it fail, show what they showed.
TEST_F(MenuDeletionTest, ACascadeAndTheReadsAfterItRefusedLeaveTheListsShowing)
{
    // The same error is thrown by the lists' reloads and raised by the trigger, so both the
    // cascade and the reads after it fail.
    const db::DatabaseError notReady(1047, "WSREP has not yet prepared node for application use");
    // Pointers to member functions let both deletions run through one loop body.
    const std::pair<const char *, void (TDataModuleMain::*)()> deletions[] = {
        {"provider", &TDataModuleMain::pAnbieterdelete},
        {"dish", &TDataModuleMain::pGerichtdelete},
    };
    for (const auto &[name, deletion] : deletions) {
        SCOPED_TRACE(name);
        const VotedProvider voted = openedOnVotedProvider(QString::fromLatin1(name));
        TDataModuleMain &dm = *voted.dm;
        const auto shown = [&dm] {
            return QList<qint64>{dm.ClientDataSetAnbieter.recordCount(),
                                 dm.ClientDataSetAnbieter.fieldByName(u"ID").toInteger(),
                                 dm.ClientDataSetGerichte.recordCount(),
                                 dm.ClientDataSetGerichte.fieldByName(u"ID").toInteger()};
        };
        const QList<qint64> before = shown();
        // beforeGetRecords throws a copy of notReady on every fetch, so neither list can reload.
        for (db::ClientDataSet *list : {&dm.ClientDataSetAnbieter, &dm.ClientDataSetGerichte})
            list->beforeGetRecords = [&](db::ClientDataSet &) { throw notReady; };
        // Makes every vote delete fail with that errno, so the cascade is refused before anything
        // is removed.
        execAdmin(QStringLiteral(
            "CREATE TRIGGER zmb_test_not_ready BEFORE DELETE ON vote FOR EACH ROW SIGNAL SQLSTATE "
            "'08S01' SET MYSQL_ERRNO = 1047, MESSAGE_TEXT = 'WSREP has not yet prepared node for "
            "application use'"));
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        boxes.answer(forms::mrYes);
        // The error must reach the caller. The trigger is dropped right after, so the counts below
        // read normally.
        EXPECT_THROW((dm.*deletion)(), db::DatabaseError);
        execAdmin(QStringLiteral("DROP TRIGGER zmb_test_not_ready"));
        EXPECT_EQ(boxes.count(), 2);
        EXPECT_EQ(rowsOf(voted.anbieter), (QList<int>{1, 1, 1, 1}));
        EXPECT_TRUE(dm.ClientDataSetAnbieter.isActive());
        EXPECT_TRUE(dm.ClientDataSetGerichte.isActive());
        // Neither list could reload, so both must stay active and still show the record counts and
        // current IDs captured before.
        EXPECT_EQ(shown(), before);
    }
}
