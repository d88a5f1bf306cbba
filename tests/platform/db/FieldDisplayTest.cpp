/*
 * Checks how a Field turns its value into the text shown to the user, and which input it takes.
 * The tests cover the pattern language of formatNumber, display formats against the currency form,
 * the characters each type accepts, empty text as null, and the validate and change callbacks
 * around a setter. The expected strings use the German decimal comma and the dot as group
 * separator.
 */
#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace db;

// The test main pins the German locale.
TEST(DisplayFormatTest, numbersFollowTheirPatternWithTheLocalesSeparators)
{
    // In the patterns, '0' forces a digit, '#' shows a digit only when needed, a ',' turns on
    // grouping, and quoted text is copied as is. Rounding goes half away from zero, so 2.345 gives
    // 2,35 and 1234.5 under "#,##0" gives 1.235. "-0.001" rounds to zero and loses its sign.
    // "#.##" drops the leading zero of 0.5 and shows ",5".
    const struct
    {
        const char *number;
        const char *pattern;
        const char *shown;
    } cases[] = {
        {"1234.5", "##0.00 €", "1234,50 €"},
        {"0.5", "##0.00 €", "0,50 €"},
        {"2.345", "0.00", "2,35"},
        {"-2.345", "0.00", "-2,35"},
        {"-0.001", "0.00", "0,00"},
        {"1234567.891", "#,##0.##", "1.234.567,89"},
        {"1234.5", "#,##0", "1.235"},
        {"7", "000", "007"},
        {"0.5", "#.##", ",5"},
        {"12.5", "\"EUR \"0.00", "EUR 12,50"},
    };
    for (const auto &c : cases) {
        // Every number in the table parses, so the result of fromString is dereferenced unchecked.
        EXPECT_EQ(formatNumber(*Decimal::fromString(QString::fromUtf8(c.number)),
                               QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.shown))
            << c.number << " " << c.pattern;
    }
}

TEST(FieldDisplayTest, displayTextUsesTheFormatOrTheCurrencyEditTextDoesNot)
{
    // Two digits after the point and seven in all, as the query test reads back for a decimal(7,2)
    // column.
    Field price(QStringLiteral("Preis"), FieldType::Decimal, 2, 7);
    // The text is padded to the field's two digits, and no grouping is applied.
    price.setText(QStringLiteral("1234,5"));
    EXPECT_EQ(price.displayText(), "1234,50");
    // The currency form adds grouping and the sign, but only to displayText.
    price.setCurrency(true);
    EXPECT_EQ(price.displayText(), QStringLiteral("1.234,50\u00A0€"));
    // An explicit display format takes precedence over the currency form, while text() stays the
    // plain edit form.
    price.setDisplayFormat(QStringLiteral("##0.00 €"));
    EXPECT_EQ(price.displayText(), "1234,50 €");
    EXPECT_EQ(price.text(), "1234,50");
    EXPECT_EQ(price.alignment(), FieldAlignment::Right);

    Field day(QStringLiteral("Datum"), FieldType::Date);
    // "ddd" is the locale's short day name, so the expected text follows the pinned locale.
    day.setDisplayFormat(QStringLiteral("ddd, dd.MM."));
    day.setDate(QDate(2024, 1, 2));
    EXPECT_EQ(day.displayText(), "Di., 02.01.");
    EXPECT_EQ(day.alignment(), FieldAlignment::Left);
}

// isValidChar goes by the type. Integers take digits and '-' but not ',' or letters. Decimals take
// the comma but not an exponent. Floats take 'E'. Strings take letters.
TEST(FieldDisplayTest, numbersAcceptOnlyTheirCharacters)
{
    const Field count(QStringLiteral("Anzahl"), FieldType::Int8);
    const Field price(QStringLiteral("Preis"), FieldType::Decimal, 2);
    const Field ratio(QStringLiteral("Faktor"), FieldType::Float);
    const Field name(QStringLiteral("Name"), FieldType::String, 45);
    EXPECT_TRUE(count.isValidChar(u'7') && count.isValidChar(u'-'));
    EXPECT_FALSE(count.isValidChar(u',') || count.isValidChar(u'a'));
    EXPECT_TRUE(price.isValidChar(u','));
    EXPECT_FALSE(price.isValidChar(u'e'));
    EXPECT_TRUE(ratio.isValidChar(u'E'));
    EXPECT_TRUE(name.isValidChar(u'a'));
    EXPECT_TRUE(count.isValidChar(QChar(0x20AC))) << "characters above 255 are not checked";
}

// Each field first gets a valid value, so the test shows that text of only spaces clears it to
// null, not merely that the field starts null. A string field given empty text holds an empty
// string and is not null.
TEST(FieldDisplayTest, anEmptyTextMakesNumbersAndDatesNull)
{
    const std::pair<FieldType, const char *> cases[] = {
        {FieldType::Int32, "1"}, {FieldType::Decimal, "1,5"}, {FieldType::Date, "02.01.2024"}};
    for (const auto &[type, text] : cases) {
        // Only the decimal field gets two digits, so that "1,5" fits it.
        Field field(QStringLiteral("F"), type, type == FieldType::Decimal ? 2 : 0);
        field.setText(QString::fromLatin1(text));
        field.setText(QStringLiteral(" "));
        EXPECT_TRUE(field.isNull()) << text;
    }
    Field name(QStringLiteral("Name"), FieldType::String, 45);
    name.setText(QString());
    EXPECT_FALSE(name.isNull());
}

// onValidate runs with the new value already in the field, which is why it records "11" from
// field.text(). If it throws, the previous value 5 is restored and onChange is not called. That
// gives exactly the recorded sequence "5", "changed 5", "11".
TEST(FieldDisplayTest, aRefusingValidationKeepsTheOldValue)
{
    Field count(QStringLiteral("Anzahl"), FieldType::Int8);
    count.setInteger(3);
    QStringList seen;
    count.setOnValidate([&](Field &field) {
        seen.append(field.text());
        if (field.toInteger() > 10)
            throw DatabaseError(QStringLiteral("zu viel"));
    });
    count.setOnChange(
        [&](Field &field) { seen.append(QStringLiteral("changed ") + field.text()); });
    count.setInteger(5);
    EXPECT_THROW(count.setInteger(11), DatabaseError);
    EXPECT_EQ(count.toInteger(), 5);
    EXPECT_EQ(seen, (QStringList{"5", "changed 5", "11"}));
}
