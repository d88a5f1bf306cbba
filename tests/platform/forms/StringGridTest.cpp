/*
 * Tests forms::StringGrid, a text table addressed by column, then row. The first row is a fixed
 * title row, and the grid tracks a current row. An OnDrawCell handler receives each cell's state
 * in a GridCell and may change it before drawCellDefault paints it. The fixture builds a
 * three-column grid with 20-pixel rows and white fixed cells; fill sets the row count to the
 * number of rows given and writes their texts. rendersTheSettlement saves its rendering under
 * ZMB_TEST_OUTPUT_DIR and checks that the selected row is not highlighted.
 */
#include "platform/forms/StringGrid.h"
#include "tests/controls/WidgetRendering.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using forms::GridCell;
using forms::StringGrid;

namespace {

// The settlement's drawing: white everywhere, no selection shown, amounts right-aligned.
void drawSettlement(StringGrid &, GridCell &cell)
{
    // The fill is widened 4 pixels to the left, so the strip just left of each cell is painted
    // white as well.
    cell.painter.fillRect(cell.rect.adjusted(-4, 0, 0, 0), Qt::white);
    // Body cells are drawn bold and title cells regular.
    cell.font.setBold(!cell.fixed);
    cell.background = Qt::white;
    cell.textColor = Qt::black;
    // Only the price column of body rows is right-aligned; its title keeps the default alignment.
    if (!cell.fixed && cell.column == 2)
        cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The white background and black text are set before the default drawing even for selected
    // cells, which is why no selection shows.
    forms::drawCellDefault(cell);
}

class StringGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setColCount(3);
        grid.setRowCount(2);
        grid.setDefaultRowHeight(20);
        grid.setColWidths(0, 176);
        grid.setColWidths(1, 143);
        grid.setColWidths(2, 199);
        grid.setFixedColor(forms::clWhite);
        grid.resize(530, 110);
    }

    void fill(const QList<QStringList> &rows)
    {
        grid.setRowCount(int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows.at(row).size(); ++column)
                grid.setCells(column, row, rows.at(row).at(column));
        }
    }

    StringGrid grid;
};

} // namespace

TEST_F(StringGridTest, keepsTextsByColumnAndRow)
{
    fill({{"Anbieter", "Kürzel", "Preis"}, {"Dönerhaus", "XY", "16,00 €"}});
    EXPECT_EQ(grid.Cells(0, 1), "Dönerhaus");
    EXPECT_EQ(grid.Cells(2, 0), "Preis");
    // Column 5 does not exist, and reading it yields an empty text rather than failing.
    EXPECT_EQ(grid.Cells(5, 1), "") << "outside the grid";
    grid.setCells(1, 9, QStringLiteral("x"));
    EXPECT_EQ(grid.RowCount(), 2) << "nothing is stored outside";

    grid.setRowCount(3);
    EXPECT_EQ(grid.Cells(0, 2), "");
    grid.setCells(0, 2, QStringLiteral("Asia Wok"));
    grid.setRowCount(2);
    grid.setRowCount(3);
    EXPECT_EQ(grid.Cells(0, 2), "") << "a row dropped takes its texts along";
}

TEST_F(StringGridTest, theCurrentRowStartsBelowTheTitlesAndMayBeTheTitleRow)
{
    fill({{"Anbieter", "Kürzel", "Preis"}, {"A", "X", "1"}, {"B", "Y", "2"}});
    // Right after fill, the current row is 1, the first row below the titles.
    EXPECT_EQ(grid.Row(), 1);
    grid.setRow(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    grid.setRow(0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_TRUE(grid.selectionModel()->selectedRows().isEmpty()) << "a title row is not selected";
    grid.setRow(5);
    EXPECT_EQ(grid.Row(), 0) << "outside the rows it stays";

    grid.show();
    // A click on a title cell still makes row 0 current, and a click in row 2 moves the current
    // row there.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(0, 1)).center());
    EXPECT_EQ(grid.Row(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(2, 1)).center());
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(StringGridTest, drawsEveryCellThroughTheHandlerWithItsState)
{
    fill({{"Anbieter", "Kürzel", "Preis"},
          {"Dönerhaus", "XY", "16,00 €"},
          {"Pizzeria Roma", "ABC", "7,50 €"}});
    std::vector<GridCell> seen;
    // This handler only records a copy of each cell and draws nothing; the copies keep the state
    // the handler was given.
    grid.setOnDrawCell([&](StringGrid &, GridCell &cell) { seen.push_back(cell); });
    renderWidget(grid);
    // Three rows by three columns give nine calls, one per cell, titles included.
    ASSERT_EQ(seen.size(), 9u);
    const auto cellAt = [&](int column, int row) {
        for (const GridCell &cell : seen) {
            if (cell.column == column && cell.row == row)
                return cell;
        }
        ADD_FAILURE() << "not drawn: " << column << "," << row;
        // After reporting the failure, the first cell is returned so the checks that follow still
        // have a value to compare.
        return seen.front();
    };
    EXPECT_TRUE(cellAt(0, 0).fixed);
    EXPECT_EQ(cellAt(0, 0).background, QColor(Qt::white)) << "the fixed colour";
    // Row 1 is current after fill, so its cells arrive selected while those of row 2 do not.
    EXPECT_TRUE(cellAt(2, 1).selected);
    EXPECT_EQ(cellAt(2, 1).text, "16,00 €");
    EXPECT_FALSE(cellAt(2, 2).selected);
    EXPECT_EQ(cellAt(1, 2).rect.height(), 20);
}

TEST_F(StringGridTest, rendersTheSettlement)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(15);
    font.setBold(true);
    grid.setFont(font);
    grid.setOnDrawCell(drawSettlement);
    fill({{"Anbieter", "Kürzel", "Preis"},
          {"Dönerhaus", "XY", "16,00 €"},
          {"Pizzeria Roma", "ABC", "7,50 €"}});
    const QImage image = renderWidget(grid);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/stringgrid-settlement.png")));
    const QRect selected = grid.visualRect(grid.model()->index(1, 0));
    // visualRect is in viewport coordinates. Mapping it to the grid and stepping one pixel inwards
    // lands inside the first cell of row 1, which is selected after fill.
    const QPoint inside = grid.viewport()->mapTo(&grid, selected.topLeft()) + QPoint(1, 1);
    EXPECT_EQ(image.pixelColor(inside), QColor(Qt::white)) << "no selection is shown";
}
