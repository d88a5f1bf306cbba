/*
 * Formats field values for display: numbers through a pattern of digit places, dates and times
 * through QLocale patterns. formatNumber parses the pattern into a NumberPattern, rounds the
 * decimal to the pattern's most decimals and splits its SQL text into integer and fraction digits.
 * It then trims those digits to what the pattern shows and rebuilds the text with the default
 * locale's separators. formatted chooses the path by field type; a null value gives empty text.
 */
#include "platform/db/DisplayFormat.h"

#include <QLocale>

#include <algorithm>

namespace db {

namespace {

bool isDigitPlace(QChar c)
{
    return c == u'0' || c == u'#';
}

QString withoutQuotes(QString literal)
{
    literal.remove(u'"');
    literal.remove(u'\'');
    return literal;
}

struct NumberPattern
{
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;

    // The digit places run from the first to the last '0' or '#', and the text around them is
    // literal. For "##0.00 €": prefix is empty, suffix is " €", integer "##0" gives
    // minIntegerDigits 1, and fraction "00" gives minDecimals 2 and maxDecimals 2. A pattern
    // without digit places becomes all prefix.
    static NumberPattern parse(QStringView pattern)
    {
        NumberPattern parsed;
        qsizetype begin = 0;
        while (begin < pattern.size() && !isDigitPlace(pattern[begin]))
            ++begin;
        qsizetype end = pattern.size();
        while (end > begin && !isDigitPlace(pattern[end - 1]))
            --end;
        parsed.prefix = withoutQuotes(pattern.left(begin).toString());
        parsed.suffix = withoutQuotes(pattern.mid(end).toString());
        const QStringView places = pattern.mid(begin, end - begin);
        const qsizetype point = places.indexOf(u'.');
        const QStringView integer = point < 0 ? places : places.left(point);
        const QStringView fraction = point < 0 ? QStringView() : places.mid(point + 1);
        // Only '0' counts before the point, because every integer digit of the value is shown
        // anyway.
        parsed.minIntegerDigits = int(integer.count(u'0'));
        parsed.grouped = integer.contains(u',');
        parsed.minDecimals = int(fraction.count(u'0'));
        parsed.maxDecimals = parsed.minDecimals + int(fraction.count(u'#'));
        return parsed;
    }
};

// The integer digits padded with zeros to the shown digits, in groups of three when asked.
void appendInteger(QString &text, QStringView digits, int minDigits, const QString &separator)
{
    // Groups are counted from the right. For digits "1234" with separator ".", padding is 0 and
    // shown is 4, so the separator goes before index 1 and the result is "1.234". Empty digits
    // with minDigits 0 append nothing.
    const qsizetype padding = std::max<qsizetype>(minDigits - digits.size(), 0);
    const qsizetype shown = padding + digits.size();
    for (qsizetype i = 0; i < shown; ++i) {
        if (i > 0 && !separator.isEmpty() && (shown - i) % 3 == 0)
            text += separator;
        text += i < padding ? QChar(u'0') : digits[i - padding];
    }
}

} // namespace

QString formatNumber(const Decimal &number, const QString &pattern)
{
    // Callers format many numbers in one pattern: the last one stays parsed.
    thread_local QString lastPattern;
    thread_local NumberPattern lastParsed = NumberPattern::parse(lastPattern);
    if (pattern != lastPattern) {
        lastParsed = NumberPattern::parse(pattern);
        lastPattern = pattern;
    }
    const NumberPattern &parsed = lastParsed;
    // Rounds half away from zero to the most decimals the pattern allows. If the result would need
    // more than 38 digits, the plain SQL text is returned unformatted.
    const std::optional<Decimal> rounded = number.rescaled(parsed.maxDecimals);
    if (!rounded)
        return number.toString();
    const QString digits = rounded->toString();
    QStringView magnitude(digits);
    const bool negative = magnitude.startsWith(u'-');
    if (negative)
        magnitude = magnitude.mid(1);
    const qsizetype point = magnitude.indexOf(u'.');
    QStringView integer = point < 0 ? magnitude : magnitude.left(point);
    QStringView fraction = point < 0 ? QStringView() : magnitude.mid(point + 1);
    // Trailing zeros are dropped only down to the '0' places. With "0.0#", 1.50 shows as "1,5" but
    // 1.25 keeps both decimals.
    while (fraction.size() > parsed.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // All leading zeros go, so "0" becomes empty, and minIntegerDigits puts back only the zeros
    // the pattern asks for. "#.00" shows 0.5 as ",50" in a locale with a comma separator.
    while (integer.startsWith(u'0'))
        integer = integer.mid(1);

    const QLocale locale;
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + parsed.prefix.size() + parsed.suffix.size() +
                 parsed.minIntegerDigits + 2);
    // Testing the rounded value means that -0.004 under "0.00" shows "0,00" without a minus sign.
    // The sign comes before the prefix.
    if (negative && !rounded->isZero())
        text += u'-';
    text += parsed.prefix;
    appendInteger(text, integer, parsed.minIntegerDigits,
                  parsed.grouped ? locale.groupSeparator() : QString());
    if (!fraction.isEmpty()) {
        text += locale.decimalPoint();
        text += fraction;
    }
    return text + parsed.suffix;
}

QString formatted(const Value &value, FieldType type, const QString &format)
{
    if (value.isNull())
        return {};
    const QLocale locale;
    switch (type) {
    case FieldType::Date:
        return locale.toString(value.toDate(), format);
    case FieldType::Time:
        return locale.toString(value.toTime(), format);
    case FieldType::DateTime:
        return locale.toString(value.toDateTime(), format);
    default:
        // Numbers go through their Decimal form. Other types ignore the format and use their text.
        return isNumericType(type) ? formatNumber(value.toDecimal(), format) : value.toText();
    }
}

} // namespace db
