/*
 * Checks the stored dish-picture format by reading a JPEG's marker segments up to the first scan.
 * segmentsOf splits the bytes into segments and findSegment picks one by marker.
 * expectDishPictureFormat then checks the start-of-frame header and compares the file's
 * quantisation tables with the standard tables scaled for quality 90.
 */
#include "tests/support/JpegStructure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

std::vector<JpegSegment> segmentsOf(const QByteArray &jpeg)
{
    std::vector<JpegSegment> segments;
    // Each segment is 0xFF, a marker byte and a big-endian length that counts its own two bytes.
    // For example, at 2 with length 16 the 14-byte payload starts at 6 and the next marker is at
    // 20.
    int at = 2; // after SOI
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        segments.push_back({marker, jpeg.mid(at + 4, length - 2)});
        // Scan data follows 0xDA, so nothing after it is read as segments.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

const JpegSegment *findSegment(const std::vector<JpegSegment> &segments, uchar marker)
{
    for (const JpegSegment &s : segments)
        if (s.marker == marker)
            return &s;
    return nullptr;
}

namespace {

// The quantisation tables by table number, in the file's zigzag order.
std::map<int, std::array<int, 64>> quantisationTables(const std::vector<JpegSegment> &segments)
{
    std::map<int, std::array<int, 64>> tables;
    for (const JpegSegment &s : segments) {
        if (s.marker != 0xDB)
            continue;
        // One 0xDB payload may hold several 65-byte tables: a byte whose low four bits give the
        // table number, then 64 values. A repeated table number replaces the earlier table.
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
    // At quality 90 the scale is 200 - 180 = 20, so 99 becomes (99 * 20 + 50) / 100 = 20. Below 50
    // the scale is 5000 / quality, which doubles every value at quality 25.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const std::array<int, 64> &base = chrominance ? chroma : luminance;
    std::array<int, 64> table{};
    for (int i = 0; i < 64; ++i)
        table[i] = std::clamp((base[zigzag[i]] * scale + 50) / 100, 1, 255);
    return table;
}

} // namespace

void expectDishPictureFormat(const QByteArray &jpeg, QSize size)
{
    const std::vector<JpegSegment> segments = segmentsOf(jpeg);
    const JpegSegment *frame = findSegment(segments, 0xC0);
    // ASSERT returns from this function on failure, so the frame is never dereferenced when null.
    ASSERT_NE(frame, nullptr) << "no baseline start of frame";
    EXPECT_EQ(findSegment(segments, 0xC2), nullptr) << "progressive";
    EXPECT_EQ(uchar(frame->payload[0]), 8); // precision
    // Height and width are big-endian 16-bit values after the precision byte.
    EXPECT_EQ((uchar(frame->payload[1]) << 8) | uchar(frame->payload[2]), size.height());
    EXPECT_EQ((uchar(frame->payload[3]) << 8) | uchar(frame->payload[4]), size.width());
    EXPECT_EQ(uchar(frame->payload[5]), 3); // components

    const auto tables = quantisationTables(segments);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables.at(0), scaledStandardTable(false, 90));
    EXPECT_EQ(tables.at(1), scaledStandardTable(true, 90));
}
