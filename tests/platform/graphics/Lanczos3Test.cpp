/*
 * Tests graphics::resampleLanczos3 against properties that need no reference image. A flat colour
 * stays exact at any target size, and resampling to the picture's own size changes nothing.
 * Mirroring before or after resampling agrees within 1 per channel, and one-pixel stripes shrink
 * to an even grey. Empty pictures and empty, negative or huge targets throw EInvalidGraphic. It
 * also checks fitsPictureMemory, which admits a large camera photo but refuses huge or empty sizes
 * without overflowing.
 */
#include "platform/graphics/Lanczos3.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureMemory.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using graphics::resampleLanczos3;

namespace {

QImage noise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run; OR-ing in 0xFF000000 makes each pixel
    // opaque.
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random() | 0xFF000000u);
    return picture;
}

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Keeps the largest difference in red, green or blue over all pixels; alpha is
            // ignored.
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

TEST(Lanczos3Test, constantColourStaysConstantAtAnySize)
{
    QImage picture(97, 61, QImage::Format_RGB32);
    picture.fill(qRgb(200, 13, 77));
    for (const QSize target :
         {QSize(31, 20), QSize(5, 3), QSize(314, 236), QSize(1, 1), QSize(400, 7)}) {
        const QImage out = resampleLanczos3(picture, target);
        ASSERT_EQ(out.size(), target);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), qRgb(200, 13, 77)) << x << "," << y;
    }
}

TEST(Lanczos3Test, ownSizeIsTheIdentity)
{
    const QImage picture = noise(23, 17);
    // The identity must be exact pixel for pixel, not just close.
    EXPECT_EQ(resampleLanczos3(picture, picture.size()), picture);
}

// Misplaced filter windows show up as a result that is not the mirror image of the mirrored
// picture's result (beyond the rounding of sums taken in the other order).
TEST(Lanczos3Test, mirroringCommutesWithResampling)
{
    const QImage picture = noise(101, 77);
    for (const QSize target : {QSize(13, 9), QSize(260, 150)}) {
        // Both axes are mirrored at once.
        const QImage mirroredFirst = resampleLanczos3(picture.mirrored(true, true), target);
        const QImage mirroredLast = resampleLanczos3(picture, target).mirrored(true, true);
        ASSERT_EQ(mirroredFirst.size(), mirroredLast.size());
        // A tolerance of 1 allows only rounding differences.
        EXPECT_LE(largestDifference(mirroredFirst, mirroredLast), 1);
    }
}

TEST(Lanczos3Test, shrinkingAveragesFineDetail)
{
    // One-pixel black and white stripes become an even grey, not a moire pattern.
    QImage stripes(400, 300, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // 400x300 to 31x23 shrinks by about 13 on each axis, so each output pixel covers several
    // stripe pairs and should average 0 and 255 to about 128.
    const QImage out = resampleLanczos3(stripes, QSize(31, 23));
    // The outermost columns see a cut-off window.
    for (int x = 2; x < out.width() - 2; ++x)
        EXPECT_NEAR(qGray(out.pixel(x, 11)), 128, 2) << x;
}

TEST(Lanczos3Test, refusesEmptyPicturesAndTargets)
{
    const QImage picture = noise(4, 4);
    EXPECT_THROW(resampleLanczos3(QImage(), QSize(4, 4)), graphics::EInvalidGraphic);
    EXPECT_THROW(resampleLanczos3(picture, QSize(0, 4)), graphics::EInvalidGraphic);
    EXPECT_THROW(resampleLanczos3(picture, QSize(4, -1)), graphics::EInvalidGraphic);
    // A target this large is refused outright rather than attempted.
    EXPECT_THROW(resampleLanczos3(picture, QSize(100000, 100000)), graphics::EInvalidGraphic);
}

TEST(PictureMemoryTest, limitAdmitsCameraPhotosAndRefusesHugeClaims)
{
    // 11648 x 8736 is about 102 million pixels and must still be admitted.
    EXPECT_TRUE(graphics::fitsPictureMemory(QSize(11648, 8736)));
    EXPECT_FALSE(graphics::fitsPictureMemory(QSize(65000, 65000)));
    EXPECT_FALSE(graphics::fitsPictureMemory(QSize(0, 10)));
    // The product of INT_MAX and INT_MAX does not fit in an int and could wrap to a small number
    // if computed there; the limit must still refuse it.
    EXPECT_FALSE(graphics::fitsPictureMemory(QSize(INT_MAX, INT_MAX))) << "no overflow";
}
