/*
 * Checks the scrambling S_CRYPT against fixed vectors and for its round-trip properties, and the
 * hex form fCodepasswort/fDeCodepasswort for round trip, upper-case output, case-insensitive input
 * and the 83-byte limit its key text sets. Random inputs come from generators with fixed seeds, so
 * every run sees the same bytes.
 */
#include "base/Crypter.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Each byte lies in lowest..255. A lowest of 1 keeps NUL out, since S_CRYPT stops at the first
// NUL.
QByteArray randomBytes(QRandomGenerator &random, int length, int lowest)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(static_cast<char>(random.bounded(lowest, 256)));
    return bytes;
}

} // namespace

TEST(CrypterTest, scramblingMatchesFixedVectors)
{
    // The last case shows a NUL ending the text: ab\0cd scrambles exactly as ab does, giving 2
    // bytes.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"", ""},
        {"password", QByteArray::fromHex("F3589134DAF26432")},
        // The ninth byte turns to the left-shifted masks, the seventeenth back to the right.
        {QByteArray(17, 'A'), QByteArray::fromHex("C280A1B1B93DFF9E4D59712181C14141C2")},
        // A byte equal to its mask stays, and the next byte gets the same mask.
        {"\x83"
         "a",
         QByteArray::fromHex("83E2")},
        {QByteArray("ab\0cd", 5), S_CRYPT("ab")},
    };
    for (const auto &[text, scrambled] : cases)
        EXPECT_EQ(S_CRYPT(text), scrambled) << text.toHex().toStdString();
}

TEST(CrypterTest, scramblingTwiceGivesTheTextBackWithoutNulAndWithItsLength)
{
    QRandomGenerator random(1252);
    std::vector<QByteArray> texts;
    // All 255 non-NUL values, each repeated 20 times, so every value passes both mask turns, after
    // the eighth and after the sixteenth byte.
    for (int b = 1; b < 256; ++b)
        texts.push_back(QByteArray(20, static_cast<char>(b)));
    for (int length = 1; length <= 40; ++length)
        texts.push_back(randomBytes(random, length, 1));
    for (const QByteArray &text : texts) {
        const QByteArray scrambled = S_CRYPT(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_FALSE(scrambled.contains('\0')) << text.toHex().toStdString();
        EXPECT_EQ(S_CRYPT(scrambled), text) << text.toHex().toStdString();
    }
}

TEST(CrypterTest, hexFormRoundTripsEveryLengthUpToItsLimit)
{
    QRandomGenerator random(83);
    for (int length = 1; length <= 83; ++length) {
        const QByteArray password = randomBytes(random, length, 0);
        const QByteArray hex = fCodepasswort(password);
        EXPECT_EQ(hex.size(), 2 * length);
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(QByteArray::fromHex(hex).size(), length) << "not hexadecimal: " << hex.data();
        EXPECT_EQ(fDeCodepasswort(hex), password);
        EXPECT_EQ(fDeCodepasswort(hex.toLower()), password);
        // A trailing odd hex digit is dropped, and a lone digit therefore decodes to nothing.
        EXPECT_EQ(fDeCodepasswort(hex + 'F'), password);
    }
    EXPECT_EQ(fCodepasswort(""), QByteArray());
    EXPECT_EQ(fDeCodepasswort("7"), QByteArray());
}

TEST(CrypterTest, hexFormRefusesWhatItsKeyTextCannotCover)
{
    EXPECT_THROW(fCodepasswort(QByteArray(84, 'x')), EPasswordError);
    EXPECT_THROW(fDeCodepasswort(QByteArray(168, 'A')), EPasswordError);
    // 167 digits hold 83 whole bytes and one dropped digit, so they pass; 168 digits hold 84 bytes
    // and throw.
    EXPECT_NO_THROW(fDeCodepasswort(QByteArray(167, 'A')));
}
