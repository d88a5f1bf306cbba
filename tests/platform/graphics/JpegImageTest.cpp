/*
 * Tests graphics::JpegImage. Loaded bytes are kept as they are and decoded on request to RGB32,
 * while assigned pixels are held unencoded. Data that is no JPEG is refused at load with
 * EInvalidGraphic, and an oversized frame is refused at decoding with a German message naming its
 * size.
 */
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/GraphicsErrors.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using graphics::EInvalidGraphic;
using graphics::JpegImage;

namespace {

QByteArray encoded(const QImage &picture, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return buffer.data();
}

QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Rewrites the frame size in the start-of-frame segment, as a hostile file would.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    // After the marker come two length bytes and one precision byte, then the big-endian height
    // and width, each written high byte first. For example, 65000 is written as 0xFD, 0xE8.
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

TEST(JpegImageTest, keepsLoadedBytesAndDecodesThem)
{
    const QByteArray bytes = encoded(filled(40, 30, qRgb(10, 200, 30)), "jpeg");
    JpegImage jpeg;
    jpeg.loadFromBytes(bytes);
    // saveToBytes hands back exactly the bytes that were loaded, not a new encoding.
    EXPECT_EQ(jpeg.saveToBytes(), bytes);
    const QImage pixels = jpeg.toImage();
    EXPECT_EQ(pixels.size(), QSize(40, 30));
    EXPECT_EQ(pixels.format(), QImage::Format_RGB32);
}

TEST(JpegImageTest, assignedPixelsAreKeptExactlyUntilEncoded)
{
    JpegImage jpeg;
    EXPECT_TRUE(jpeg.isEmpty());
    QImage picture = filled(3, 2, qRgb(1, 2, 3));
    picture.setPixel(2, 1, qRgb(250, 0, 7));
    jpeg.assign(picture);
    EXPECT_FALSE(jpeg.isEmpty());
    // The exact comparison holds because the picture has not yet gone through lossy JPEG encoding.
    EXPECT_EQ(jpeg.toImage(), picture);
    jpeg.assign(QImage());
    EXPECT_TRUE(jpeg.isEmpty());
    // An emptied image has nothing to encode, so saving throws.
    EXPECT_THROW(jpeg.saveToBytes(), EInvalidGraphic);
}

TEST(JpegImageTest, refusesDataThatIsNoJpeg)
{
    JpegImage jpeg;
    const QByteArray png = encoded(filled(4, 4, qRgb(0, 0, 0)), "png");
    // A PNG, a JPEG start marker followed by junk, and no bytes at all are each refused at load.
    for (const QByteArray &bytes : {png, QByteArray::fromHex("FFD8FFE0") + "garbage", QByteArray()})
        EXPECT_THROW(jpeg.loadFromBytes(bytes), EInvalidGraphic);
}

TEST(JpegImageTest, hugeClaimedSizeIsRefusedBeforeDecoding)
{
    const QByteArray hostile =
        withClaimedSize(encoded(filled(16, 16, qRgb(9, 9, 9)), "jpeg"), 65000, 65000);
    JpegImage jpeg;
    // Loading accepts the hostile bytes; the size is only refused when toImage is called.
    jpeg.loadFromBytes(hostile);
    try {
        jpeg.toImage();
        FAIL() << "decoded a picture of 65000 x 65000 pixels";
    } catch (const EInvalidGraphic &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Das Bild ist zu groß (65000 x 65000 Pixel)."));
    }
}
