/*
 * Checks the Base64 helpers: encoding pads to whole four-character groups on a single line, and
 * decoding stops without error at the first character outside the alphabet. The tests also
 * round-trip every byte value and check the decoder's length limit.
 */
#include "base/Mem_Util.h"
#include "platform/core/RangeError.h"

#include <gtest/gtest.h>

TEST(Mem_UtilTest, encodingFillsToWholeGroups)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {QByteArray::fromHex("FBFF00"), "+/8A"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(Base64EncStr(bytes), text);
    // Longer than a MIME line, still one line.
    EXPECT_FALSE(Base64EncStr(QByteArray(60, 'z')).contains('\n'));
    // A null pointer and a zero length both give an empty result.
    EXPECT_EQ(Base64Str(nullptr, 3), QByteArray());
    EXPECT_EQ(Base64Str("abc", 0), QByteArray());
}

TEST(Mem_UtilTest, decodingStopsQuietlyAtTheFirstCharacterOutsideTheAlphabet)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"", ""},
        {"YQ==", "a"},
        {"YQ", "a"},
        {"Y", ""},
        {"YW Jj", "a"},
        {"YWJj", "abc"},
        {"YW\nJj", "a"},
        {"+/8A", QByteArray::fromHex("FBFF00")},
        {"YWJjYQ==YWJj", "abca"},
    };
    // One character holds too few bits for a byte, so 'Y' gives nothing. A blank, a line break or
    // '=' ends decoding at that point.
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(Base64DecStr(text), bytes) << text.toStdString();
}

TEST(Mem_UtilTest, everyByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // The lengths tried are 0, 85, 170 and 255, which leave remainders 0, 1, 2 and 0 when divided
    // by 3, so every padding case is reached.
    for (int length = 0; length <= all.size(); length += 85)
        EXPECT_EQ(Base64DecStr(Base64EncStr(all.left(length))), all.left(length));
}

TEST(Mem_UtilTest, decodingRefusesTextsLongerThan65535Characters)
{
    EXPECT_NO_THROW(Base64DecStr(QByteArray(65535, 'A')));
    EXPECT_THROW(Base64DecStr(QByteArray(65536, 'A')), core::ERangeError);
}
