#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

#include <vector>

namespace db {

class Field;

// A named parameter of a statement (":Name" in its text). Setting a value also sets the type
// (setText makes a String, setInteger an Int32 or Int64, ...). A parameter that was never given a
// value is unbound, and running a statement with it is an error; setNull binds it as SQL NULL.
class Param
{
public:
    explicit Param(QString name, FieldType type = FieldType::Unknown);

    const QString &name() const { return m_name; }
    FieldType type() const { return m_type; }
    void setType(FieldType type) { m_type = type; }

    bool isBound() const { return m_bound; }
    bool isNull() const { return m_value.isNull(); }
    const Value &value() const { return m_value; }

    // Takes the type and the value of the field.
    void assign(const Field &field);
    void setValue(FieldType type, const Value &value);
    void setNull();

    QString text() const { return m_value.toText(); }
    void setText(const QString &text) { setValue(FieldType::String, text); }
    qint64 toInteger() const { return m_value.toInteger(); }
    void setInteger(qint64 integer);
    Decimal toDecimal() const { return m_value.toDecimal(); }
    void setDecimal(const Decimal &decimal) { setValue(FieldType::Decimal, decimal); }
    double toDouble() const { return m_value.toDouble(); }
    void setDouble(double number) { setValue(FieldType::Float, number); }
    QDate toDate() const { return m_value.toDate(); }
    void setDate(const QDate &date) { setValue(FieldType::Date, date); }
    QTime toTime() const { return m_value.toTime(); }
    void setTime(const QTime &time) { setValue(FieldType::Time, time); }
    QDateTime toDateTime() const { return m_value.toDateTime(); }
    void setDateTime(const QDateTime &dateTime) { setValue(FieldType::DateTime, dateTime); }
    QByteArray toBlob() const { return m_value.toBytes(); }
    void setBlob(const QByteArray &bytes) { setValue(FieldType::Blob, bytes); }

private:
    QString m_name;
    FieldType m_type;
    bool m_bound = false;
    Value m_value;
};

// The ordered parameters of a statement; names are found without regard to case. References to
// parameters stay valid until the list is changed.
class Params
{
public:
    Param &add(const QString &name, FieldType type = FieldType::Unknown);
    void removeAt(qsizetype index);
    void clear() { m_params.clear(); }

    qsizetype size() const { return qsizetype(m_params.size()); }
    bool isEmpty() const { return m_params.empty(); }
    Param &operator[](qsizetype index) { return m_params.at(index); }
    const Param &operator[](qsizetype index) const { return m_params.at(index); }

    qsizetype indexOf(QStringView name) const; // -1 when there is none
    Param *find(QStringView name);
    const Param *find(QStringView name) const;
    // Raises DatabaseError when there is no parameter of that name.
    Param &byName(QStringView name);

    auto begin() { return m_params.begin(); }
    auto end() { return m_params.end(); }
    auto begin() const { return m_params.begin(); }
    auto end() const { return m_params.end(); }

private:
    std::vector<Param> m_params;
};

} // namespace db
