#include "platform/graphics/PictureReader.h"
#include "platform/graphics/GraphicsErrors.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using graphics::EInvalidGraphic;

namespace {

const QRgb kColour = qRgb(1, 2, 3);

QByteArray encoded(const char *format, int size = 4)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(kColour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return buffer.data();
}

// A bitmap whose header claims another size than its pixels have, as a hostile file would.
QByteArray bmpClaiming(qint32 width, qint32 height)
{
    QByteArray bmp = encoded("bmp");
    qToLittleEndian(width, bmp.data() + 18);
    qToLittleEndian(height, bmp.data() + 22);
    return bmp;
}

std::string failureOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const EInvalidGraphic &error) {
        return error.message().toStdString();
    }
    return "no failure";
}

} // namespace

TEST(PictureReaderTest, outsideDataFailsWithAGermanReason)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("kein-bild.png"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kein Bild, nur Text");
    file.close();
    EXPECT_EQ(failureOf([&] { graphics::readPictureFile(fileName); }),
              "Das Bildformat wird nicht unterstützt.");
    EXPECT_EQ(failureOf([&] { graphics::readPictureBytes("kein Bild, nur Text"); }),
              "Das Bildformat wird nicht unterstützt.");
    EXPECT_EQ(failureOf([&] { graphics::readPictureFile(folder.filePath("fehlt.png")); }),
              "Die Datei wurde nicht gefunden.");
    EXPECT_NE(failureOf([&] { graphics::readPictureBytes(bmpClaiming(60000, 60000)); }),
              "no failure");
    EXPECT_EQ(graphics::readPictureBytes(encoded("bmp")).pixel(3, 3), kColour);
}

// What a cut-short file does not hold must not come from whatever the memory held before.
TEST(PictureReaderTest, aCutShortPictureHoldsOnlyItsOwnPixelsOrBlack)
{
    for (const char *format : {"bmp", "png", "tiff"}) {
        const QByteArray whole = encoded(format, 64);
        QImage picture;
        try {
            picture = graphics::readPictureBytes(whole.left(whole.size() / 2), format);
        } catch (const EInvalidGraphic &) {
            continue;
        }
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y) | 0xFF000000;
                ASSERT_TRUE(pixel == kColour || pixel == qRgb(0, 0, 0))
                    << format << " " << x << "," << y << ": " << std::hex << pixel;
            }
    }
}
