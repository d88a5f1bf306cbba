/*
 * Tests the JPEG helpers: pSaveJPEGToBlob writing into a byte array or a database blob field,
 * pInitJPEG preparing an image for progressive encoding, and pLoadJPEGFromBlob reading a blob
 * back. Each test starts from the same 314 x 236 picture, and the structure checks go through the
 * segment reader from JpegStructure.
 */
#include "controls/KolmUtils.h"
#include "tests/controls/DataAwareTesting.h"
#include "tests/support/JpegStructure.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using graphics::JpegImage;

namespace {

// Each pixel's colour follows its position, with x wrapping at 256 and y staying below 236, so the
// picture has no flat areas.
JpegImage dishPicture()
{
    QImage picture(314, 236, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    JpegImage jpeg;
    jpeg.assign(picture);
    return jpeg;
}

} // namespace

TEST(KolmUtilsTest, dishPictureIsBaselineColourJpegOfQuality90)
{
    QByteArray blob;
    pSaveJPEGToBlob(dishPicture(), blob);
    expectDishPictureFormat(blob, QSize(314, 236));
}

TEST(KolmUtilsTest, blobHoldsExactlyTheNewJpeg)
{
    const JpegImage jpeg = dishPicture();
    // Prefilled with 200000 bytes, so any leftover tail would show in the size and end-marker
    // checks.
    QByteArray blob(200000, 'x');
    pSaveJPEGToBlob(jpeg, blob);
    EXPECT_EQ(blob, jpeg.saveToBytes());
    EXPECT_TRUE(blob.startsWith("\xFF\xD8"));
    EXPECT_TRUE(blob.endsWith("\xFF\xD9"));
    EXPECT_LT(blob.size(), 200000);
}

using KolmUtilsBlobFieldTest = DishDataTest;

TEST_F(KolmUtilsBlobFieldTest, theJpegReplacesTheFieldsWholeContentInTheDatabase)
{
    execAdmin(QStringLiteral("UPDATE gerichte SET Bild = REPEAT('x', 200000) WHERE ID = 1"));
    dishes.refresh();
    const JpegImage jpeg = dishPicture();
    // Saving into a field of a dataset that is not in edit mode must throw and leave the 200000
    // stored bytes untouched.
    EXPECT_THROW(pSaveJPEGToBlob(jpeg, field(u"BILD")), core::Exception)
        << "the dataset is not being edited";
    EXPECT_EQ(field(u"BILD").toBlob().size(), 200000);

    dishes.edit();
    pSaveJPEGToBlob(jpeg, field(u"BILD"));
    ASSERT_NO_FATAL_FAILURE(postAndApply());
    EXPECT_TRUE(storedPictureIs(1, jpeg.saveToBytes()));
}

TEST(KolmUtilsTest, initialisedPicturesEncodeProgressivelyAndKeepTheirQuality)
{
    JpegImage jpeg = dishPicture();
    jpeg.setCompressionQuality(75);
    pInitJPEG(jpeg);
    EXPECT_EQ(jpeg.compressionQuality(), 75);
    EXPECT_TRUE(jpeg.progressiveEncoding());
    QByteArray blob;
    pSaveJPEGToBlob(jpeg, blob);
    const std::vector<JpegSegment> segments = segmentsOf(blob);
    // 0xC2 marks a progressive frame and 0xC0 a baseline one, so only the progressive kind may
    // appear.
    EXPECT_NE(findSegment(segments, 0xC2), nullptr);
    EXPECT_EQ(findSegment(segments, 0xC0), nullptr);
}

TEST(KolmUtilsTest, reportPictureIsEmptyForEmptyOrForeignBlobs)
{
    QByteArray jpeg;
    pSaveJPEGToBlob(dishPicture(), jpeg);
    EXPECT_EQ(pLoadJPEGFromBlob(jpeg).size(), QSize(314, 236));

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    // Empty bytes, a BMP, and a blob that begins like a JPEG but holds rubbish must each give a
    // null image.
    for (const QByteArray &blob : {QByteArray(), bmp, QByteArray("\xFF\xD8\xFF\x01 random bytes")})
        EXPECT_TRUE(pLoadJPEGFromBlob(blob).isNull());
}
