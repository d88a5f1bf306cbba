#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/FieldType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <variant>

namespace db {

// A typed value of a field or parameter, or null. Reading it as another type converts the way a
// user reads it: texts in the locale's forms (German: "0,30", "02.01.2024", "12:00:00"); a
// conversion that cannot work raises DatabaseError with a German message naming the value.
class Value
{
public:
    using Data = std::variant<std::monostate, qint64, double, Decimal, QDate, QTime, QDateTime,
                              QString, QByteArray>;

    Value() = default;
    Value(int integer) : m_data(qint64(integer)) {}
    Value(qint64 integer) : m_data(integer) {}
    Value(double number) : m_data(number) {}
    Value(const Decimal &decimal) : m_data(decimal) {}
    // An invalid date or time is null.
    Value(const QDate &date) : m_data(validOrNull(date)) {}
    Value(const QTime &time) : m_data(validOrNull(time)) {}
    Value(const QDateTime &dateTime) : m_data(validOrNull(dateTime)) {}
    Value(const QString &text) : m_data(text) {}
    Value(const QByteArray &bytes) : m_data(bytes) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    const Data &data() const { return m_data; }

    QString toText() const; // empty when null
    qint64 toInteger() const;
    Decimal toDecimal() const;
    double toDouble() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    // The value as a field or parameter of that type holds it; null stays null.
    Value convertedTo(FieldType type) const;

    friend bool operator==(const Value &a, const Value &b) { return a.m_data == b.m_data; }

private:
    template <typename T> static Data validOrNull(const T &value)
    {
        return value.isValid() ? Data(value) : Data();
    }

    Data m_data;
};

} // namespace db
