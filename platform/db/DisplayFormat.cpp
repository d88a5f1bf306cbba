#include "platform/db/DisplayFormat.h"

#include <QLocale>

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

    static NumberPattern parse(const QString &pattern)
    {
        NumberPattern parsed;
        qsizetype begin = 0;
        while (begin < pattern.size() && !isDigitPlace(pattern[begin]))
            ++begin;
        qsizetype end = pattern.size();
        while (end > begin && !isDigitPlace(pattern[end - 1]))
            --end;
        parsed.prefix = withoutQuotes(pattern.left(begin));
        parsed.suffix = withoutQuotes(pattern.mid(end));
        const QString places = pattern.mid(begin, end - begin);
        const qsizetype point = places.indexOf(u'.');
        const QString integer = point < 0 ? places : places.left(point);
        const QString fraction = point < 0 ? QString() : places.mid(point + 1);
        parsed.minIntegerDigits = int(integer.count(u'0'));
        parsed.grouped = integer.contains(u',');
        parsed.minDecimals = int(fraction.count(u'0'));
        parsed.maxDecimals = parsed.minDecimals + int(fraction.count(u'#'));
        return parsed;
    }
};

QString grouped(const QString &digits, const QString &separator)
{
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

} // namespace

QString formatNumber(const Decimal &number, const QString &pattern)
{
    const NumberPattern parsed = NumberPattern::parse(pattern);
    const std::optional<Decimal> rounded = number.rescaled(parsed.maxDecimals);
    if (!rounded)
        return number.toString();
    QString digits = rounded->toString();
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(u'.');
    QString integer = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (fraction.size() > parsed.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    while (integer.size() < parsed.minIntegerDigits)
        integer.prepend(u'0');

    const QLocale locale;
    if (parsed.grouped)
        integer = grouped(integer, locale.groupSeparator());
    QString text = integer;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    const bool zero = rounded->isZero();
    return (negative && !zero ? QStringLiteral("-") : QString()) + parsed.prefix + text +
           parsed.suffix;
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
        return isNumericType(type) ? formatNumber(value.toDecimal(), format) : value.toText();
    }
}

} // namespace db
