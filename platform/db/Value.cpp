/*
 * Implements Value's conversions between its variant types. Each to-method returns a default for
 * null and passes its own type through. It then derives from related types, or parses text in the
 * current locale or a fixed form. Anything else throws DatabaseError through raiseInvalid, which
 * names the value by its toText. convertedTo picks the method for a field type and range-checks
 * the narrow integer types.
 */
#include "platform/db/Value.h"

#include "platform/core/FormatSettings.h"

#include "platform/db/DatabaseError.h"

#include <QLocale>

#include <limits>

namespace db {

namespace {

// A fixed form, independent of the locale, used both for output and as the first form tried when
// parsing.
const QString timeFormat = QStringLiteral("HH:mm:ss");

// Without group separators, 1234.5 prints as "1234,5" in German rather than "1.234,5".
QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

[[noreturn]] void raiseInvalid(const QString &text, const char *what)
{
    throw DatabaseError(QStringLiteral("'%1' ist %2").arg(text, QString::fromUtf8(what)));
}

QDate dateFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The program's short date format is tried first, then ISO. So both "02.01.2024" and
    // "2024-01-02" read as a date.
    QDate date = QDate::fromString(trimmed, core::shortDateFormat());
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

QTime timeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Seconds are optional: "12:00" also reads as noon.
    QTime time = QTime::fromString(trimmed, timeFormat);
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("HH:mm"));
    return time;
}

QDateTime dateTimeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A blank separates date from time. With no blank, a date alone means midnight, and otherwise
    // an ISO form such as "2024-01-02T12:00:00" is tried. With a blank, both halves must parse, or
    // the result is invalid.
    const qsizetype blank = trimmed.indexOf(u' ');
    if (blank < 0) {
        const QDate date = dateFromText(trimmed);
        return date.isValid() ? date.startOfDay() : QDateTime::fromString(trimmed, Qt::ISODate);
    }
    const QDate date = dateFromText(trimmed.left(blank));
    const QTime time = timeFromText(trimmed.mid(blank + 1));
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

void checkRange(qint64 value, qint64 low, qint64 high)
{
    if (value < low || value > high)
        throw DatabaseError(QStringLiteral("%1 liegt außerhalb des gültigen Bereichs (%2 bis %3)")
                                .arg(value)
                                .arg(low)
                                .arg(high));
}

// Example: checkedInteger<qint8>(200) throws, because the range is -128 to 127.
template <typename T> qint64 checkedInteger(qint64 value)
{
    checkRange(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    return value;
}

} // namespace

QString Value::toText() const
{
    // Dispatches on the held type. Bytes become text through Latin-1, one character per byte.
    return std::visit(
        [&](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return numberLocale().toString(v, 'g', QLocale::FloatingPointShortest);
            else if constexpr (std::is_same_v<T, Decimal>)
                return v.toLocaleString(numberLocale());
            else if constexpr (std::is_same_v<T, QDate>)
                return v.toString(core::shortDateFormat());
            else if constexpr (std::is_same_v<T, QTime>)
                return v.toString(timeFormat);
            else if constexpr (std::is_same_v<T, QDateTime>)
                return v.toString(core::shortDateFormat() + u' ' + timeFormat);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return QString::fromLatin1(v);
        },
        m_data);
}

qint64 Value::toInteger() const
{
    if (isNull())
        return 0;
    if (const auto *integer = std::get_if<qint64>(&m_data))
        return *integer;
    if (const auto *number = std::get_if<double>(&m_data)) {
        // Beyond 64 bits (and for NaN) rounding has no defined result.
        constexpr double limit = 0x1p63;
        if (*number >= -limit && *number < limit)
            return qRound64(*number);
    }
    if (const auto *decimal = std::get_if<Decimal>(&m_data)) {
        // Rounding to scale 0 and then converting to an integer can each fail. Either failure
        // falls through to the error.
        if (const auto rounded = decimal->rescaled(0))
            if (const auto integer = rounded->toInteger())
                return *integer;
    }
    if (const auto *text = std::get_if<QString>(&m_data)) {
        bool ok = false;
        // Only text is parsed here. Dates, times and bytes reach the error.
        const qint64 integer = numberLocale().toLongLong(text->trimmed(), &ok);
        if (ok)
            return integer;
    }
    raiseInvalid(toText(), "kein gültiger Integerwert");
}

Decimal Value::toDecimal() const
{
    // Null gives a default-constructed Decimal rather than an error.
    if (isNull())
        return {};
    if (const auto *decimal = std::get_if<Decimal>(&m_data))
        return *decimal;
    if (const auto *integer = std::get_if<qint64>(&m_data))
        return Decimal(*integer);
    std::optional<Decimal> decimal;
    // Doubles and text convert through factories that may return nothing. Dates, times and bytes
    // leave decimal empty and throw.
    if (const auto *number = std::get_if<double>(&m_data))
        decimal = Decimal::fromDouble(*number);
    else if (const auto *text = std::get_if<QString>(&m_data))
        decimal = Decimal::fromLocaleString(*text, QLocale());
    if (!decimal)
        raiseInvalid(toText(), "kein gültiger Gleitkommawert");
    return *decimal;
}

double Value::toDouble() const
{
    if (isNull())
        return 0;
    if (const auto *number = std::get_if<double>(&m_data))
        return *number;
    if (const auto *text = std::get_if<QString>(&m_data)) {
        bool ok = false;
        // Parsed in the current locale, so "0,30" reads as 0.3 under German.
        const double number = QLocale().toDouble(text->trimmed(), &ok);
        if (!ok)
            raiseInvalid(*text, "kein gültiger Gleitkommawert");
        return number;
    }
    if (std::holds_alternative<qint64>(m_data))
        return double(std::get<qint64>(m_data));
    return toDecimal().toDouble();
}

QDate Value::toDate() const
{
    if (isNull())
        return {};
    if (const auto *date = std::get_if<QDate>(&m_data))
        return *date;
    // A date-time gives its date part; a time alone has none and throws.
    if (const auto *dateTime = std::get_if<QDateTime>(&m_data))
        return dateTime->date();
    if (const auto *text = std::get_if<QString>(&m_data)) {
        const QDate date = dateFromText(*text);
        if (date.isValid())
            return date;
    }
    raiseInvalid(toText(), "kein gültiges Datum");
}

QTime Value::toTime() const
{
    if (isNull())
        return {};
    if (const auto *time = std::get_if<QTime>(&m_data))
        return *time;
    if (const auto *dateTime = std::get_if<QDateTime>(&m_data))
        return dateTime->time();
    if (const auto *text = std::get_if<QString>(&m_data)) {
        const QTime time = timeFromText(*text);
        if (time.isValid())
            return time;
    }
    raiseInvalid(toText(), "keine gültige Zeit");
}

QDateTime Value::toDateTime() const
{
    if (isNull())
        return {};
    if (const auto *dateTime = std::get_if<QDateTime>(&m_data))
        return *dateTime;
    // A date becomes the start of that day in local time.
    if (const auto *date = std::get_if<QDate>(&m_data))
        return date->startOfDay();
    if (const auto *text = std::get_if<QString>(&m_data)) {
        const QDateTime dateTime = dateTimeFromText(*text);
        if (dateTime.isValid())
            return dateTime;
    }
    raiseInvalid(toText(), "kein gültiger Zeitpunkt");
}

QByteArray Value::toBytes() const
{
    // Never throws. Any other value becomes the Latin-1 form of its text, and null gives empty
    // bytes.
    if (const auto *bytes = std::get_if<QByteArray>(&m_data))
        return *bytes;
    return toText().toLatin1();
}

Value Value::convertedTo(FieldType type) const
{
    // Null stays null for every target type, including Unknown.
    if (isNull())
        return {};
    switch (type) {
    case FieldType::Unknown:
        return *this;
    case FieldType::String:
    case FieldType::Memo:
        return toText();
    case FieldType::Int8:
        // The value is converted to an integer first and range-checked afterwards. Int64 needs no
        // check, since toInteger already yields a qint64.
        return checkedInteger<qint8>(toInteger());
    case FieldType::Int16:
        return checkedInteger<qint16>(toInteger());
    case FieldType::Int32:
        return checkedInteger<qint32>(toInteger());
    case FieldType::Int64:
        return toInteger();
    case FieldType::Float:
        return toDouble();
    case FieldType::Decimal:
        return toDecimal();
    case FieldType::Date:
        return toDate();
    case FieldType::Time:
        return toTime();
    case FieldType::DateTime:
        return toDateTime();
    case FieldType::Blob:
        return toBytes();
    }
    // Reached only for a type value outside the listed enumerators; the value is kept unchanged.
    return *this;
}

} // namespace db
