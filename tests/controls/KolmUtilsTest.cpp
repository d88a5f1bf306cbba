#include "controls/KolmUtils.h"
#include "tests/controls/DataAwareTesting.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <map>

using graphics::JpegImage;

namespace {

// The markers of a JPEG file up to the first scan, with each segment's payload.
struct JpegSegment
{
    uchar marker;
    QByteArray payload;
};

std::vector<JpegSegment> segmentsOf(const QByteArray &jpeg)
{
    std::vector<JpegSegment> segments;
    int at = 2; // after SOI
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        segments.push_back({marker, jpeg.mid(at + 4, length - 2)});
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

const JpegSegment *find(const std::vector<JpegSegment> &segments, uchar marker)
{
    for (const JpegSegment &s : segments)
        if (s.marker == marker)
            return &s;
    return nullptr;
}

// The quantisation tables by table number, in the file's zigzag order.
std::map<int, std::array<int, 64>> quantisationTables(const std::vector<JpegSegment> &segments)
{
    std::map<int, std::array<int, 64>> tables;
    for (const JpegSegment &s : segments) {
        if (s.marker != 0xDB)
            continue;
        for (int at = 0; at + 65 <= s.payload.size(); at += 65) {
            std::array<int, 64> table{};
            for (int i = 0; i < 64; ++i)
                table[i] = uchar(s.payload[at + 1 + i]);
            tables[uchar(s.payload[at]) & 0x0F] = table;
        }
    }
    return tables;
}

// The JPEG standard's example tables (natural order), scaled the way encoders do for a quality.
std::array<int, 64> scaledStandardTable(bool chrominance, int quality)
{
    static constexpr std::array<int, 64> luminance = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static constexpr std::array<int, 64> chroma = {
        17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
        99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    static constexpr std::array<int, 64> zigzag = {
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const std::array<int, 64> &base = chrominance ? chroma : luminance;
    std::array<int, 64> table{};
    for (int i = 0; i < 64; ++i)
        table[i] = std::clamp((base[zigzag[i]] * scale + 50) / 100, 1, 255);
    return table;
}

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
    const std::vector<JpegSegment> segments = segmentsOf(blob);

    const JpegSegment *frame = find(segments, 0xC0);
    ASSERT_NE(frame, nullptr) << "no baseline start of frame";
    EXPECT_EQ(find(segments, 0xC2), nullptr);
    EXPECT_EQ(uchar(frame->payload[0]), 8);                                     // precision
    EXPECT_EQ((uchar(frame->payload[1]) << 8) | uchar(frame->payload[2]), 236); // height
    EXPECT_EQ((uchar(frame->payload[3]) << 8) | uchar(frame->payload[4]), 314); // width
    EXPECT_EQ(uchar(frame->payload[5]), 3);                                     // components

    const auto tables = quantisationTables(segments);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables.at(0), scaledStandardTable(false, 90));
    EXPECT_EQ(tables.at(1), scaledStandardTable(true, 90));
}

TEST(KolmUtilsTest, blobHoldsExactlyTheNewJpeg)
{
    const JpegImage jpeg = dishPicture();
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
    EXPECT_NE(find(segments, 0xC2), nullptr);
    EXPECT_EQ(find(segments, 0xC0), nullptr);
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
    for (const QByteArray &blob : {QByteArray(), bmp, QByteArray("\xFF\xD8\xFF\x01 random bytes")})
        EXPECT_TRUE(pLoadJPEGFromBlob(blob).isNull());
}
