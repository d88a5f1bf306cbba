#include "platform/graphics/PictureReader.h"
#include "platform/graphics/GraphicsErrors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using graphics::EInvalidGraphic;

namespace {

const QRgb kColour = qRgb(1, 2, 3);

QByteArray encoded(const char *format, int size = 4,
                   QImage::Format pixelFormat = QImage::Format_RGB32)
{
    QImage picture(size, size, pixelFormat);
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

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header claims another size, its checksum mended so the header itself is valid.
QByteArray pngClaiming(QImage::Format pixelFormat, QSize claim)
{
    QByteArray png = encoded("png", 16, pixelFormat);
    const int header = 12; // after the signature and the chunk's length
    qToBigEndian(quint32(claim.width()), png.data() + header + 4);
    qToBigEndian(quint32(claim.height()), png.data() + header + 8);
    qToBigEndian(crc32(png.mid(header, 17)), png.data() + header + 17);
    return png;
}

// A little-endian TIFF whose first directory claims another size.
QByteArray tiffClaiming(QImage::Format pixelFormat, QSize claim)
{
    QByteArray tiff = encoded("tiff", 16, pixelFormat);
    const char *data = tiff.constData();
    if (!tiff.startsWith("II"))
        return {};
    const quint32 directory = qFromLittleEndian<quint32>(data + 4);
    const quint16 entries = qFromLittleEndian<quint16>(data + directory);
    for (quint16 i = 0; i < entries; ++i) {
        char *entry = tiff.data() + directory + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        if (tag != 256 && tag != 257)
            continue;
        const quint32 extent = tag == 256 ? claim.width() : claim.height();
        if (qFromLittleEndian<quint16>(entry + 2) == 3) // a 16-bit value
            qToLittleEndian(quint16(extent), entry + 8);
        else
            qToLittleEndian(extent, entry + 8);
    }
    return tiff;
}

// A GIF whose screen and picture claim another size.
QByteArray gifClaiming(QSize claim)
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                   ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                   35);
    for (const int at : {6, 24}) {
        qToLittleEndian(quint16(claim.width()), gif.data() + at);
        qToLittleEndian(quint16(claim.height()), gif.data() + at + 2);
    }
    return gif;
}

// Caps the address space for as long as it lives, so that a picture that slips past the memory
// limit fails to allocate instead of taking gigabytes.
class AddressSpaceCap
{
public:
    AddressSpaceCap()
    {
        getrlimit(RLIMIT_AS, &m_before);
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        const rlim_t used =
            statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit capped = m_before;
        capped.rlim_cur = std::min<rlim_t>(m_before.rlim_max, used + (rlim_t(300) << 20));
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceCap(const AddressSpaceCap &) = delete;
    AddressSpaceCap &operator=(const AddressSpaceCap &) = delete;

private:
    rlimit m_before{};
};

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

// A fuzzer's find: the MNG decoder reads this header "successfully" as no picture at all.
TEST(PictureReaderTest, aFileThatHoldsNoPictureIsAFailureNotAnEmptyPicture)
{
    const QByteArray mngHeader("\x8AMNG\r\n\x1A\n\0\0\0\0\0\0\xFF\x04W\0$c\0", 21);
    EXPECT_EQ(failureOf([&] { graphics::readPictureBytes(mngHeader); }),
              "Das Bild kann nicht gelesen werden.");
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

// A header of a few bytes must not make the decoder allocate beyond the limit in its own pixel
// format, nor in the 32-bit format the picture is converted to afterwards.
TEST(PictureReaderTest, theMemoryLimitHoldsForTheFormatTheDecoderFills)
{
    const bool tiff = QImageReader::supportedImageFormats().contains("tiff");
    const QSize huge(10000, 10000);
    const QSize manyPixels(20000, 20000);
    const struct
    {
        const char *what;
        QSize claim;
        QByteArray header;
    } claims[] = {
        {"16-bit PNG", huge, pngClaiming(QImage::Format_RGBA64, huge)},
        {"1-bit PNG", manyPixels, pngClaiming(QImage::Format_Mono, manyPixels)},
        {"GIF", huge, gifClaiming(huge)},
        {"float TIFF", huge, tiff ? tiffClaiming(QImage::Format_RGBA32FPx4, huge) : ""},
        {"16-bit TIFF", huge, tiff ? tiffClaiming(QImage::Format_RGBA64, huge) : ""},
    };
    AddressSpaceCap cap;
    for (const auto &claim : claims) {
        if (claim.header.isEmpty())
            continue;
        EXPECT_LT(claim.header.size(), 5000) << claim.what;
        EXPECT_EQ(failureOf([&] { graphics::readPictureBytes(claim.header); }),
                  QStringLiteral("Das Bild ist zu groß (%1 x %2 Pixel).")
                      .arg(claim.claim.width())
                      .arg(claim.claim.height())
                      .toStdString())
            << claim.what;
    }
    const QImage deep = graphics::readPictureBytes(encoded("png", 16, QImage::Format_RGBA64));
    EXPECT_EQ(deep.pixel(15, 15), kColour) << "a picture of a deep format within the limit";
}
