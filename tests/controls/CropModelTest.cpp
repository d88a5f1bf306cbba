/*
 * Tests CropModel, which fits a picture into a display area, lets a band be dragged over it to
 * mark a selection, cuts the selected rectangle out of the picture and keeps the cuts for undo.
 * Tests call setDisplayArea and pBildPositionieren, then setNewPicture, then press, move and
 * release of the picture, the selection or a handle, then pFreistellen to cut and pRueckgaengig to
 * step back. Pictures from positions() give every pixel a distinct colour, so a cut can be
 * compared with QImage::copy of the original.
 */
#include "controls/CropModel.h"

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel tells its own position.
QImage positions(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // RGB32 keeps one 32-bit QRgb per pixel, so a scan line can be written as an array of
        // QRgb.
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Blue holds x / 256 in its high four bits and y / 256 in its low four, so colours stay
        // distinct up to 4096 pixels each way; pixel (3170, 317) becomes red 98, green 61, blue
        // 193.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
    }
    return picture;
}

QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A model as the dish editor uses it, but small: area 120 x 90 (4:3) in a panel one pixel
// larger, so that the display copy sits at offset 0 and panel pixels are picture pixels + 1.
struct CropModelTest : ::testing::Test
{
    CropModel model;

    void SetUp() override
    {
        // The third argument is the size of the mesh cells, one pixel here.
        model.setDisplayArea(120, 90, 1);
        // The offsets are half the spare room, rounded down: (121 - 120) / 2 = 0; with 141 x 111
        // they are 10 and 10.
        model.pBildPositionieren(QSize(121, 91));
    }

    // A plain left press, one move and the release: one whole drag of the band.
    void band(QPoint from, QPoint to)
    {
        model.pressPicture(from, true);
        model.movePicture(to);
        model.releasePicture();
    }

    TAusschnitt cut(QPoint from, QPoint to)
    {
        band(from, to);
        EXPECT_EQ(model.pFreistellen(), CropModel::CutResult::Cut);
        // An empty TAusschnitt stands in when the model holds no cut, so the caller's comparison
        // fails rather than the helper.
        return model.aAusschnittBuffer().value_or(TAusschnitt{});
    }

    // The selection is painted into a white picture of its own size so that tests can read its
    // pixels.
    QImage selectionPicture() const
    {
        QImage picture(model.selectionGeometry().size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        model.paintSelection(painter);
        return picture;
    }
};

} // namespace

TEST(CropModelRatioTest, presetFollowsTheDisplayAreasReducedRatio)
{
    struct Case
    {
        QSize area;
        int preset;
        bool fixed;
        int width;
        int height;
        QString caption;
    };
    for (const Case &c : {
             // 1260 x 945 reduces by 315 to 4:3, a preset of its own, so the area ratio is not
             // offered and the caption stays X:Y; 800 x 400 reduces to 2:1, which no preset has,
             // so it becomes the area ratio and its caption.
             Case{{1260, 945}, CropModel::k4To3, true, 4, 3, "X:Y"},
             Case{{800, 400}, CropModel::kAreaRatio, true, 2, 1, "2:1"},
             Case{{1261, 945}, CropModel::kFree, false, 1, 1, "X:Y"},
             Case{{400, 400}, CropModel::kAreaRatio, true, 1, 1, "1:1"},
             Case{{1366, 768}, CropModel::kAreaRatio, true, 683, 384, "683:384"},
             Case{{600, 900}, CropModel::k2To3, true, 2, 3, "X:Y"},
             Case{{900, 600}, CropModel::k3To2, true, 3, 2, "X:Y"},
             Case{{300, 400}, CropModel::k3To4, true, 3, 4, "X:Y"},
             Case{{1920, 1080}, CropModel::k16To9, true, 16, 9, "X:Y"},
         }) {
        CropModel model;
        model.setDisplayArea(c.area.width(), c.area.height(), 1);
        EXPECT_EQ(model.iSeitenVerhaeltnis(), c.preset) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(model.ratioMode(), c.preset);
        EXPECT_EQ(model.bVerhaeltnisPruefen(), c.fixed);
        EXPECT_EQ(model.iVerhaeltnisBreite(), c.width);
        EXPECT_EQ(model.iVerhaeltnisHoehe(), c.height);
        EXPECT_EQ(model.areaRatioCaption(), c.caption);
        EXPECT_EQ(model.isRatioOffered(CropModel::kAreaRatio, true),
                  c.preset == CropModel::kAreaRatio);
    }
}

TEST(CropModelRatioTest, offeredModesWithoutAllRatios)
{
    CropModel model;
    model.setDisplayArea(1260, 945, 1);
    // With a 4:3 area every mode but the area ratio is offered when all ratios are allowed;
    // otherwise only free and 4:3.
    for (int mode = 0; mode < CropModel::kRatioCount; ++mode) {
        EXPECT_EQ(model.isRatioOffered(mode, true), mode != CropModel::kAreaRatio) << mode;
        EXPECT_EQ(model.isRatioOffered(mode, false),
                  mode == CropModel::kFree || mode == CropModel::k4To3)
            << mode;
    }
}

TEST(CropModelRatioTest, modesSetTheirRatioAndFreeKeepsTheNumbers)
{
    CropModel model;
    model.setDisplayArea(800, 400, 1);
    model.pSetAusschnittVerhaeltnis(CropModel::k16To9);
    EXPECT_EQ(std::pair(model.iVerhaeltnisBreite(), model.iVerhaeltnisHoehe()), std::pair(16, 9));
    // Free mode stops the ratio check but keeps the numbers of the mode before it, 16:9 here.
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    EXPECT_FALSE(model.bVerhaeltnisPruefen());
    EXPECT_EQ(std::pair(model.iVerhaeltnisBreite(), model.iVerhaeltnisHoehe()), std::pair(16, 9));
    // The area-ratio mode sets the numbers back to the area's 2:1.
    model.pSetAusschnittVerhaeltnis(CropModel::kAreaRatio);
    EXPECT_TRUE(model.bVerhaeltnisPruefen());
    EXPECT_EQ(std::pair(model.iVerhaeltnisBreite(), model.iVerhaeltnisHoehe()), std::pair(2, 1));
    model.pSetAusschnittVerhaeltnis(9);
    EXPECT_EQ(model.ratioMode(), CropModel::kAreaRatio);
}

TEST(CropModelRatioTest, windowShrinksIntoTheWorkAreaKeepingTheRatio)
{
    CropModel model;
    model.setDisplayArea(1260, 945, 1);
    const QSize frame(8, 38);

    // With room to spare the client is the display area plus fixed margins, 21 across and 75 down
    // here, and the window stays where it is.
    const CropModel::WindowFit roomy = model.fitWindow(frame, QSize(2560, 1400));
    EXPECT_EQ(roomy.clientSize, QSize(1281, 1020));
    EXPECT_FALSE(roomy.centreOnScreen);

    // The 1040-high work area cannot take the 1058-high window (1020 + 38 frame), so the outer
    // height drops to 20 below the work area and the picture shrinks with it, keeping 4:3.
    const CropModel::WindowFit fit = model.fitWindow(frame, QSize(1920, 1040));
    EXPECT_TRUE(fit.centreOnScreen);
    EXPECT_EQ(fit.clientSize.height() + frame.height(), 1020);
    EXPECT_EQ(fit.iBildHoehe, 907);
    EXPECT_EQ(fit.iBildBreite, 1209); // 907 / 3 * 4 rounded
    EXPECT_EQ(fit.clientSize.width(), 1229);

    // Too narrow for 1281 + 8: the outer width drops to 20 below the work area's 1000 and the
    // height follows from the width.
    const CropModel::WindowFit narrow = model.fitWindow(frame, QSize(1000, 1400));
    EXPECT_EQ(narrow.clientSize.width() + frame.width(), 980);
    EXPECT_EQ(narrow.iBildBreite, 951);
    EXPECT_EQ(narrow.iBildHoehe, 713); // 951 / 4 * 3 rounded
    EXPECT_EQ(narrow.clientSize.height(), 54 + 713 + 20);
}

TEST_F(CropModelTest, newPictureIsFittedCentredAndRotatable)
{
    // 400 x 200 scaled by 120 / 400 fits as 120 x 60, so (90 - 60) / 2 = 15 rows stay free above;
    // in the panel that is (1, 16), and the factor 400 / 120 is kept rounded to 3.33.
    model.setNewPicture(filled(400, 200, qRgb(1, 2, 3)));
    EXPECT_EQ(model.displayPicture().size(), QSize(120, 60));
    EXPECT_EQ(model.iAbstandLinks(), 0);
    EXPECT_EQ(model.iAbstandOben(), 15);
    EXPECT_EQ(model.pictureGeometry(), QRect(1, 16, 120, 60));
    EXPECT_DOUBLE_EQ(double(model.feFaktor()), 3.33);
    EXPECT_TRUE(model.bDrehenErlaubt());
    EXPECT_FALSE(model.bZurueckMoeglich());
    EXPECT_FALSE(model.undoEnabled());
    EXPECT_EQ(model.raster(), CropModel::Raster::Clean);
}

// A picture pasted with transparent parts shows them white, as the dish picture will.
TEST_F(CropModelTest, transparentPartsOfANewPictureBecomeWhite)
{
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(399, 299, qRgb(200, 0, 0));
    model.setNewPicture(picture);
    // Transparent pixels become white, opaque ones keep their colour.
    EXPECT_EQ(model.aAktAusschnittBmp().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(model.aAktAusschnittBmp().pixel(399, 299), qRgb(200, 0, 0));
    EXPECT_EQ(model.displayPicture().pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(CropModelTest, bandThresholdsDecideWhetherASelectionRemains)
{
    struct Case
    {
        int mode;
        QSize band;
        bool selected;
    };
    model.setNewPicture(positions(120, 90));
    ASSERT_EQ(model.ratioMode(), CropModel::k4To3);
    // In the fixed modes the height follows from the width, so only the width decides: 16 x 40 and
    // 15 x 40 differ in width alone, as do 12 x 3 and 11 x 3 under 3:4.
    for (const Case &c :
         {Case{CropModel::kFree, {20, 3}, true}, Case{CropModel::kFree, {12, 12}, true},
          Case{CropModel::kFree, {3, 20}, false}, Case{CropModel::kFree, {10, 9}, false},
          Case{CropModel::k4To3, {16, 40}, true}, Case{CropModel::k4To3, {15, 40}, false},
          Case{CropModel::k3To4, {12, 3}, true}, Case{CropModel::k3To4, {11, 3}, false}}) {
        model.pSetAusschnittVerhaeltnis(c.mode);
        band(QPoint(30, 30), QPoint(30, 30) + QPoint(c.band.width(), c.band.height()));
        EXPECT_EQ(model.hasSelection(), c.selected)
            << c.mode << " " << c.band.width() << "x" << c.band.height();
        EXPECT_FALSE(model.bDrag());
        // Each band ends the drag; a remaining selection shows the mesh, none leaves the raster
        // clean.
        EXPECT_EQ(model.raster(), c.selected ? CropModel::Raster::Mesh : CropModel::Raster::Clean);
    }
}

TEST_F(CropModelTest, fixedRatioBandFollowsTheWidthDownOrUp)
{
    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::k16To9);
    model.pressPicture(QPoint(100, 40), true);
    model.movePicture(QPoint(68, 45)); // down-left: 32 wide, so 18 high from the top
    EXPECT_EQ(model.bandRect(), QRect(68, 40, 32, 18));
    EXPECT_EQ(model.raster(), CropModel::Raster::Band);
    // The band's outline is drawn red into the raster picture, at its corners (68, 40) and (68 +
    // 31, 40 + 17), but not inside it.
    EXPECT_EQ(model.rasterPicture().pixel(68, 40), qRgb(255, 0, 0));
    EXPECT_EQ(model.rasterPicture().pixel(99, 57), qRgb(255, 0, 0));
    EXPECT_NE(model.rasterPicture().pixel(80, 50), qRgb(255, 0, 0));
    model.movePicture(QPoint(68, 35)); // up-left: grows upwards from the start row
    // The height stays 18 and the top moves to 40 - 18 = 22, so the band ends just above the press
    // row.
    EXPECT_EQ(model.bandRect(), QRect(68, 22, 32, 18));
    model.releasePicture();
    ASSERT_TRUE(model.hasSelection());
    EXPECT_EQ(model.aRectAusschnitt(), QRect(68, 22, 32, 18));
}

TEST_F(CropModelTest, onlyAPlainLeftPressStartsABand)
{
    model.setNewPicture(positions(120, 90));
    // A press that is not a plain left press starts no drag.
    model.pressPicture(QPoint(10, 10), false);
    EXPECT_FALSE(model.bDrag());
    // A model without a picture starts no drag either.
    CropModel empty;
    empty.pressPicture(QPoint(10, 10), true);
    EXPECT_FALSE(empty.bDrag());
}

TEST_F(CropModelTest, selectionSitsAtTheBandWithMinimumSizeAndHandlesAround)
{
    model.pBildPositionieren(QSize(141, 111)); // offsets 10, 10
    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    band(QPoint(30, 40), QPoint(50, 43)); // 20 x 3
    ASSERT_TRUE(model.hasSelection());
    // Panel position is picture position + offset 10 + 1, so 30 becomes 41 and 40 becomes 51; the
    // 3 rows are raised to the 10-pixel minimum, while aRectAusschnitt keeps the band's 20 x 3.
    EXPECT_EQ(model.selectionGeometry(), QRect(41, 51, 20, 10));
    EXPECT_EQ(model.aRectAusschnitt(), QRect(30, 40, 20, 3));
    // Corners and edge midpoints clockwise from the top left, each 2 pixels up and left of the
    // point it marks: corner (41, 51) gives (39, 49), the right edge at 61 gives 59; index 4 is
    // the bottom right, 1 the top edge, 0 the top left.
    const std::array<QPoint, 8> expected = {QPoint(39, 49), QPoint(49, 49), QPoint(59, 49),
                                            QPoint(59, 54), QPoint(59, 59), QPoint(49, 59),
                                            QPoint(39, 59), QPoint(39, 54)};
    EXPECT_EQ(model.handlePositions(), expected);
    // The band's three rows are stretched over the ten rows of the selection.
    const QImage picture = selectionPicture();
    EXPECT_EQ(picture.pixel(0, 0), positions(120, 90).pixel(30, 40));
    // The last column and row of the selection come from the band's last column and row, 30 + 19
    // and 40 + 2.
    EXPECT_EQ(picture.pixel(19, 9), positions(120, 90).pixel(49, 42));
}

TEST_F(CropModelTest, meshBlackensEvenRowsAndColumnsOfCells)
{
    const QImage white = filled(120, 90, qRgb(255, 255, 255));
    for (int cell : {1, 3}) {
        model.setDisplayArea(120, 90, cell);
        model.setNewPicture(white);
        band(QPoint(10, 10), QPoint(40, 40));
        ASSERT_EQ(model.raster(), CropModel::Raster::Mesh);
        const QImage &mesh = model.rasterPicture();
        for (int y = 0; y < mesh.height(); ++y)
            for (int x = 0; x < mesh.width(); ++x) {
                // A pixel is black whenever its cell's column or its cell's row is even, so with
                // 3-pixel cells columns 0 to 2 are black throughout.
                const bool black = (x / cell) % 2 == 0 || (y / cell) % 2 == 0;
                ASSERT_EQ(mesh.pixel(x, y), black ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << cell << ": " << x << "," << y;
            }
    }
}

TEST_F(CropModelTest, movingTheSelectionPastThePictureShowsAndCutsBlack)
{
    model.setNewPicture(filled(120, 90, qRgb(255, 255, 255)));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    band(QPoint(90, 60), QPoint(110, 80));
    // Only a plain left press on the selection starts a move.
    model.pressSelection(QPoint(5, 5), false);
    EXPECT_FALSE(model.bMove());
    model.pressSelection(QPoint(5, 5), true);
    model.moveSelection(QPoint(25, 15)); // 20 right, 10 down: 10 columns beyond the picture
    model.releaseSelection();
    // The 20 x 20 selection from (91, 61) moves to (111, 71), picture (110, 70): columns 110 to
    // 129 of a picture that ends at 119, rows 70 to 89 still inside.
    EXPECT_EQ(model.selectionGeometry(), QRect(111, 71, 20, 20));
    EXPECT_EQ(model.aRectAusschnitt(), QRect(110, 70, 20, 20));
    const QImage shown = selectionPicture();
    EXPECT_EQ(shown.pixel(9, 5), qRgb(255, 255, 255));
    // Selection column 9 is picture column 119, the last; column 10 lies beyond and shows black,
    // and row 19 is picture row 89, still inside.
    EXPECT_EQ(shown.pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(5, 19), qRgb(255, 255, 255));

    ASSERT_EQ(model.pFreistellen(), CropModel::CutResult::Cut);
    const QImage &cut = model.aAktAusschnittBmp();
    ASSERT_EQ(cut.size(), QSize(20, 20));
    EXPECT_EQ(cut.pixel(9, 19), qRgb(255, 255, 255));
    EXPECT_EQ(cut.pixel(10, 0), qRgb(0, 0, 0));
}

TEST_F(CropModelTest, handlesMoveTheirEdgesAndKeepTheRatio)
{
    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    band(QPoint(20, 20), QPoint(60, 50)); // panel 21,21 40 x 30
    // Handle 4, the bottom right, to (81, 41): width 81 - 21 = 60 and height 41 - 21 = 20 in free
    // mode.
    model.pressHandle(4);
    model.moveHandle(QPoint(81, 41));
    EXPECT_EQ(model.selectionGeometry(), QRect(21, 21, 60, 20));
    model.pressHandle(0);
    model.moveHandle(QPoint(90, 35)); // past the right edge: the minimum size holds
    EXPECT_EQ(model.selectionGeometry(), QRect(90, 35, 10, 10));
    model.releaseHandle();
    EXPECT_FALSE(model.bNodePositioning());

    model.pSetAusschnittVerhaeltnis(CropModel::k4To3);
    EXPECT_EQ(model.selectionGeometry(), QRect(90, 35, 10, 10)); // 10 / 4 * 3 rounds to 8
    band(QPoint(20, 20), QPoint(60, 50));                        // 40 x 30
    model.pressHandle(4);
    model.moveHandle(QPoint(81, 81)); // width 60 rules: height 45
    EXPECT_EQ(model.selectionGeometry(), QRect(21, 21, 60, 45));
    model.pressHandle(1);
    // Handle 1 moves the top edge only: bottom 21 + 45 = 66, so 66 - 6 = 60 high and 80 wide for
    // 4:3, from the left edge.
    model.moveHandle(QPoint(50, 6)); // height 60 rules: width 80
    EXPECT_EQ(model.selectionGeometry(), QRect(21, 6, 80, 60));
    model.pressHandle(0);
    // Handle 0 keeps the bottom right (101, 66): 101 - 41 = 60 wide gives 45 high, so the top is
    // 66 - 45 = 21 and the requested 20 is not used.
    model.moveHandle(QPoint(41, 20)); // width 60: top follows from the bottom
    EXPECT_EQ(model.selectionGeometry(), QRect(41, 21, 60, 45));
    EXPECT_EQ(model.aRectAusschnitt(), QRect(40, 20, 60, 45));
}

TEST_F(CropModelTest, ratioChangeAdaptsTheSelectionsHeightKeepingItsTop)
{
    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    // A free band 32 x 50; 16:9 makes it 32 * 9 / 16 = 18 high with the top and width unchanged.
    band(QPoint(10, 10), QPoint(42, 60));
    model.pSetAusschnittVerhaeltnis(CropModel::k16To9);
    EXPECT_EQ(model.selectionGeometry(), QRect(11, 11, 32, 18));
    EXPECT_EQ(model.aRectAusschnitt(), QRect(10, 10, 32, 18));
}

TEST(CropModelCutTest, cutConvertsThroughTheRoundedFactor)
{
    CropModel model;
    model.setDisplayArea(1260, 945, 1);
    model.pBildPositionieren(QSize(1261, 946));
    const QImage picture = positions(4000, 2000);
    model.setNewPicture(picture);
    // 4000 x 2000 fits 1260 wide as 1260 x 630; 4000 / 1260 = 3.1746 is kept as 3.17.
    EXPECT_EQ(model.displayPicture().size(), QSize(1260, 630));
    EXPECT_DOUBLE_EQ(double(model.feFaktor()), 3.17);
    model.pressPicture(QPoint(1000, 100), true);
    model.movePicture(QPoint(1200, 250));
    model.releasePicture();
    ASSERT_EQ(model.pFreistellen(), CropModel::CutResult::Cut);
    // 1000 * 3.17 = 3170, 100 * 3.17 = 317, 1200 * 3.17 = 3804, 250 * 3.17 = 792.5 -> 793
    EXPECT_EQ(model.aAusschnittBuffer(), (TAusschnitt{317, 3170, 634, 476}));
    EXPECT_EQ(model.aAktAusschnittBmp().size(), QSize(634, 476));
    EXPECT_EQ(model.aAktAusschnittBmp().pixel(0, 0), picture.pixel(3170, 317));
    // The 634 x 476 cut fits by height: 945 * 634 / 476 = 1258.6 gives 1258 wide.
    EXPECT_EQ(model.displayPicture().size(), QSize(1258, 945));
    EXPECT_DOUBLE_EQ(double(model.feFaktor()), 0.5); // 634 / 1258 = 0.504
    // A successful cut leaves no selection.
    EXPECT_FALSE(model.hasSelection());
    EXPECT_EQ(model.aRectAusschnitt(), QRect());
}

TEST_F(CropModelTest, failedCutKeepsEverythingAndFailsAgainUntilTheSelectionChanges)
{
    const QImage picture = positions(120, 90);
    model.setNewPicture(picture);
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    // The 20 x 15 cut fills the 120 x 90 area, and 20 / 120 = 0.167 is kept as 0.17.
    cut(QPoint(0, 0), QPoint(20, 15)); // now shown 6 times enlarged, factor 0.17
    const QImage current = model.aAktAusschnittBmp();
    band(QPoint(10, 10), QPoint(30, 12)); // 20 x 2: 3.4 to 5.1 rows, 0 rows after rounding
    ASSERT_TRUE(model.hasSelection());

    EXPECT_EQ(model.pFreistellen(), CropModel::CutResult::Failed);
    EXPECT_TRUE(model.hasSelection());
    // On failure the selection stays but its rectangle is cleared, the picture and the earlier
    // cuts are untouched, and the buffer still holds the last good cut.
    EXPECT_EQ(model.aRectAusschnitt(), QRect());
    EXPECT_EQ(model.aAktAusschnittBmp(), current);
    EXPECT_EQ(model.alAusschnitte().size(), 0u);
    EXPECT_EQ(model.aAusschnittBuffer(), (TAusschnitt{0, 0, 20, 15}));
    EXPECT_EQ(model.pFreistellen(), CropModel::CutResult::Failed);
    // Rotation stays forbidden because a cut is in place.
    EXPECT_FALSE(model.bDrehenErlaubt());

    // Moving the selection takes its (now 20 x 10) rectangle again.
    model.pressSelection(QPoint(1, 1), true);
    model.moveSelection(QPoint(1, 1));
    // A move by zero takes the rectangle again from the selection, which the minimum has made 10
    // rows high; 10 * 0.17 = 1.7 rows now survive rounding.
    EXPECT_EQ(model.aRectAusschnitt(), QRect(10, 10, 20, 10));
    EXPECT_EQ(model.pFreistellen(), CropModel::CutResult::Cut);
}

TEST_F(CropModelTest, cutTooLargeToAllocateFails)
{
    model.setNewPicture(positions(120, 90));
    for (const QPoint far : {QPoint(100000, 100000), QPoint(2000000000, 2000000000)}) {
        band(QPoint(10, 10), QPoint(50, 40));
        model.pressHandle(4);
        // Dragging the bottom-right handle to 100000 or to 2000000000 makes a selection far beyond
        // the picture; pFreistellen reports Failed and the picture keeps its 120 x 90.
        model.moveHandle(far);
        model.releaseHandle();
        EXPECT_EQ(model.pFreistellen(), CropModel::CutResult::Failed);
        EXPECT_EQ(model.aAktAusschnittBmp().size(), QSize(120, 90));
    }
}

TEST_F(CropModelTest, firstFailedCutEnablesUndoWithoutAnythingToUndo)
{
    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    band(QPoint(10, 10), QPoint(30, 10)); // 20 x 0
    // A band 20 wide and 0 high gives a cut of no rows.
    ASSERT_EQ(model.pFreistellen(), CropModel::CutResult::Failed);
    EXPECT_TRUE(model.undoEnabled());
    EXPECT_FALSE(model.bZurueckMoeglich());
    // With nothing to undo, pRueckgaengig leaves the selection in place.
    model.pRueckgaengig();
    EXPECT_TRUE(model.hasSelection());
}

TEST_F(CropModelTest, undoWalksBackThroughTheCutsFromTheBasePicture)
{
    const QImage picture = positions(120, 90);
    model.setNewPicture(picture);
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    // Picture coordinates scaled by 1: top 20, left 30, 60 x 45; that cut then fills 120 x 90 at
    // factor 60 / 120 = 0.5.
    EXPECT_EQ(cut(QPoint(30, 20), QPoint(90, 65)), (TAusschnitt{20, 30, 60, 45}));
    EXPECT_DOUBLE_EQ(double(model.feFaktor()), 0.5);
    // Display (20, 20) to (100, 80) at 0.5 is 10 down and 10 across from the first cut's top left
    // (20, 30), 40 x 30; shown at 120 x 90 the factor becomes 40 / 120, kept as 0.33.
    EXPECT_EQ(cut(QPoint(20, 20), QPoint(100, 80)), (TAusschnitt{30, 40, 40, 30}));
    EXPECT_DOUBLE_EQ(double(model.feFaktor()), 0.33);
    // 30 * 0.33 = 9.9, 75 * 0.33 = 24.75, 90 * 0.33 = 29.7
    EXPECT_EQ(cut(QPoint(30, 30), QPoint(90, 75)), (TAusschnitt{40, 50, 20, 15}));
    EXPECT_EQ(model.aAktAusschnittBmp(), picture.copy(50, 40, 20, 15));
    // The buffer holds the latest cut, and the list holds the cuts before it, all in
    // original-picture coordinates.
    EXPECT_EQ(model.alAusschnitte(),
              (std::vector<TAusschnitt>{{20, 30, 60, 45}, {30, 40, 40, 30}}));
    EXPECT_FALSE(model.bDrehenErlaubt());

    model.pRueckgaengig();
    // Each undo cuts the previous rectangle again from the base picture.
    EXPECT_EQ(model.aAktAusschnittBmp(), picture.copy(40, 30, 40, 30));
    EXPECT_EQ(model.aAusschnittBuffer(), (TAusschnitt{30, 40, 40, 30}));
    model.pRueckgaengig();
    EXPECT_EQ(model.aAktAusschnittBmp(), picture.copy(30, 20, 60, 45));
    EXPECT_TRUE(model.bZurueckMoeglich());
    EXPECT_FALSE(model.bDrehenErlaubt());
    model.pRueckgaengig();
    EXPECT_EQ(model.aAktAusschnittBmp(), picture);
    EXPECT_FALSE(model.aAusschnittBuffer().has_value());
    EXPECT_FALSE(model.bZurueckMoeglich());
    EXPECT_FALSE(model.undoEnabled());
    EXPECT_TRUE(model.bDrehenErlaubt());
    // Back at the base picture, 120 x 90 shown at 120 x 90 gives factor 1.
    EXPECT_DOUBLE_EQ(double(model.feFaktor()), 1.0);
}

TEST_F(CropModelTest, forgettingEarlierCutsUndoesStraightToTheBase)
{
    const QImage picture = positions(120, 90);
    model.setNewPicture(picture);
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    cut(QPoint(30, 20), QPoint(90, 65));
    cut(QPoint(20, 20), QPoint(100, 80));
    // With the earlier cuts forgotten, the next undo has only the base picture left.
    model.clearEarlierCuts();
    model.pRueckgaengig();
    EXPECT_EQ(model.aAktAusschnittBmp(), picture);
    EXPECT_FALSE(model.bZurueckMoeglich());
}

TEST_F(CropModelTest, newPictureStartsAnEmptyHistory)
{
    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    cut(QPoint(30, 20), QPoint(90, 65));
    cut(QPoint(20, 20), QPoint(100, 80));
    const QImage next = filled(120, 90, qRgb(9, 8, 7));
    model.setNewPicture(next);
    EXPECT_TRUE(model.alAusschnitte().empty());
    EXPECT_FALSE(model.bZurueckMoeglich());
    EXPECT_TRUE(model.bDrehenErlaubt());
    cut(QPoint(30, 20), QPoint(90, 65));
    model.pRueckgaengig();
    // The new picture has become the base: undoing its first cut leads back to it, not to the
    // earlier picture.
    EXPECT_EQ(model.aAktAusschnittBmp(), next);
    EXPECT_EQ(model.aOriginalBmp(), next);
}

TEST_F(CropModelTest, rotationMapsPixelsAndIsOnlyAllowedBeforeTheFirstCut)
{
    const QImage picture = positions(5, 3);
    model.setNewPicture(picture);
    // false turns the picture to the left: pixel (x, y) of the result comes from (width - 1 - y,
    // x) of the 5 x 3 picture.
    model.pRotieren(false);
    QImage left = model.aOriginalBmp();
    ASSERT_EQ(left.size(), QSize(3, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(left.pixel(x, y), picture.pixel(4 - y, x)) << x << "," << y;
    EXPECT_EQ(model.aAktAusschnittBmp(), left);

    // A new picture starts again from the unrotated one.
    model.setNewPicture(picture);
    // true turns to the right: pixel (x, y) comes from (y, height - 1 - x).
    model.pRotieren(true);
    const QImage right = model.aOriginalBmp();
    ASSERT_EQ(right.size(), QSize(3, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(right.pixel(x, y), picture.pixel(y, 2 - x)) << x << "," << y;

    model.setNewPicture(positions(120, 90));
    model.pSetAusschnittVerhaeltnis(CropModel::kFree);
    cut(QPoint(30, 20), QPoint(90, 65));
    // After a cut rotation does nothing; once the cut is undone the 120 x 90 picture turns to 90 x
    // 120.
    model.pRotieren(true);
    EXPECT_EQ(model.aOriginalBmp().size(), QSize(120, 90));
    model.pRueckgaengig();
    model.pRotieren(true);
    EXPECT_EQ(model.aOriginalBmp().size(), QSize(90, 120));
}
