/*
 * Tests TypedDate, which turns typed text into a date by following the order of day, month and
 * year in a format string. It gives std::nullopt when the text is not a whole date.
 */
#include "controls/TypedDate.h"

#include <gtest/gtest.h>

// Day, month and year in the order of the format, with any separators or none; a two-digit year
// in the current century; anything else is no date.
TEST(TypedDateTest, readsADateInTheOrderOfTheFormat)
{
    // With a current year of 2026 this is 2026 / 100 * 100 = 2000, so a typed 26 becomes 2026.
    const int century = QDate::currentDate().year() / 100 * 100;
    const struct
    {
        const char *typed;
        const char *format;
        QDate date;
    } cases[] = {
        {"24.12.2026", "dd.MM.yyyy", QDate(2026, 12, 24)},
        {"24..12.2026", "dd.MM.yyyy", QDate(2026, 12, 24)},
        {"24122026", "dd.MM.yyyy", QDate(2026, 12, 24)},
        {" 1.2.2026 ", "dd.MM.yyyy", QDate(2026, 2, 1)},
        {"24.12.26", "dd.MM.yyyy", QDate(century + 26, 12, 24)},
        {"241226", "dd.MM.yyyy", QDate(century + 26, 12, 24)},
        {"01.01.0120", "dd.MM.yyyy", QDate(120, 1, 1)},
        {"12/24/2026", "M/d/yyyy", QDate(2026, 12, 24)},
        {"12242026", "M/d/yyyy", QDate(2026, 12, 24)},
        {"2026-12-24", "yyyy-MM-dd", QDate(2026, 12, 24)},
        {"20261224", "yyyy-MM-dd", QDate(2026, 12, 24)},
        {"261224", "yyyy-MM-dd", QDate(century + 26, 12, 24)},
        {"29.02.2028", "dd.MM.yyyy", QDate(2028, 2, 29)},
    };
    // Among the cases, a doubled separator, missing separators and surrounding spaces are all
    // accepted. A four-digit year is taken as it stands, so 0120 stays the year 120. With
    // yyyy-MM-dd, 261224 reads its first two digits as the year.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as " + c.format);
        EXPECT_EQ(TypedDate(QString::fromLatin1(c.typed), QString::fromLatin1(c.format)), c.date);
    }
}

TEST(TypedDateTest, aTextThatIsNoWholeDateIsNone)
{
    // Refused are missing or extra parts, leading or trailing separators, digit runs of the wrong
    // length, a day or month that is zero or out of range, 29 February in a common year and a
    // five-digit year.
    for (const char *typed :
         {"", "24", "2412", "24.12", "24.12.", ".24.12.2026", "24.12.2026.1", "2412202",
          "241220266", "24.12.202", "24.12.20266", "123.12.2026", "24.123.2026", "32.12.2026",
          "24.13.2026", "00.12.2026", "29.02.2027", "24.12.00000"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(TypedDate(QString::fromLatin1(typed), QStringLiteral("dd.MM.yyyy")),
                  std::nullopt);
    }
}
