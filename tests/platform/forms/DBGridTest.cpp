/*
 * Tests DBGrid, a read-only table bound to the vote list fixture's dataset through a data source.
 * The fixture lays out six columns in a 640 x 140 grid, with a focusable widget below it so tests
 * can take focus away. The tests check owner drawing, that the selection follows the dataset and
 * moves it on user input, that a refused move changes nothing, that keys and double clicks are
 * reported without an editor, and the titles, indicator and popup menu.
 */
#include "platform/forms/DBGrid.h"
#include "platform/forms/Color.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/platform/db/VoteListFixture.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using db::GridColumn;
using forms::DBGrid;
using forms::GridCell;

namespace {

// The order list as the vote page shows it, with its owner drawing: ordered rows in gray, the
// focused selection sky blue, a mark in the middle of "Bestellt" for an ordered vote.
void drawVote(DBGrid &grid, GridCell &cell)
{
    // A selected row is sky blue only while the grid has focus; otherwise selected and unselected
    // rows are both white.
    if (cell.selected)
        cell.background = forms::toQColor(cell.focused ? forms::clSkyBlue : forms::clWhite);
    else
        cell.background = Qt::white;
    // A non-zero Gedruckt value marks the vote as ordered and greys its text.
    const bool ordered = grid.dataModel().value(cell.row, QStringLiteral("Gedruckt")).toInteger();
    cell.textColor = ordered ? QColor(128, 128, 128) : Qt::black;
    forms::drawCellDefault(cell);
    if (grid.dataModel().columns().at(cell.column).title != QStringLiteral("Bestellt"))
        return;
    // The Bestellt column shows no text: its default drawing is painted over with the background.
    cell.painter.fillRect(cell.rect, cell.background);
    // An ordered vote gets a 16 x 16 dark green square centred across the top of the cell.
    if (ordered)
        cell.painter.fillRect(cell.rect.left() + cell.rect.width() / 2 - 8, cell.rect.top(), 16, 16,
                              Qt::darkGreen);
}

class DBGridTest : public VoteListFixture
{
protected:
    void SetUp() override
    {
        VoteListFixture::SetUp();
        GridColumn price(QStringLiteral("Preis"), QStringLiteral("Preis"), 83);
        price.displayFormat = QStringLiteral("##0.00 €");
        grid = new DBGrid(&window);
        grid->setColumns({GridColumn(QStringLiteral("Anbieter"), QStringLiteral("Anbieter"), 150),
                          GridColumn(QStringLiteral("Kuerzel"), QStringLiteral("Kürzel"), 73),
                          GridColumn(QStringLiteral("Gericht"), QStringLiteral("Gerichte"), 120),
                          GridColumn(QStringLiteral("Anzahl"), QStringLiteral("Anzahl"), 73), price,
                          GridColumn(QStringLiteral("Gedruckt"), QStringLiteral("Bestellt"))});
        grid->setDataSource(&source);
        grid->setGeometry(0, 0, 640, 140);
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 150, 10, 10);
        window.resize(640, 160);
        window.show();
        QApplication::setActiveWindow(&window);
        // Selection and focus drawing need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QPoint cellCentre(int row, int column) { return grid->cellRect(row, column).center(); }

    QWidget window;
    DBGrid *grid = nullptr;
    QWidget *other = nullptr;
};

} // namespace

TEST_F(DBGridTest, drawsTheRowsThroughTheOwnerDrawingHandler)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(15);
    font.setBold(true);
    grid->setFont(font);
    grid->setOnDrawColumnCell(drawVote);
    // Moves to the second vote, the ordered one, so row 1 is both selected and marked.
    votes.next();
    grid->setFocus();
    const QImage image = renderWidget(window);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/dbgrid-votes.png")));

    // Cell rectangles are in viewport coordinates while the image covers the whole window, so they
    // are shifted by the viewport's offset.
    const QPoint origin = grid->viewport()->mapTo(&window, QPoint(0, 0));
    const QRect ordered = grid->cellRect(1, 5).translated(origin);
    EXPECT_EQ(image.pixelColor(ordered.center().x(), ordered.top() + 4), QColor(Qt::darkGreen));
    // 3 pixels in from the left lies outside the centred square, so this point shows the
    // background.
    EXPECT_EQ(image.pixelColor(ordered.left() + 3, ordered.top() + 3),
              forms::toQColor(forms::clSkyBlue))
        << "the selected row of the focused grid";
    const QRect open = grid->cellRect(0, 5).translated(origin);
    EXPECT_EQ(image.pixelColor(open.center()), QColor(Qt::white)) << "an open vote: empty";

    other->setFocus();
    const QImage unfocused = renderWidget(window);
    // Without focus the selected row is drawn white.
    EXPECT_EQ(unfocused.pixelColor(ordered.left() + 3, ordered.top() + 3), QColor(Qt::white));
}

TEST_F(DBGridTest, selectsTheDataSetsRowAndMovesItWhenTheUserPicksOne)
{
    EXPECT_EQ(grid->currentIndex().row(), 0);
    votes.last();
    // Record numbers start at 1 and rows at 0, so the last of three records is row 2.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
    EXPECT_EQ(votes.recNo(), 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(votes.recNo(), 3);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(votes.recNo(), 1);

    votes.refresh();
    // After a refresh the grid selects the dataset's row again.
    EXPECT_EQ(grid->currentIndex().row(), 0) << "a reload keeps the row selected";
}

TEST_F(DBGridTest, aRefusedMoveLeavesTheSelectionOnTheDataSetsRow)
{
    // Every attempt to move the dataset throws.
    votes.beforeScroll = [](db::ClientDataSet &) { throw std::runtime_error("gesperrt"); };
    QStringList reports;
    // The previous handler is kept and restored, so the change ends with this test.
    const auto previous = forms::setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *) { reports.append(QStringLiteral("x")); });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    forms::setApplicationExceptionHandler(previous);
    // The failure reaches the application handler once, and neither the dataset nor the selection
    // moves.
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(votes.recNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(DBGridTest, reportsKeysAndDoubleClicksAndStaysReadOnly)
{
    QSignalSpy doubleClicks(grid, &DBGrid::OnDblClick);
    QList<int> keys;
    QObject::connect(grid, &DBGrid::OnKeyDown,
                     [&](int &key, Qt::KeyboardModifiers) { keys.append(key); });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(doubleClicks.count(), 1);
    // The click moved to record 3, and the double click is reported once on top of it.
    EXPECT_EQ(votes.recNo(), 3);

    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Return, Qt::Key_F2, Qt::Key_X}));
    // Return, F2 and a letter are all reported, but none starts editing, so the dataset stays in
    // browse state.
    EXPECT_EQ(votes.state(), db::DataSetState::Browse);
    EXPECT_EQ(grid->findChildren<QLineEdit *>().size(), 0) << "no cell editor opens";
}

TEST_F(DBGridTest, showsTitlesIndicatorAndThePopupMenu)
{
    EXPECT_TRUE(grid->Titles());
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Gerichte");
    EXPECT_EQ(grid->columnWidth(1), 73);
    EXPECT_GE(grid->columnWidth(5), 64) << "default width";
    EXPECT_TRUE(grid->Indicator());
    grid->setIndicator(false);
    // The indicator is the vertical header.
    EXPECT_FALSE(grid->verticalHeader()->isVisible());

    QMenu menu;
    menu.addAction(QStringLiteral("Löschen"));
    grid->setPopupMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, cellCentre(0, 0),
                            grid->viewport()->mapToGlobal(cellCentre(0, 0)));
    QApplication::sendEvent(grid->viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    // Hidden so the menu does not stay open after the test.
    menu.hide();
}
