/*
 * Tests fJpgKopieren, which scales a source JPEG into a target box of a given width and height. It
 * can keep the aspect ratio, with the scaled side truncated, and can draw a one-pixel frame in a
 * given colour. The target keeps its own encoding settings. An empty source, or a size that would
 * come out zero, throws EInvalidGraphic.
 */
#include "controls/KolmGrafik.h"

#include "platform/graphics/GraphicsErrors.h"

#include <gtest/gtest.h>

using graphics::JpegImage;

namespace {

JpegImage pictureOf(int width, int height, QRgb colour = qRgb(90, 140, 200))
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    JpegImage jpeg;
    jpeg.assign(picture);
    return jpeg;
}

// Copies into a fresh target and returns the size it got; EXPECT_TRUE records a failure without
// aborting, so a size is still returned.
QSize fitted(const JpegImage &source, int width, int height, bool keepAspect)
{
    JpegImage target;
    EXPECT_TRUE(fJpgKopieren(source, target, width, height, keepAspect, false));
    return target.toImage().size();
}

} // namespace

TEST(KolmGrafikTest, fitsIntoTheBoxByTruncation)
{
    struct Case
    {
        QSize source;
        QSize expected;
    };
    // With the aspect kept, the smaller factor wins and the result is truncated. 1260x945 into
    // 315x236 scales by 236/945, giving 314.67, so 314 wide. 800x400 scales by 315/800, giving a
    // height of 157.5, so 157. 100x75 is enlarged the same way to 314x236, and 315x236 stays as it
    // is.
    for (const Case &c : {Case{{1260, 945}, {314, 236}}, Case{{945, 1260}, {177, 236}},
                          Case{{800, 400}, {315, 157}}, Case{{100, 75}, {314, 236}},
                          Case{{315, 236}, {315, 236}}}) {
        EXPECT_EQ(fitted(pictureOf(c.source.width(), c.source.height()), 315, 236, true),
                  c.expected)
            << c.source.width() << "x" << c.source.height();
    }
}

TEST(KolmGrafikTest, withoutKeepingTheAspectTheBoxIsFilled)
{
    EXPECT_EQ(fitted(pictureOf(945, 1260), 315, 236, false), QSize(315, 236));
    EXPECT_EQ(fitted(pictureOf(7, 3), 315, 236, false), QSize(315, 236));
}

TEST(KolmGrafikTest, constantColourStaysConstant)
{
    JpegImage jpeg = pictureOf(1260, 945, qRgb(17, 170, 250));
    // Source and target are the same object here, and the result must still be the scaled picture
    // with every pixel in the original colour.
    ASSERT_TRUE(fJpgKopieren(jpeg, jpeg, 315, 236, true, false));
    const QImage out = jpeg.toImage();
    ASSERT_EQ(out.size(), QSize(314, 236));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), qRgb(17, 170, 250)) << x << "," << y;
}

TEST(KolmGrafikTest, frameColoursTheOutermostRingOnly)
{
    JpegImage target;
    // 64x48 into 40x30 scales by exactly 0.625 both ways, so the box is filled and the red frame
    // covers just the border pixels.
    ASSERT_TRUE(fJpgKopieren(pictureOf(64, 48, qRgb(255, 255, 255)), target, 40, 30, true, true,
                             forms::clRed));
    const QImage out = target.toImage();
    ASSERT_EQ(out.size(), QSize(40, 30));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const bool ring = x == 0 || y == 0 || x == 39 || y == 29;
            ASSERT_EQ(out.pixel(x, y), ring ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;
        }
}

TEST(KolmGrafikTest, targetKeepsItsEncodingOptions)
{
    JpegImage target;
    // Quality and progressive encoding set on the target before the copy must still be there
    // afterwards.
    target.setCompressionQuality(40);
    target.setProgressiveEncoding(true);
    ASSERT_TRUE(fJpgKopieren(pictureOf(20, 20), target, 10, 10, true, false));
    EXPECT_EQ(target.compressionQuality(), 40);
    EXPECT_TRUE(target.progressiveEncoding());
}

TEST(KolmGrafikTest, emptyOrTooThinPicturesThrow)
{
    JpegImage target;
    EXPECT_THROW(fJpgKopieren(JpegImage(), target, 315, 236, true, false),
                 graphics::EInvalidGraphic);
    // 1 x 1000 kept in proportion would be 0 pixels wide.
    EXPECT_THROW(fJpgKopieren(pictureOf(1, 1000), target, 315, 236, true, false),
                 graphics::EInvalidGraphic);
    // A zero box width throws even when the aspect is not kept.
    EXPECT_THROW(fJpgKopieren(pictureOf(10, 10), target, 0, 236, false, false),
                 graphics::EInvalidGraphic);
}
