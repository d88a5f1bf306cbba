/*
 * Checks the exact decimal type from its text forms through rounding, comparison, hashing and
 * arithmetic. Values are built with fromString, fromLocaleString, fromDouble or the integer
 * constructor and are read back with toString or toLocaleString, so every check compares a string
 * form or an equality. Functions that can fail return a result that tests false and is otherwise
 * dereferenced with -> or *, and the tests check it before dereferencing.
 */
#include "platform/db/Decimal.h"

#include <QLocale>

#include <gtest/gtest.h>

using db::Decimal;

// The cases show the rules of the SQL form. A '+' sign and leading zeros are dropped, but one zero
// is kept before the point (".5" gives "0.5"). Trailing zeros are kept, so the scale is preserved.
// Surrounding spaces are trimmed. An exponent, a comma, a second point and a lone sign are
// refused. The longest run of nines is accepted, while one more digit is refused.
TEST(DecimalTest, readsAndWritesTheSqlFormExactly)
{
    const struct
    {
        const char *text;
        const char *expected; // nullptr: refused
    } cases[] = {
        {"0.30", "0.30"},
        {"-12.5", "-12.5"},
        {"+7", "7"},
        {"007.10", "7.10"},
        {".5", "0.5"},
        {"-0.05", "-0.05"},
        {"", nullptr},
        {"-", nullptr},
        {"1.2.3", nullptr},
        {"1e5", nullptr},
        {"12,5", nullptr},
        {" 3.25 ", "3.25"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"999999999999999999999999999999999999999", nullptr},
        {"-.99999999999999999999999999999999999999", "-0.99999999999999999999999999999999999999"},
        {"0.00000000000000000000000000000000000001", "0.00000000000000000000000000000000000001"},
    };
    // A refused case is only checked for falseness, and continue skips the dereference below.
    for (const auto &c : cases) {
        const auto decimal = Decimal::fromString(QString::fromLatin1(c.text));
        if (!c.expected) {
            EXPECT_FALSE(decimal) << c.text;
            continue;
        }
        // ASSERT rather than EXPECT, because the next line dereferences the result and must not
        // run on a refused value.
        ASSERT_TRUE(decimal) << c.text;
        EXPECT_EQ(decimal->toString(), QString::fromLatin1(c.expected)) << c.text;
    }
}

// In the German locale the dot is only a group separator and the comma is the decimal mark. A dot
// is accepted only before a full group of three digits. toLocaleString writes no group separators,
// as "-1234,5" shows.
TEST(DecimalTest, readsTheGermanFormWithGroupsOnlyInTheirPlaces)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(Decimal::fromLocaleString(u"1.234,50", german)->toString(), "1234.50");
    EXPECT_EQ(Decimal::fromLocaleString(u"-0,3", german)->toString(), "-0.3");
    // The dot is followed by one digit, not a group of three, so the text is refused rather than
    // read as 15 or 1.5.
    EXPECT_FALSE(Decimal::fromLocaleString(u"1.5", german));
    EXPECT_FALSE(Decimal::fromLocaleString(u"1,2,3", german));
    EXPECT_EQ(Decimal(-42).toLocaleString(german), "-42");
    EXPECT_EQ(Decimal::fromString(u"-1234.5")->toLocaleString(german), "-1234,5");
}

TEST(DecimalTest, roundsHalfAwayFromZeroAndComparesByValue)
{
    EXPECT_EQ(Decimal::fromString(u"2.345")->rescaled(2)->toString(), "2.35");
    EXPECT_EQ(Decimal::fromString(u"-2.345")->rescaled(2)->toString(), "-2.35");
    EXPECT_EQ(Decimal::fromString(u"2.344")->rescaled(2)->toString(), "2.34");
    EXPECT_EQ(Decimal::fromString(u"0.3")->rescaled(4)->toString(), "0.3000");
    // The largest integer with one digit after the point would need one digit more than the type
    // holds, so the rescale fails.
    EXPECT_FALSE(Decimal::fromString(u"99999999999999999999999999999999999999")->rescaled(1));
    EXPECT_FALSE(Decimal(1).rescaled(60));
    EXPECT_FALSE(Decimal::fromString(u"7.50")->rescaled(-1)) << "no digits before the point";
    EXPECT_FALSE(Decimal(1).rescaled(-100000));
    EXPECT_EQ(*Decimal::fromString(u"0.30"), *Decimal::fromString(u"0.3"));
    EXPECT_FALSE(*Decimal::fromString(u"0.31") == *Decimal::fromString(u"0.3"));
    // Hashes must agree with ==, so equal values of other scales hash alike under the same seed.
    EXPECT_EQ(qHash(*Decimal::fromString(u"0.30"), 7), qHash(*Decimal::fromString(u"0.3"), 7));
    EXPECT_EQ(qHash(*Decimal::fromString(u"-120.00"), 0), qHash(Decimal(-120), 0));
    // 0.1 comes back as "0.1", not as the long binary expansion of the double.
    EXPECT_EQ(Decimal::fromDouble(0.1)->toString(), "0.1");
    // toInteger succeeds only when the fraction is zero, so "12.00" gives 12 and "12.01" is
    // refused.
    EXPECT_EQ(Decimal::fromString(u"12.00")->toInteger(), 12);
    EXPECT_FALSE(Decimal::fromString(u"12.01")->toInteger());
}

// sum keeps the larger scale of the two operands, so 0.10 + 0.2 gives "0.30". product adds the
// scales, so 6.90 * 3 gives "20.70" and -0.5 * 0.5 gives "-0.25". A result that does not fit is
// refused.
TEST(DecimalTest, addsAndMultipliesExactlyWithinTheDigitsItHolds)
{
    // The lambda dereferences without a check, so only texts that surely parse are passed to it.
    const auto d = [](const char16_t *text) { return *Decimal::fromString(text); };
    EXPECT_EQ(sum(d(u"0.10"), d(u"0.2"))->toString(), "0.30");
    EXPECT_EQ(sum(d(u"-7.50"), d(u"2"))->toString(), "-5.50");
    EXPECT_EQ(product(d(u"6.90"), d(u"3"))->toString(), "20.70");
    EXPECT_EQ(product(d(u"-0.5"), d(u"0.5"))->toString(), "-0.25");
    const Decimal largest = d(u"99999999999999999999999999999999999999");
    EXPECT_FALSE(sum(largest, Decimal(1)));
    EXPECT_FALSE(product(largest, Decimal(2)));
    // Only the result has to fit, so multiplying the largest value by zero succeeds and gives
    // scale 0.
    EXPECT_EQ(product(largest, Decimal(0))->toString(), "0");
}
