#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

namespace db {

// One column of a row: its name, type and size, and the value of the current row. A query fills
// its fields from the result; a dataset can hold fields of its own without any query.
//
// Size: characters for text, digits after the point for Decimal (its precision is the number of
// all digits), 0 otherwise. Every value given to a field is converted to the field's type (a
// Decimal value to the field's digits after the point, rounding half away from zero); what does
// not convert raises DatabaseError and leaves the value as it was.
class Field
{
public:
    Field(QString name, FieldType type, int size = 0, int precision = 0);

    const QString &name() const { return m_name; }
    FieldType type() const { return m_type; }
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    int precision() const { return m_precision; }

    // Where a result column comes from, for writing changes back: its base table and column
    // (empty for computed columns) and whether it belongs to that table's primary key.
    const QString &originTable() const { return m_originTable; }
    const QString &originName() const { return m_originName; }
    bool isKey() const { return m_key; }
    void setOrigin(QString table, QString name, bool key);

    bool isNull() const { return m_value.isNull(); }
    void clear() { m_value = {}; }

    const Value &value() const { return m_value; }
    void setValue(const Value &value);

    // The value as text in the locale's forms (German "0,30", "02.01.2024"); empty when null.
    QString text() const { return m_value.toText(); }
    void setText(const QString &text) { setValue(text); }
    // The text shown in a grid: blobs and memos as "(BLOB)" and "(MEMO)", else text().
    QString displayText() const;

    qint64 toInteger() const { return m_value.toInteger(); }
    void setInteger(qint64 integer) { setValue(integer); }
    Decimal toDecimal() const { return m_value.toDecimal(); }
    void setDecimal(const Decimal &decimal) { setValue(decimal); }
    double toDouble() const { return m_value.toDouble(); }
    void setDouble(double number) { setValue(number); }
    QDate toDate() const { return m_value.toDate(); }
    void setDate(const QDate &date) { setValue(date); }
    QTime toTime() const { return m_value.toTime(); }
    void setTime(const QTime &time) { setValue(time); }
    QDateTime toDateTime() const { return m_value.toDateTime(); }
    void setDateTime(const QDateTime &dateTime) { setValue(dateTime); }
    QByteArray toBlob() const { return m_value.toBytes(); }
    void setBlob(const QByteArray &bytes) { setValue(bytes); }

private:
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_precision;
    QString m_originTable;
    QString m_originName;
    bool m_key = false;
    Value m_value;
};

} // namespace db
