/*
 * Checks Field conversions: the text form of each type, and refusal of text or numbers that do not
 * convert or fit, with the field's value left as it was. It also checks rounding of decimals to
 * the field's digits, and null read as empty text. A final test checks Params: lookup by name
 * regardless of case, a type that follows the last value set, binding state and removal.
 */
#include "platform/db/Field.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Param.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace db;

// The test main pins the German locale.
TEST(FieldTest, showsEachTypeInTheGermanForms)
{
    Field money(QStringLiteral("Preis"), FieldType::Decimal, 2, 7);
    // "3,5" is padded to the field's two digits. toDecimal gives the same value with a dot and
    // scale 2.
    money.setText(QStringLiteral("3,5"));
    EXPECT_EQ(money.text(), "3,50");
    EXPECT_EQ(money.toDecimal().toString(), "3.50");

    Field day(QStringLiteral("Datum"), FieldType::Date);
    day.setDate(QDate(2024, 1, 2));
    EXPECT_EQ(day.text(), "02.01.2024");
    day.setText(QStringLiteral("31.12.2023"));
    EXPECT_EQ(day.toDate(), QDate(2023, 12, 31));

    Field start(QStringLiteral("Startuhrzeit"), FieldType::Time);
    start.setText(QStringLiteral("12:00"));
    // A time given without seconds is always shown with them.
    EXPECT_EQ(start.text(), "12:00:00");

    Field ratio(QStringLiteral("Faktor"), FieldType::Float);
    ratio.setDouble(0.25);
    EXPECT_EQ(ratio.text(), "0,25");

    Field picture(QStringLiteral("Bild"), FieldType::Blob);
    // displayText never shows blob content. It gives "(blob)" while the field is null and "(BLOB)"
    // once it holds bytes.
    EXPECT_EQ(picture.displayText(), "(blob)");
    picture.setBlob(QByteArray("\xff\xd8\x00", 3));
    EXPECT_EQ(picture.displayText(), "(BLOB)");
    // The bytes include a zero, so this checks that the full length survives, not just the part
    // before it.
    EXPECT_EQ(picture.toBlob(), QByteArray("\xff\xd8\x00", 3));
}

TEST(FieldTest, refusesWhatDoesNotConvertAndKeepsItsValue)
{
    // The initial value 5 must survive every refused setText below.
    Field count(QStringLiteral("Anzahl"), FieldType::Int8);
    count.setInteger(5);
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"abc", "'abc' ist kein gültiger Integerwert"},
        {"300", "300 liegt außerhalb des gültigen Bereichs (-128 bis 127)"},
    };
    for (const auto &c : cases) {
        try {
            count.setText(QString::fromUtf8(c.text));
            // This line is only reached when setText did not throw.
            ADD_FAILURE() << c.text;
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(count.toInteger(), 5);
    }
    Field day(QStringLiteral("Datum"), FieldType::Date);
    // A day the month does not have is refused, not rolled over into the next month, and the field
    // stays null.
    EXPECT_THROW(day.setText(QStringLiteral("31.02.2024")), DatabaseError);
    EXPECT_TRUE(day.isNull());
}

// setDouble rounds half away from zero, so 2.5 becomes 3. Values outside the Int64 range throw.
// These include -1e19, which is below the smallest 64-bit integer of about -9.22e18, as well as
// NaN and infinity. After each one the field still holds 3.
TEST(FieldTest, integerFieldsRefuseFloatsOutsideTheirRange)
{
    Field count(QStringLiteral("Anzahl"), FieldType::Int64);
    count.setDouble(2.5);
    EXPECT_EQ(count.toInteger(), 3);
    for (const double number : {1e30, -1e19, std::nan(""), HUGE_VAL}) {
        EXPECT_THROW(count.setDouble(number), DatabaseError) << number;
        EXPECT_EQ(count.toInteger(), 3);
    }
}

TEST(FieldTest, aDecimalFieldWithoutValidDigitsRefusesEveryValue)
{
    // Negative digit counts and one above Decimal::maxDigits make every setDecimal throw. The
    // message names the count, and the field stays null.
    for (const int digits : {-2, -100000, Decimal::maxDigits + 1}) {
        Field money(QStringLiteral("Preis"), FieldType::Decimal, digits);
        try {
            money.setDecimal(*Decimal::fromString(u"7.50"));
            ADD_FAILURE() << digits;
        } catch (const DatabaseError &error) {
            EXPECT_EQ(
                error.message(),
                QStringLiteral("Das Feld 'Preis' hat die ungültige Stellenzahl %1").arg(digits));
        }
        EXPECT_TRUE(money.isNull());
    }
}

TEST(FieldTest, roundsDecimalsToTheFieldsDigitsAndNullReadsAsEmpty)
{
    Field money(QStringLiteral("Preis"), FieldType::Decimal, 2, 7);
    // The value is rounded to the field's two digits, so 2.345 becomes 2,35.
    money.setDecimal(*Decimal::fromString(u"2.345"));
    EXPECT_EQ(money.text(), "2,35");
    // The double 0.1 arrives as exactly 0,10, without a binary remainder.
    money.setDouble(0.1);
    EXPECT_EQ(money.text(), "0,10");
    money.clear();
    EXPECT_TRUE(money.isNull());
    // A null field reads as empty text and as integer 0.
    EXPECT_EQ(money.text(), "");
    EXPECT_EQ(money.toInteger(), 0);
}

TEST(ParamTest, takesTypeWithValueAndFindsNamesWithoutCase)
{
    // Params are found by name regardless of case, but a parameter added without a value is not
    // bound.
    Params params;
    params.add(QStringLiteral("Kuerzel"));
    Param &count = params.add(QStringLiteral("Anzahl"));
    EXPECT_FALSE(params.byName(u"KUERZEL").isBound());

    count.setInteger(3);
    EXPECT_EQ(count.type(), FieldType::Int32);
    // 1 << 40 is 1099511627776, beyond 32 bits, so the type moves from Int32 to Int64.
    count.setInteger(qint64(1) << 40);
    EXPECT_EQ(count.type(), FieldType::Int64);

    Field money(QStringLiteral("Preis"), FieldType::Decimal, 2);
    money.setText(QStringLiteral("1,20"));
    Param &price = params.add(QStringLiteral("Preis"));
    // assign takes the type and the value from the Field.
    price.assign(money);
    EXPECT_EQ(price.type(), FieldType::Decimal);
    EXPECT_EQ(price.text(), "1,20");

    // setNull counts as a bound value that is null, unlike a parameter never set.
    params[0].setNull();
    EXPECT_TRUE(params[0].isBound());
    EXPECT_TRUE(params[0].isNull());

    // Removing index 1 drops "Anzahl". After that, find returns nullptr while byName throws.
    params.removeAt(1);
    EXPECT_EQ(params.size(), 2);
    EXPECT_EQ(params.find(u"anzahl"), nullptr);
    EXPECT_THROW(params.byName(u"Anzahl"), DatabaseError);
}
