#pragma once

#include <QString>

#include <optional>

class QLocale;

namespace db {

// An exact decimal number of up to 38 digits with a fixed number of digits after the point, so
// that money keeps its cents exactly: 0.10 + 0.20 is 0.30, not 0.30000000000000004.
class Decimal
{
public:
    static constexpr int maxDigits = 38;

    Decimal() = default;
    explicit Decimal(qint64 integer) : m_units(integer) {}

    // The SQL form: an optional sign, digits and optionally a point with more digits ("-12.50").
    static std::optional<Decimal> fromString(QStringView text);
    // The form of the locale: its decimal separator, group separators before it allowed.
    static std::optional<Decimal> fromLocaleString(QStringView text, const QLocale &locale);
    // The shortest decimal that reads back as this double, so 0.1 becomes 0.1 exactly.
    static std::optional<Decimal> fromDouble(double value);

    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }

    // Rounded (half away from zero) or padded to the given digits after the point; nothing when
    // the digits are not within 0..maxDigits or the padded value would exceed maxDigits.
    std::optional<Decimal> rescaled(int scale) const;

    QString toString() const;                            // SQL form: "-12.50"
    QString toLocaleString(const QLocale &locale) const; // locale separator: "-12,50"
    std::optional<qint64> toInteger() const;             // only when there is no fraction
    double toDouble() const;

    // Exact sum and product; nothing when the result needs more than maxDigits digits.
    friend std::optional<Decimal> sum(const Decimal &a, const Decimal &b);
    friend std::optional<Decimal> product(const Decimal &a, const Decimal &b);

    friend bool operator==(const Decimal &a, const Decimal &b);
    // Equal for decimals that are equal at different scales.
    friend std::size_t qHash(const Decimal &decimal, std::size_t seed);
    // Negative, 0 or positive as a is less than, equal to or greater than b.
    friend int compare(const Decimal &a, const Decimal &b);

private:
    Decimal(__int128 units, int scale) : m_units(units), m_scale(scale) {}

    __int128 m_units = 0; // the value times 10^scale
    int m_scale = 0;
};

} // namespace db
