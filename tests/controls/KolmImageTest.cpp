/*
 * Tests the image control. DestRect places the picture for stretch, kept ratio and centring.
 * Compression quality is held to 10..99, and a refused value brings up an information box. JPEG
 * data from byte arrays and blob fields is shown, saved and loaded, and each failure brings up an
 * error box that names the routine. MessageBoxRecorder captures the boxes for checking, and
 * DishDataTest supplies a dishes dataset with a BILD blob field.
 */
#include "controls/KolmImage.h"
#include "platform/core/InvalidOperation.h"
#include "tests/controls/DataAwareTesting.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage picture(int width, int height, QColor colour = Qt::darkGreen)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes an image as JPEG bytes in memory at the given quality.
QByteArray jpeg(const QImage &image, int quality = 90)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return stream;
}

struct DestCase
{
    const char *name;
    QSize picture;
    bool stretch;
    bool keepRatio;
    bool center;
    QRect expected;
};

const QString qualityMessage = QStringLiteral(
    "Der Wert für die Qualität des abzuspeichernden JPEGs muß zwischen 10 und 99 liegen");

} // namespace

TEST(KolmImageTest, destRectPlacesThePicture)
{
    // In a 100x100 control, a kept ratio scales by the smaller factor: 200x100 becomes 100x50, and
    // centring adds (100 - 50) / 2 = 25 on top. Without stretch the picture keeps its size, so a
    // centred 40x30 lands at (30, 35). Stretch without a kept ratio fills the control, and so does
    // an empty picture. A 3x2 picture becomes 100x66 because 200 / 3 is truncated.
    const DestCase cases[] = {
        {"wide, kept ratio", {200, 100}, true, true, false, QRect(0, 0, 100, 50)},
        {"wide, kept ratio, centred", {200, 100}, true, true, true, QRect(0, 25, 100, 50)},
        {"tall, kept ratio", {100, 200}, true, true, false, QRect(0, 0, 50, 100)},
        {"tall, kept ratio, centred", {100, 200}, true, true, true, QRect(25, 0, 50, 100)},
        {"ratio without stretch", {200, 100}, false, true, false, QRect(0, 0, 200, 100)},
        {"ratio without stretch, centred", {40, 30}, false, true, true, QRect(30, 35, 40, 30)},
        {"stretched", {40, 30}, true, false, true, QRect(0, 0, 100, 100)},
        {"empty picture", {0, 0}, true, true, true, QRect(0, 0, 100, 100)},
        {"truncated width", {3, 2}, true, true, false, QRect(0, 0, 100, 66)},
    };
    for (const DestCase &c : cases) {
        TKolmImage image;
        image.resize(100, 100);
        // The empty case sets no bitmap at all, so DestRect is checked with no picture.
        if (!c.picture.isEmpty())
            image.Picture().setBitmap(picture(c.picture.width(), c.picture.height()));
        image.setStretch(c.stretch);
        image.setVerhaeltnisBeibehalten(c.keepRatio);
        image.setCenter(c.center);
        EXPECT_EQ(image.DestRect(), c.expected) << c.name;
    }
}

TEST(KolmImageTest, qualityOutsideTenToNinetyNineIsRefusedWithAMessage)
{
    MessageBoxRecorder boxes;
    TKolmImage image;
    EXPECT_EQ(image.CompressionQuality(), 50);
    // Each refused value leaves the quality at 50 and shows one box; the boundaries 10 and 99 are
    // taken silently, so the count stays at 4.
    for (const int refused : {9, 100, 0, -5}) {
        image.setCompressionQuality(refused);
        EXPECT_EQ(image.CompressionQuality(), 50) << refused;
    }
    ASSERT_EQ(boxes.count(), 4);
    EXPECT_EQ(boxes.last().text, qualityMessage);
    EXPECT_EQ(boxes.last().type, forms::mtInformation);
    EXPECT_EQ(boxes.last().buttons, forms::TMsgDlgButtons{forms::mbOK});
    EXPECT_EQ(boxes.last().helpContext, 1);

    image.setCompressionQuality(10);
    EXPECT_EQ(image.CompressionQuality(), 10);
    image.setCompressionQuality(99);
    EXPECT_EQ(image.CompressionQuality(), 99);
    EXPECT_EQ(boxes.count(), 4);
}

TEST(KolmImageTest, withoutAPictureOnlyTheParentsColourIsPainted)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(12, 34, 56));
    parent.setPalette(palette);
    // Without a picture, every pixel shows the parent's Window colour.
    TKolmImage image(&parent);
    const QImage shown = renderWidget(image);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(12, 34, 56));
    EXPECT_EQ(shown.pixel(104, 104), qRgb(12, 34, 56));

    // A 10x10 red bitmap covers only its own area, since stretch is off by default; (50, 50) still
    // shows the parent colour.
    image.Picture().setBitmap(picture(10, 10, Qt::red));
    EXPECT_EQ(renderWidget(image).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(renderWidget(image).pixel(50, 50), qRgb(12, 34, 56));
}

TEST(KolmImageTest, autoSizeTakesThePicturesSize)
{
    TKolmImage image;
    image.setAutoSize(true);
    image.Picture().setBitmap(picture(31, 17));
    EXPECT_EQ(image.size(), QSize(31, 17));
}

TEST(KolmImageTest, jpegFromABlobIsShownAndANullBlobEmptiesThePicture)
{
    MessageBoxRecorder boxes;
    TKolmImage image;
    // A JPEG byte array is decoded into a Bitmap-kind picture of its own size.
    image.JPGAnzeigen(jpeg(picture(40, 30)));
    EXPECT_EQ(image.Picture().kind(), forms::Picture::Kind::Bitmap);
    EXPECT_EQ(QSize(image.Picture().width(), image.Picture().height()), QSize(40, 30));

    // Bytes that are not a picture bring up one error box and leave the previous 40x30 picture.
    image.JPGAnzeigen(QByteArray("kein Bild"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(
        boxes.last().text.startsWith(QStringLiteral("Fehler in Routine TKolmImage.JPGAnzeigen: ")));
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_EQ(image.Picture().width(), 40) << "the picture stays as it was";

    // No data empties the picture without any message.
    image.JPGAnzeigen(std::nullopt);
    EXPECT_TRUE(image.Picture().isEmpty());
    EXPECT_EQ(boxes.count(), 1);
}

TEST(KolmImageTest, theBitmapIsStoredAsAJpegOfTheSetQuality)
{
    TKolmImage image;
    // The varied pattern makes the encoded size depend on quality: 99 must give more bytes than
    // 10, and the result decodes back to 64x48.
    QImage noisy(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    image.Picture().setBitmap(noisy);

    QByteArray high;
    image.setCompressionQuality(99);
    ASSERT_TRUE(image.SaveBMPasJPGtoBLOB(high));
    QByteArray low;
    image.setCompressionQuality(10);
    ASSERT_TRUE(image.SaveBMPasJPGtoBLOB(low));

    EXPECT_EQ(QImage::fromData(high, "JPEG").size(), QSize(64, 48));
    EXPECT_LT(low.size(), high.size());
}

TEST(KolmImageTest, savingAnEmptyPictureReportsAndLeavesTheBlob)
{
    MessageBoxRecorder boxes;
    TKolmImage image;
    // Saving with no picture returns false, keeps the blob's old content and shows one error box.
    QByteArray blob("alt");
    EXPECT_FALSE(image.SaveBMPasJPGtoBLOB(blob));
    EXPECT_EQ(blob, QByteArray("alt"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Fehler in Routine TKolmImage.SaveBMPasJPGtoBLOB: ")));
}

TEST(KolmImageTest, aJpegFileGoesIntoTheBlobAsItIsAndOtherFilesAreRefused)
{
    MessageBoxRecorder boxes;
    QTemporaryDir folder;
    // A JPEG file's bytes go into the blob unchanged, and the picture becomes Jpeg kind without a
    // message.
    const QString jpegFile = folder.filePath(QStringLiteral("gericht.jpg"));
    const QString pngFile = folder.filePath(QStringLiteral("gericht.png"));
    ASSERT_TRUE(picture(20, 10).save(jpegFile, "JPEG"));
    ASSERT_TRUE(picture(20, 10).save(pngFile, "PNG"));
    QFile stored(jpegFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));

    TKolmImage image;
    QByteArray blob;
    EXPECT_TRUE(image.LoadJPGfromFileToBLOB(jpegFile, blob));
    EXPECT_EQ(blob, stored.readAll());
    EXPECT_EQ(image.Picture().kind(), forms::Picture::Kind::Jpeg);
    EXPECT_EQ(boxes.count(), 0);

    const QByteArray before = blob;
    // A PNG file and a missing file both fail, leave the blob as it was and add one box each.
    for (const QString &refused : {pngFile, folder.filePath(QStringLiteral("fehlt.jpg"))}) {
        EXPECT_FALSE(image.LoadJPGfromFileToBLOB(refused, blob));
        EXPECT_EQ(blob, before);
        EXPECT_TRUE(boxes.last().text.startsWith(
            QStringLiteral("Fehler in Routine TKolmImage.LoadJPGfromFileToBLOB: ")));
    }
    EXPECT_EQ(boxes.count(), 2);
}

using KolmImageBlobFieldTest = DishDataTest;

// The first row gets a stored JPEG through edit and post; refresh reloads it, so the field holds
// the stored data when it is shown.
TEST_F(KolmImageBlobFieldTest, aStoredJpegIsShownAndANullFieldEmptiesThePicture)
{
    dishes.edit();
    field(u"BILD").setBlob(jpeg(picture(40, 30)));
    ASSERT_NO_FATAL_FAILURE(postAndApply());
    dishes.refresh();

    TKolmImage image;
    image.JPGAnzeigen(field(u"BILD"));
    EXPECT_EQ(QSize(image.Picture().width(), image.Picture().height()), QSize(40, 30));
    // The next row's field is expected to be null, which empties the picture.
    dishes.next();
    image.JPGAnzeigen(field(u"BILD"));
    EXPECT_TRUE(image.Picture().isEmpty());
}

TEST_F(KolmImageBlobFieldTest, aJpegFileGoesIntoTheFieldOnlyWhileTheRowIsEdited)
{
    MessageBoxRecorder boxes;
    QTemporaryDir folder;
    const QString jpegFile = folder.filePath(QStringLiteral("gericht.jpg"));
    ASSERT_TRUE(picture(20, 10).save(jpegFile, "JPEG"));
    QFile stored(jpegFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));

    TKolmImage image;
    // Outside edit mode, writing into the field fails with an error box and the field stays null.
    EXPECT_FALSE(image.LoadJPGfromFileToBLOB(jpegFile, field(u"BILD")));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Fehler in Routine TKolmImage.LoadJPGfromFileToBLOB: ")));
    EXPECT_TRUE(field(u"BILD").isNull());

    // Once the row is in edit mode the same call succeeds, and after the post, row 1 holds the
    // file's exact bytes.
    dishes.edit();
    EXPECT_TRUE(image.LoadJPGfromFileToBLOB(jpegFile, field(u"BILD")));
    ASSERT_NO_FATAL_FAILURE(postAndApply());
    EXPECT_TRUE(storedPictureIs(1, stored.readAll()));
}

TEST_F(KolmImageBlobFieldTest, theBitmapIsStoredInTheFieldAsAJpeg)
{
    MessageBoxRecorder boxes;
    TKolmImage image;
    dishes.edit();
    // Even in edit mode, no picture means failure and a null field; this is the one box counted at
    // the end.
    EXPECT_FALSE(image.SaveBMPasJPGtoBLOB(field(u"BILD"))) << "no picture yet";
    EXPECT_TRUE(field(u"BILD").isNull());

    image.Picture().setBitmap(picture(64, 48));
    EXPECT_TRUE(image.SaveBMPasJPGtoBLOB(field(u"BILD")));
    const QByteArray written = field(u"BILD").toBlob();
    EXPECT_EQ(QImage::fromData(written, "JPEG").size(), QSize(64, 48));
    ASSERT_NO_FATAL_FAILURE(postAndApply());
    EXPECT_TRUE(storedPictureIs(1, written));
    EXPECT_EQ(boxes.count(), 1);
}

TEST(KolmImageTest, canvasNeedsABitmap)
{
    TKolmImage image;
    image.resize(30, 20);
    // An empty picture gets a bitmap of the control's size, and after a JPEG byte array is shown,
    // the canvas is the decoded 8x8 bitmap.
    EXPECT_EQ(image.Canvas().size(), QSize(30, 20)) << "an empty picture gets a bitmap";

    image.JPGAnzeigen(jpeg(picture(8, 8)));
    EXPECT_EQ(image.Canvas().size(), QSize(8, 8));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bild.jpg"));
    ASSERT_TRUE(picture(8, 8).save(file, "JPEG"));
    // A picture loaded from a JPEG file is not a bitmap, so Canvas throws EInvalidOperation.
    image.Picture().loadFromFile(file);
    try {
        image.Canvas();
        FAIL() << "no error";
    } catch (const core::EInvalidOperation &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Canvas needs Bitmap"));
    }
}

TEST(KolmImageTest, aDoubleClickIsOneClickAndOneDoubleClick)
{
    TKolmImage image;
    int clicks = 0;
    int doubleClicks = 0;
    QObject::connect(&image, &TKolmImage::OnClick, [&] { ++clicks; });
    QObject::connect(&image, &TKolmImage::OnDblClick, [&] { ++doubleClicks; });
    const QPoint at(5, 5);
    // The first press and release give one click; the double-click press and its release give one
    // double click and no second click.
    QTest::mousePress(&image, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&image, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&image, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&image, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
}
