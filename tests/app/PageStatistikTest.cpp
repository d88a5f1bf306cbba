/*
 * Tests the statistics page TPageStatistik on a data module logged in as AB: its rows, columns and
 * popup menu, the three ways it opens the vote dialog, how deleting a row affects the counters and
 * the favourites view, and focus on mouse entry. SetUp seeds three favourites rows for AB and one
 * for CD on the same Salami dish, so the tests can show that only AB's rows appear and that CD's
 * row survives every deletion. Database state is read back through otherWorkstation().
 */
#include "app/forms/PageStatistik.h"
#include "app/core/Session.h"
#include "app/core/VoteDialog.h"
#include "platform/forms/DBGrid.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/app/RecordingVoteDialog.h"
#include "tests/controls/WidgetRendering.h"

#include <QAction>
#include <QDir>
#include <QEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

namespace {

// Creates the output folder on each call, so the first screenshot of a run needs no set-up.
QString outputFile(const QString &name)
{
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

} // namespace

// AB's favourites: a counted favourite, a counted dish and a favourite never voted for; CD has a
// row for the first dish too.
class PageStatistikTest : public AppDatabaseFixture
{
protected:
    // The page gets the recording vote dialog before any test triggers a vote; grid stays null if
    // no child has that name.
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        const int roma = addProvider("Pizzeria Roma");
        const int wok = addProvider("Wok Haus");
        salami = addDish(roma, "Pizza Salami", "6.90", "mit Peperoni");
        nudeln = addDish(wok, "Gebratene Nudeln", "5.50");
        suppe = addDish(wok, "Wan-Tan-Suppe", "3.90", "klein");
        addFavourite("AB", salami, 7, 1);
        addFavourite("AB", nudeln, 3, 0);
        addFavourite("AB", suppe, 0, 1);
        addFavourite("CD", salami, 2, 1);
        dm = openedDataModule("AB");
        page = std::make_unique<TPageStatistik>(*dm, session);
        page->pSetVoteDialog(voteDialog);
        page->resize(880, 560);
        grid = page->findChild<forms::DBGrid *>("DBGridStatistik");
    }

    // Counted through the second connection, so only rows already written to the database count.
    int favourites(const QString &kuerzel)
    {
        return int(otherWorkstation()
                       .select(QStringLiteral("SELECT COUNT(*) FROM favoriten WHERE "
                                              "Nutzer_Kuerzel = '%1'")
                                   .arg(kuerzel))
                       .rows.at(0)
                       .at(0)
                       .toInteger());
    }

    // An assertion here ends only this helper, not the calling test.
    void moveTo(int gerichtID)
    {
        ASSERT_TRUE(
            dm->ClientDataSetStatistik.locate("Gericht_ID", {db::Value(qint64(gerichtID))}));
    }

    int salami = 0, nudeln = 0, suppe = 0;
    std::unique_ptr<TDataModuleMain> dm;
    TSession session;
    TRecordingVoteDialog voteDialog;
    std::unique_ptr<TPageStatistik> page;
    forms::DBGrid *grid = nullptr;
};

// Rows come sorted by count: Salami 7, Nudeln 3, Suppe 0. A description is appended in
// parentheses, so Nudeln without one shows its bare name. The check covers the four headers with
// their widths, the bold 15-pixel font and the two popup entries, then saves a rendering.
TEST_F(PageStatistikTest, showsTheUsersRowsMostCountedFirstWithTheirColumns)
{
    const db::DataSetModel &model = grid->dataModel();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.value(0, "Gericht").toText(), "Pizza Salami (mit Peperoni)");
    EXPECT_EQ(model.value(0, "Anzahl").toInteger(), 7);
    EXPECT_EQ(model.value(1, "Gericht").toText(), "Gebratene Nudeln");
    EXPECT_EQ(model.value(2, "Anbieter_Name").toText(), "Wok Haus");
    const QList<std::pair<QString, int>> columns{
        {"Gerichte", 512}, {"Anzahl", 79}, {"Favorit", 73}, {"Anbieter", 183}};
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString(), columns[i].first);
        EXPECT_EQ(grid->horizontalHeader()->sectionSize(i), columns[i].second);
    }
    EXPECT_EQ(grid->font().pixelSize(), 15);
    EXPECT_TRUE(grid->font().bold());
    QStringList entries;
    for (QAction *action : grid->PopupMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"Voten", "Löschen"}));
    page->show();
    EXPECT_TRUE(renderWidget(*page).save(outputFile("main-window-statistics.png")));
}

// Double-click, Return and the popup's first entry each open the dialog once in statistics mode;
// the key handler takes the key as a modifiable int.
TEST_F(PageStatistikTest, doubleClickEnterAndVotenOpenTheVoteDialogForTheRowsDish)
{
    emit grid->OnDblClick();
    int enter = Qt::Key_Return;
    page->DBGridStatistikKeyDown(enter, Qt::NoModifier);
    grid->PopupMenu()->actions().at(0)->trigger();
    EXPECT_EQ(voteDialog.modes,
              (QList<TVoteMode>{TVoteMode::Statistik, TVoteMode::Statistik, TVoteMode::Statistik}));
}

// With every favourites row gone and the data set refreshed, voting finds no row and opens
// nothing.
TEST_F(PageStatistikTest, anEmptyListOpensNoVoteDialog)
{
    otherWorkstation().exec("DELETE FROM favoriten");
    dm->ClientDataSetStatistik.refresh();
    page->StatistikVotenClick();
    EXPECT_TRUE(voteDialog.modes.isEmpty());
}

// The Delete key removes only AB's Salami row; CD's row of the same dish stays and the grid drops
// to two rows.
TEST_F(PageStatistikTest, deleteRemovesTheRowsCounterAndFlagWithoutAsking)
{
    moveTo(salami);
    page->show();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(favourites("AB"), 2);
    EXPECT_EQ(favourites("CD"), 1);
    EXPECT_EQ(grid->dataModel().rowCount(), 2);
    EXPECT_FALSE(dm->ClientDataSetStatistik.locate("Gericht_ID", {db::Value(qint64(salami))}));
}

// Deleting Suppe's row through the popup's second entry also takes it out of the dish list shown
// as favourites, leaving Salami.
TEST_F(PageStatistikTest, loeschenRefreshesTheDishesFavouriteFlag)
{
    // The favourites view shows AB's two favourites; deleting one leaves the other.
    ASSERT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
    moveTo(suppe);
    grid->PopupMenu()->actions().at(1)->trigger();
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 1);
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), salami);
}

// Calls the data module's handler directly on AB's emptied list; CD's row must be untouched.
TEST_F(PageStatistikTest, loeschenOnAnEmptyListDeletesNothing)
{
    otherWorkstation().exec("DELETE FROM favoriten WHERE Nutzer_Kuerzel = 'AB'");
    dm->ClientDataSetStatistik.refresh();
    dm->StatistikLschenClick();
    EXPECT_EQ(favourites("CD"), 1);
}

// Another child takes the focus first, so the grid gaining it can only come from the enter event.
TEST_F(PageStatistikTest, theGridTakesTheFocusWhenTheMouseEntersIt)
{
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QWidget other(page.get());
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    ASSERT_FALSE(grid->hasFocus());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_TRUE(grid->hasFocus());
}

// After "Löschen" the dish has no counter left: the next vote starts a new one from its portions,
// and the dish is no favourite.
TEST_F(PageStatistikTest, aVoteAfterLoeschenStartsANewCounter)
{
    moveTo(salami);
    grid->PopupMenu()->actions().at(1)->trigger();
    dm->pVoten("AB", QString(), salami, 2);
    const auto row = otherWorkstation().select(
        QStringLiteral("SELECT Zaehler, Favorit FROM favoriten WHERE Nutzer_Kuerzel = 'AB' AND "
                       "Gerichte_ID = %1")
            .arg(salami));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows.at(0).at(0).toInteger(), 2);
    EXPECT_EQ(row.rows.at(0).at(1).toInteger(), 0);
    moveTo(salami);
    EXPECT_EQ(dm->ClientDataSetStatistik.fieldByName(u"Anzahl").toInteger(), 2);
    EXPECT_EQ(favourites("CD"), 1);
}
