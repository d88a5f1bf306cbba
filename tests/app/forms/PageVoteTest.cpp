/*
 * Tests the vote page: the settlement grid that sums each user's votes per provider, the refresh
 * tick that reloads the vote list while keeping the current record and grid row, the refresh
 * interval and on/off flag kept in the user's INI, the ordered icon in the vote grid, and taking
 * over a vote from an outdated list. The fixture creates one provider with two dishes. Each test
 * adds its votes, builds the page with openPage, then calls pGridFill or the timer handler
 * directly and reads the grids, the timer and the INI.
 */
#include "app/forms/PageVote.h"

#include "app/core/Session.h"
#include "app/forms/FormVote.h"
#include "controls/DBCheckBox.h"
#include "controls/DBSpinEdit.h"
#include "platform/core/FormatSettings.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/StringGrid.h"
#include "platform/ini/IniFile.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PageVoteTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A failed base setup leaves nothing to add rows to, so the provider and dishes are only
        // added when it succeeded.
        if (HasFatalFailure())
            return;
        // The IDs are kept so that the tests can name the dishes in addVote.
        pizzeria = addProvider("Pizzeria");
        margherita = addDish(pizzeria, "Margherita", "4.50");
        calzone = addDish(pizzeria, "Calzone", "7.00");
    }

    // Each call replaces dm and page; the default Kuerzel ABC is the user most tests vote as. The
    // page is owned here until the next call or the end of the test.
    TPageVote &openPage(const QString &kuerzel = QStringLiteral("ABC"))
    {
        dm = openedDataModule(kuerzel);
        page = std::make_unique<TPageVote>(*dm, session);
        // A fixed size keeps the grids' layout the same from run to run, which matters to the test
        // that reads pixels from a rendering.
        page->resize(1280, 680);
        return *page;
    }

    // Row 0 is the title row, so data rows start at 1.
    QStringList settlementRow(int row)
    {
        const forms::StringGrid &grid = page->StringGridAbrechnung();
        return {grid.Cells(0, row), grid.Cells(1, row), grid.Cells(2, row)};
    }

    // Both look the widget up by object name and dereference the result, so the names must match
    // the page's widgets.
    DBCheckBox &checkBox() { return *page->findChild<DBCheckBox *>("DBCheckBoxIntervall"); }
    DBSpinEdit &spinEdit() { return *page->findChild<DBSpinEdit *>("JvDBSpinEditIntervall"); }

    int pizzeria = 0;
    int margherita = 0;
    int calzone = 0;
    TSession session;
    std::unique_ptr<TPageVote> page;
};

TEST_F(PageVoteTest, SettlementSumsEveryVoteOfAUserAtAProvider)
{
    // Worked sum: 2 × 4,50 + 1 × 7,00 = 16,00, shown with a decimal comma and a euro sign; the
    // vote added with true counts as well.
    addVote("ABC", margherita, 2);
    addVote("ABC", calzone, 1, true);
    TPageVote &vote = openPage();
    vote.pGridFill();
    const forms::StringGrid &grid = vote.StringGridAbrechnung();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(settlementRow(0), QStringList({"Anbieter", "Kürzel", "Preis"}));
    EXPECT_EQ(settlementRow(1), QStringList({"Pizzeria", "ABC", "16,00 €"}));
    // After the fill the first data row is selected.
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(PageVoteTest, EmptyListLeavesOnlyTheTitleRow)
{
    TPageVote &vote = openPage();
    vote.pGridFill();
    // With no votes only the title row is left.
    EXPECT_EQ(vote.StringGridAbrechnung().RowCount(), 1);
}

TEST_F(PageVoteTest, TickShowsAnotherWorkstationsVoteAndKeepsTheSelectedRow)
{
    addVote("ABC", margherita, 1);
    addVote("XYZ", calzone, 1);
    TPageVote &vote = openPage();
    vote.pGridFill();
    // Both the last record and grid row 2 are selected here; the tick below must keep both.
    dm->ClientDataSetVote.last();
    const int voteID = int(dm->ClientDataSetVote.fieldByName(u"ID").toInteger());
    vote.StringGridAbrechnung().setRow(2);

    // MNO's vote only reaches the page through the tick: 3 records, and 4 grid rows counting the
    // title.
    addVote("MNO", margherita, 3);
    vote.TimerAktualisierungTimer();
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 3);
    EXPECT_EQ(dm->ClientDataSetVote.fieldByName(u"ID").toInteger(), voteID);
    EXPECT_EQ(vote.StringGridAbrechnung().RowCount(), 4);
    EXPECT_EQ(vote.StringGridAbrechnung().Row(), 2);
    EXPECT_TRUE(view.listDate.startsWith("Liste vom "));
}

TEST_F(PageVoteTest, ShrunkSettlementSelectsTheTitleRow)
{
    addVote("ABC", margherita, 1);
    addVote("MNO", margherita, 1);
    addVote("XYZ", calzone, 1);
    TPageVote &vote = openPage();
    vote.pGridFill();
    // Row 3 is the last of three data rows; after the tick only one data row is left, so the
    // selection falls back to the title row 0.
    vote.StringGridAbrechnung().setRow(3);
    deleteVotes();
    addVote("ABC", margherita, 1);
    vote.TimerAktualisierungTimer();
    EXPECT_EQ(vote.StringGridAbrechnung().RowCount(), 2);
    EXPECT_EQ(vote.StringGridAbrechnung().Row(), 0);
}

TEST_F(PageVoteTest, ChangedIntervalTakesEffectFromTheTickAfterTheChange)
{
    TPageVote &vote = openPage();
    // The first tick after login comes after 1000 ms and sets 5000 ms; a new spin edit value (60
    // s, so 60000 ms) is only taken over at the following tick.
    vote.pLoginRefresh();
    ASSERT_TRUE(vote.TimerAktualisierung().isActive());
    EXPECT_EQ(vote.TimerAktualisierung().interval(), 1000);
    vote.TimerAktualisierungTimer();
    EXPECT_EQ(vote.TimerAktualisierung().interval(), 5000);
    spinEdit().setValue(60);
    EXPECT_EQ(vote.TimerAktualisierung().interval(), 5000);
    vote.TimerAktualisierungTimer();
    EXPECT_EQ(vote.TimerAktualisierung().interval(), 60000);
}

TEST_F(PageVoteTest, CheckBoxWritesTheIniAndTheNextTickStopsTheRefresh)
{
    TPageVote &vote = openPage();
    vote.pLoginRefresh();
    ASSERT_TRUE(checkBox().isChecked()) << "the INI's default is on";
    EXPECT_TRUE(spinEdit().isVisibleTo(&vote));

    // The click writes the INI at once and hides the spin edit, but the timer is only stopped by
    // its own next tick; clicking again restarts it at once.
    checkBox().click();
    const ini::IniFile aIni(dm->iniPaths().fsUserIniPath());
    EXPECT_FALSE(aIni.readBool("FormMain", "BestellungenAktualisieren", true));
    EXPECT_FALSE(spinEdit().isVisibleTo(&vote));
    EXPECT_TRUE(vote.TimerAktualisierung().isActive()) << "stops at its next tick";
    vote.TimerAktualisierungTimer();
    EXPECT_FALSE(vote.TimerAktualisierung().isActive());

    checkBox().click();
    EXPECT_TRUE(ini::IniFile(dm->iniPaths().fsUserIniPath())
                    .readBool("FormMain", "BestellungenAktualisieren", false));
    EXPECT_TRUE(vote.TimerAktualisierung().isActive());
}

TEST_F(PageVoteTest, StoredOffFlagLeavesTheRefreshOffAtLogin)
{
    TPageVote &vote = openPage();
    // The flag is written before pLoginRefresh, which reads it.
    ini::IniFile(dm->iniPaths().fsUserIniPath())
        .writeBool("FormMain", "BestellungenAktualisieren", false);
    vote.pLoginRefresh();
    EXPECT_FALSE(checkBox().isChecked());
    EXPECT_FALSE(vote.TimerAktualisierung().isActive());
    EXPECT_FALSE(spinEdit().isVisibleTo(&vote));
}

TEST_F(PageVoteTest, OrderedVotesShowTheIconCentredInTheirColumn)
{
    addVote("ABC", margherita, 1, true);
    addVote("XYZ", calzone, 1, false);
    TPageVote &vote = openPage();
    vote.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vote));
    forms::DBGrid &grid = vote.DBGridVote();
    const QImage picture = renderWidget(grid);
    // cellRect is in viewport coordinates while the rendering covers the whole grid, so the
    // viewport's offset is added; the sample is taken 8 px below the top of column 6, at the
    // cell's horizontal centre.
    const auto iconCentre = [&](int row) {
        const QRect cell = grid.cellRect(row, 6).translated(grid.viewport()->pos());
        return picture.pixelColor(cell.center().x(), cell.top() + 8);
    };
    const QColor ordered = iconCentre(0);
    const QColor open = iconCentre(1);
    EXPECT_NE(ordered, QColor(Qt::white)) << "the ordered icon";
    // A vote not yet ordered leaves that spot white.
    EXPECT_EQ(open, QColor(Qt::white));
}

// A workstation still shows yesterday's list (its refresh has not come round again), which
// another workstation has emptied since and voted on today. A double click takes over the vote the
// list shows: the list becomes today's, and its header says so at once
// (main-window-vote-taken-over.png).
TEST_F(PageVoteTest, TakingOverAVoteFromAnOutdatedListShowsTodaysDate)
{
    db::Params params;
    // The vote is dated yesterday, so the list loaded at login is yesterday's.
    params.add(QStringLiteral("Gericht")).setInteger(calzone);
    addUser("XYZ");
    otherWorkstation().exec(
        QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, Datum) "
                       "VALUES (2, '', 'XYZ', :Gericht, CURDATE() - INTERVAL 1 DAY)"),
        params);
    TFormMain &formMain = loggedInMainWindow("abc");
    TFormVote formVote(*dm, &formMain);
    formMain.setVoteDialog(formVote);
    // Stopping the refresh keeps the list outdated while the table is emptied and refilled below.
    formMain.PageVote().pStopRefresh();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&formMain));
    // Built with the same short date format as the list header.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(core::shortDateFormat());
    ASSERT_EQ(formMain.fsListDate(), "Liste vom " + yesterday);
    deleteVotes();
    addVote("XYZ", calzone, 2);

    MessageBoxRecorder boxes;
    forms::DBGrid &grid = formMain.PageVote().DBGridVote();
    // A double click on the first row's first cell takes over the vote that row shows.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.visualRect(grid.model()->index(0, 0)).center());
    // No message box and no reported error may appear, even though the vote shown no longer exists
    // in the table.
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join("\n").toStdString();
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 2);
    EXPECT_EQ(formMain.fsListDate(), "Liste vom " + TDataModuleMain::fsHeute());
    saveRendering(renderWidget(formMain), "main-window-vote-taken-over.png");
}

} // namespace
