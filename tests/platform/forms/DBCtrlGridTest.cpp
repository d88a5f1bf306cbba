/*
 * Tests DBCtrlGrid, a grid of tiles that each show one dataset record, laid out across and then
 * down, whose visible part follows the current record by whole lines of tiles. The fixture builds
 * an in-memory dataset of ID, name and picture blob, connects it through a DataSource, and logs
 * which records get painted and how often the dataset scrolls. Tests add records and show the
 * grid, then drive it through dataset calls, mouse, keys, wheel and scroll bar, and check record
 * numbers and painted output.
 */
#include "platform/forms/DBCtrlGrid.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace forms;

namespace {

QByteArray jpegOf(const QColor &color)
{
    // 315 x 236 is close to 4:3; fitted into 80 x 40 it becomes 53 x 40, since 40 * 315 / 236 =
    // 53.4.
    return jpegPicture(QSize(315, 236), color, Qt::white);
}

// Dishes held in memory behind a data source, shown by a grid of 4 x 2 tiles of 100 x 60.
class DBCtrlGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dishes.addField(QStringLiteral("ID"), db::FieldType::Int32).setKey(true);
        dishes.addField(QStringLiteral("GERICHTNAME"), db::FieldType::String, 45);
        dishes.addField(QStringLiteral("BILD"), db::FieldType::Blob);
        dishes.createDataSet();
        source.setDataSet(&dishes);
        grid.setColCount(4);
        grid.setRowCount(2);
        grid.setPanelSize(QSize(100, 60));
        grid.resize(grid.sizeHint());
        // Each painted tile appends its record number and name, so a test sees which records were
        // drawn and in what order.
        QObject::connect(&grid, &DBCtrlGrid::OnPaintPanel, [this](DBCtrlGridPanel &panel) {
            painted.append(panel.RecNo());
            names.append(panel.fieldByName(u"GERICHTNAME").text());
        });
        // Counts every move of the dataset; tests use it to show that painting reads rows without
        // moving the dataset.
        dishes.beforeScroll = [this](db::ClientDataSet &) { ++scrolls; };
    }

    void addDishes(int count, bool withPictures = false)
    {
        for (int id = 1; id <= count; ++id) {
            dishes.append();
            dishes.fieldByName(u"ID").setInteger(id);
            dishes.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Gericht %1").arg(id));
            if (withPictures)
                dishes.fieldByName(u"BILD").setBlob(
                    jpegOf(QColor::fromHsv(id * 25 % 360, 200, 220)));
            dishes.post();
        }
        // Back to the first record and the counter reset, so only moves made by the test itself
        // are counted.
        dishes.first();
        scrolls = 0;
    }

    void show()
    {
        grid.setDataSource(&source);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QImage paint()
    {
        painted.clear();
        names.clear();
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        return image;
    }

    QPoint centreOf(int panelIndex) const { return grid.panelRect(panelIndex).center(); }

    db::ClientDataSet dishes;
    db::DataSource source;
    DBCtrlGrid grid;
    QList<int> painted;
    QStringList names;
    int scrolls = 0;
};

TEST_F(DBCtrlGridTest, rowsFillTheTilesAcrossThenDown)
{
    addDishes(6);
    ASSERT_NO_FATAL_FAILURE(show());

    // Eight panels for 4 x 2, although only six records exist.
    EXPECT_EQ(grid.PanelCount(), 8);
    EXPECT_EQ(grid.PanelWidth(), 100);
    EXPECT_EQ(grid.PanelHeight(), 60);
    // Panel 5 lies in column 5 % 4 = 1 and row 5 / 4 = 1, so at 100, 60.
    EXPECT_EQ(grid.panelRect(5), QRect(100, 60, 100, 60));
    EXPECT_EQ(grid.panelAt(QPoint(150, 70)), 5);
    // Point 250, 70 falls on panel 6, which would be a seventh record, so it counts as no panel.
    EXPECT_EQ(grid.panelAt(QPoint(250, 70)), -1) << "no seventh dish";
    EXPECT_EQ(grid.TopRecNo(), 1);
    EXPECT_EQ(grid.PanelIndex(), 0);

    grid.resize(grid.width() * 2, grid.height());
    // The scroll bar's width is taken off before the width is split among the four columns.
    EXPECT_EQ(grid.PanelWidth(), (grid.width() - grid.findChild<QScrollBar *>()->width()) / 4)
        << "the tiles share the grid's width";
    EXPECT_GT(grid.PanelWidth(), 200);
}

TEST_F(DBCtrlGridTest, theCurrentTileFollowsTheDataSetByWholeLines)
{
    addDishes(10);
    ASSERT_NO_FATAL_FAILURE(show());

    dishes.setRecNo(10);
    EXPECT_EQ(grid.TopRecNo(), 5) << "lines 5-8 and 9-10 are shown";
    EXPECT_EQ(grid.PanelIndex(), 5);
    dishes.setRecNo(7);
    EXPECT_EQ(grid.TopRecNo(), 5) << "a shown row moves nothing";
    dishes.first();
    EXPECT_EQ(grid.TopRecNo(), 1);

    dishes.last();
    dishes.deleteRecord();
    dishes.deleteRecord();
    dishes.deleteRecord();
    EXPECT_EQ(grid.TopRecNo(), 1) << "no empty line is kept in sight";
}

TEST_F(DBCtrlGridTest, clickingATileMakesItsRowCurrentBeforeTheClick)
{
    addDishes(10);
    ASSERT_NO_FATAL_FAILURE(show());
    QList<int> clickedAt;
    int doubleClicks = 0;
    QObject::connect(&grid, &DBCtrlGrid::OnClick, [&] { clickedAt.append(dishes.recNo()); });
    QObject::connect(&grid, &DBCtrlGrid::OnDblClick, [&] { ++doubleClicks; });

    // Panel 6 under top record 1 is record 7.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centreOf(6));
    // x = 402 is right of the four 100-wide tiles, so neither the record nor OnClick changes.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(402, 10)); // beside the tiles
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centreOf(2));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, centreOf(2)); // its second press

    EXPECT_EQ(clickedAt, (QList<int>{7, 3})) << "the second press of a double click is no click";
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(dishes.recNo(), 3);
    // Two moves, to record 7 and to record 3; the double click on the current record adds none.
    EXPECT_EQ(scrolls, 2);

    grid.setEnabled(false);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centreOf(0));
    EXPECT_EQ(dishes.recNo(), 3) << "a disabled grid takes no clicks";
}

TEST_F(DBCtrlGridTest, keysWheelAndScrollBarMoveTheDataSet)
{
    addDishes(20);
    ASSERT_NO_FATAL_FAILURE(show());
    grid.setFocus();

    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(dishes.recNo(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(dishes.recNo(), 6);
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(dishes.recNo(), 14);
    EXPECT_EQ(grid.TopRecNo(), 9);
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(dishes.recNo(), 20);

    QWheelEvent towardsUser(QPointF(10, 10), grid.mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                            Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QWheelEvent awayFromUser(QPointF(10, 10), grid.mapToGlobal(QPointF(10, 10)), {}, {0, 120},
                             Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // A wheel notch away from the user moves back one record; a notch towards the user moves
    // forward one.
    QApplication::sendEvent(&grid, &awayFromUser);
    EXPECT_EQ(dishes.recNo(), 19);
    QApplication::sendEvent(&grid, &towardsUser);
    EXPECT_EQ(dishes.recNo(), 20);

    auto *bar = grid.findChild<QScrollBar *>();
    // 20 records make five lines and two are visible, so the top line ranges from 0 to 3; record
    // 20 puts it at 3.
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 3);
    bar->setValue(1);
    EXPECT_EQ(grid.TopRecNo(), 5);
    // Record 20 sat at panel 7 under top record 13. With the top line at 1, the top record is 5
    // and panel 7 holds 5 + 7 = 12.
    EXPECT_EQ(dishes.recNo(), 12) << "the current row keeps its place among the tiles";

    int keys = 0;
    // The handler gets the key by reference; setting it to 0 drops the key before the grid acts on
    // it.
    QObject::connect(&grid, &DBCtrlGrid::OnKeyDown, [&](int &key, Qt::KeyboardModifiers) {
        ++keys;
        if (key == Qt::Key_Home)
            key = 0;
    });
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(dishes.recNo(), 12) << "a key the handler dropped goes no further";
}

TEST_F(DBCtrlGridTest, onlyTheShownTilesArePaintedFromTheirOwnRows)
{
    addDishes(300);
    ASSERT_NO_FATAL_FAILURE(show());

    paint();
    // Only the eight visible tiles are painted, from the records they show, not all 300.
    EXPECT_EQ(painted, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(names.at(6), "Gericht 7");

    dishes.last();
    paint();
    // The last record is shown with a full page before it, 293-300, not on a page with empty
    // tiles.
    EXPECT_EQ(painted, (QList<int>{293, 294, 295, 296, 297, 298, 299, 300}))
        << "the last page is a whole one";
    EXPECT_EQ(names.first(), "Gericht 293");
    // Only the call to last moved the dataset; painting the eight tiles read their rows without
    // scrolling.
    EXPECT_EQ(scrolls, 1) << "painting reads the rows without moving the dataset";

    dishes.close();
    paint();
    EXPECT_TRUE(painted.isEmpty());
}

TEST_F(DBCtrlGridTest, aRowBeingInsertedTakesNoTileFromThePostedRows)
{
    addDishes(4);
    ASSERT_NO_FATAL_FAILURE(show());
    dishes.setRecNo(2);
    dishes.insert();
    dishes.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Neu"));

    paint();
    // The unposted row inserted before record 2 takes no tile, and the four posted rows keep
    // theirs.
    EXPECT_EQ(painted, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(names, (QStringList{"Gericht 1", "Gericht 2", "Gericht 3", "Gericht 4"}));
}

TEST_F(DBCtrlGridTest, eachPictureIsDecodedOnceUntilItsContentChanges)
{
    addDishes(40, true);
    int decoded = 0;
    // The decoder is replaced by one that counts its calls and then decodes as usual.
    grid.pictureCache().setDecoder([&](const QByteArray &content) {
        ++decoded;
        return decodeBlobPicture(content);
    });
    QList<QSize> sizes;
    QObject::connect(&grid, &DBCtrlGrid::OnPaintPanel, [&](DBCtrlGridPanel &panel) {
        sizes.append(panel.picture(u"BILD", QSize(80, 40)).size());
    });
    ASSERT_NO_FATAL_FAILURE(show());

    paint();
    dishes.next();
    paint();
    // Moving to record 2 keeps the same tiles in sight, so the second paint decodes nothing new.
    EXPECT_EQ(decoded, 8);
    EXPECT_EQ(sizes.first(), QSize(53, 40)) << "fitted keeping the 4:3 proportions";

    // Record 20 brings eight tiles not seen before; going back to the first page finds their
    // pictures still cached.
    dishes.setRecNo(20);
    paint();
    dishes.first();
    paint();
    EXPECT_EQ(decoded, 16) << "the rows seen before are not decoded again";

    dishes.edit();
    // After first the current record is 1, and only its picture content changes.
    dishes.fieldByName(u"BILD").setBlob(jpegOf(Qt::black));
    paint();
    EXPECT_EQ(decoded, 17) << "only the changed picture is decoded again";
    dishes.fieldByName(u"BILD").clear();
    paint();
    // Clearing the picture is a change too, and it passes through the decoder once more.
    EXPECT_EQ(decoded, 18);
    // The eighth size from the end is the first tile of the last paint, record 1.
    EXPECT_TRUE(sizes.at(sizes.size() - 8).isEmpty()) << "an empty picture shows nothing";
}

TEST_F(DBCtrlGridTest, theCurrentTileIsSkyBlueAndTheOthersInTheTileColour)
{
    addDishes(7, true);
    grid.setColor(clWhite);
    QObject::connect(&grid, &DBCtrlGrid::OnPaintPanel, [&](DBCtrlGridPanel &panel) {
        QPainter &canvas = panel.Canvas();
        // Drawing stays 4 pixels inside each tile, so points 2 pixels in show only the tile
        // background.
        const QRect tile = panel.Rect().adjusted(4, 4, -4, -4);
        const QImage picture = panel.picture(u"BILD", QSize(tile.width(), 34));
        canvas.drawImage(tile.left() + (tile.width() - picture.width()) / 2, tile.top(), picture);
        canvas.drawText(tile, Qt::AlignBottom | Qt::AlignHCenter,
                        panel.fieldByName(u"GERICHTNAME").text());
    });
    ASSERT_NO_FATAL_FAILURE(show());
    dishes.setRecNo(3);

    const QImage image = paint();
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    // Saved so a person can look at it; the test only requires the save to succeed.
    EXPECT_TRUE(image.save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/DBCtrlGrid.png")));

    // Record 3 is current and is shown on panel 2; panel 1 is not current and keeps the tile
    // colour.
    EXPECT_EQ(fromQColor(image.pixelColor(grid.panelRect(2).topLeft() + QPoint(2, 20))), clSkyBlue);
    EXPECT_EQ(fromQColor(image.pixelColor(grid.panelRect(1).topLeft() + QPoint(2, 20))), clWhite);
}

} // namespace
