/*
 * Fixed-point decimal numbers held as a signed 128-bit count of units and a scale, the number of
 * digits after the point, limited to maxDigits significant digits. Plain text, locale text and
 * doubles are all parsed through fromString. Sums, equality and comparison first bring both
 * operands to the larger scale through rescaled, which refuses results that overflow and rounds
 * half away from zero when it drops digits. Operations that cannot fit their result return an
 * empty optional. Hashing strips trailing zeros so that values equal under == hash alike.
 */
#include "platform/db/Decimal.h"

#include <QHashFunctions>
#include <QLocale>

#include <array>
#include <cmath>
#include <limits>

namespace db {

namespace {

// 10^38 still fits a signed 128-bit integer, so exponents up to maxDigits are exact.
__int128 powerOfTen(int exponent)
{
    __int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// 10^38 - 1: the largest magnitude of maxDigits digits.
const __int128 maxUnits = powerOfTen(Decimal::maxDigits) - 1;

// The integer part without its group separators, which must stand between groups of three
// digits ("1.234.567"); nothing when they are misplaced ("1.5" is no German number).
std::optional<QString> withoutGroupSeparators(const QString &integerPart, const QLocale &locale)
{
    // Without a separator in the text, a '.' is refused as ambiguous; after joining, a leftover
    // '.' is refused too, e.g. for a locale whose separator is not '.'.
    const QString group = locale.groupSeparator();
    if (group.isEmpty() || !integerPart.contains(group))
        return integerPart.contains(u'.') ? std::nullopt : std::optional(integerPart);
    const QStringList groups = integerPart.split(group);
    // Only groups after the first are checked, e.g. German "1.234.567" gives "1234567" while "1.5"
    // is refused for its one-digit group.
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3)
            return std::nullopt;
    }
    const QString joined = groups.join(QString());
    return joined.contains(u'.') ? std::nullopt : std::optional(joined);
}

} // namespace

std::optional<Decimal> Decimal::fromString(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    __int128 units = 0;
    int digits = 0;
    int scale = 0;
    bool afterPoint = false;
    for (const QChar c : text) {
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        // isDigit also accepts digits of other scripts; the second test keeps only ASCII '0' to
        // '9'.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        // Leading zeros are not counted, so "0007" uses one digit of the limit while its value is
        // read all the same.
        if (units != 0 || c != u'0')
            ++digits;
        if (digits > maxDigits)
            return std::nullopt;
        units = units * 10 + (c.unicode() - '0');
        if (afterPoint)
            ++scale;
    }
    // A text that is empty, only a sign, or only a point has no digits and is refused.
    const bool hasDigits = text.size() > (afterPoint ? 1 : 0);
    if (!hasDigits || scale > maxDigits)
        return std::nullopt;
    // E.g. "-12.50" gives units -1250 and scale 2; the trailing zero is kept.
    return Decimal(negative ? -units : units, scale);
}

std::optional<Decimal> Decimal::fromLocaleString(QStringView text, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    const QString plain = text.trimmed().toString();
    // The text is split at the first locale decimal point, e.g. German "1.234,5" into "1.234" and
    // "5", and handed on as "1234.5".
    const qsizetype pointAt = plain.indexOf(point);
    const QString integerPart = pointAt < 0 ? plain : plain.left(pointAt);
    const QString fraction = pointAt < 0 ? QString() : plain.mid(pointAt + point.size());
    const std::optional<QString> integerDigits = withoutGroupSeparators(integerPart, locale);
    if (!integerDigits || fraction.contains(u'.'))
        return std::nullopt;
    return fromString(pointAt < 0 ? *integerDigits : *integerDigits + u'.' + fraction);
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest form that reads back to the same double, e.g. 0.1 as "0.1" rather than its full
    // binary expansion.
    return fromString(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    if (scale < 0 || scale > maxDigits)
        return std::nullopt; // checked first: a larger power of ten overflows
    if (scale >= m_scale) {
        const __int128 factor = powerOfTen(scale - m_scale);
        // Growing the scale multiplies the units; the magnitude is checked against maxUnits
        // divided by the factor so the product cannot pass maxDigits digits.
        if ((m_units < 0 ? -m_units : m_units) > maxUnits / factor)
            return std::nullopt;
        return Decimal(m_units * factor, scale);
    }
    const __int128 divisor = powerOfTen(m_scale - scale);
    __int128 units = m_units / divisor;
    const __int128 rest = m_units % divisor;
    // Rounds half away from zero: 1.25 to one place gives units 12 with rest 5, and 2*5 >= 10
    // makes it 13, i.e. 1.3; -1.25 likewise gives -1.3.
    if (2 * (rest < 0 ? -rest : rest) >= divisor)
        units += m_units < 0 ? -1 : 1;
    return Decimal(units, scale);
}

QString Decimal::toString() const
{
    // Written backwards from the last digit: at most maxDigits digits, a zero before the point
    // when all of them follow it, the point and the sign.
    std::array<char16_t, maxDigits + 4> text;
    char16_t *const end = text.data() + text.size();
    char16_t *begin = end;
    __int128 magnitude = m_units < 0 ? -m_units : m_units;
    int written = 0;
    do {
        // E.g. units 5 with scale 2: "5", then "0", then the point and the leading "0", giving
        // "0.05".
        if (m_scale > 0 && written == m_scale)
            *--begin = u'.';
        *--begin = char16_t(u'0' + int(magnitude % 10));
        magnitude /= 10;
        ++written;
    } while (magnitude != 0 || written <= m_scale);
    if (m_units < 0)
        *--begin = u'-';
    return QString(reinterpret_cast<const QChar *>(begin), end - begin);
}

QString Decimal::toLocaleString(const QLocale &locale) const
{
    QString text = toString();
    text.replace(u'.', locale.decimalPoint());
    return text.replace(u'-', locale.negativeSign());
}

std::optional<qint64> Decimal::toInteger() const
{
    // E.g. 1200 at scale 2 gives 12, while 1250 at scale 2 has a fraction and gives nothing.
    const __int128 divisor = powerOfTen(m_scale);
    if (m_units % divisor != 0)
        return std::nullopt;
    const __int128 integer = m_units / divisor;
    if (integer > std::numeric_limits<qint64>::max() ||
        integer < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return qint64(integer);
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}

std::optional<Decimal> sum(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::optional<Decimal> left = a.rescaled(scale);
    const std::optional<Decimal> right = b.rescaled(scale);
    if (!left || !right)
        return std::nullopt;
    // Both magnitudes are below 10^38, so the sum fits into 128 bits before the check.
    const __int128 units = left->m_units + right->m_units;
    if ((units < 0 ? -units : units) > maxUnits)
        return std::nullopt;
    return Decimal(units, scale);
}

std::optional<Decimal> product(const Decimal &a, const Decimal &b)
{
    const __int128 left = a.m_units < 0 ? -a.m_units : a.m_units;
    const __int128 right = b.m_units < 0 ? -b.m_units : b.m_units;
    // Checking magnitudes before the multiplication keeps the product within maxUnits, e.g. 0.5
    // times 0.25 gives units 125 at scale 3, i.e. 0.125.
    if (left != 0 && right > maxUnits / left)
        return std::nullopt;
    const int scale = a.m_scale + b.m_scale;
    const Decimal exact(a.m_units * b.m_units, scale);
    // Scales above maxDigits are rounded back to maxDigits.
    return scale > Decimal::maxDigits ? exact.rescaled(Decimal::maxDigits) : exact;
}

bool operator==(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::optional<Decimal> left = a.rescaled(scale);
    const std::optional<Decimal> right = b.rescaled(scale);
    // A side that cannot be brought to the common scale is too large to equal the other, so false
    // is returned.
    return left && right && left->m_units == right->m_units;
}

std::size_t qHash(const Decimal &decimal, std::size_t seed)
{
    __int128 units = decimal.m_units;
    int scale = decimal.m_scale;
    // Trailing zeros go first, so 1.50 and 1.5 hash alike, as == finds them equal.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return qHashMulti(seed, quint64(units), quint64(units >> 64), scale);
}

int compare(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::optional<Decimal> left = a.rescaled(scale);
    const std::optional<Decimal> right = b.rescaled(scale);
    // When one side overflows at the common scale, the comparison falls back to doubles.
    if (!left || !right) {
        const double difference = a.toDouble() - b.toDouble();
        return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
    }
    return left->m_units < right->m_units ? -1 : (left->m_units > right->m_units ? 1 : 0);
}

} // namespace db
