#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

#include <functional>

namespace db {

class Field;

// Told by a field before and after its value changes: a dataset checks its state first (and may
// refuse by raising) and then marks its record modified and tells its controls.
class FieldObserver
{
public:
    virtual void fieldChanging(Field &field) = 0;
    virtual void fieldChanged(Field &field) = 0;
    virtual bool fieldsCanBeModified() const = 0;

protected:
    ~FieldObserver() = default;
};

enum class FieldAlignment
{
    Left,
    Right,
    Center
};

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
    void clear() { setValue(Value()); }

    const Value &value() const { return m_value; }
    // Converts, then lets the observer check, then runs the validation handler on the new value
    // (a handler that raises restores the old one), then tells the observer and the change
    // handler.
    void setValue(const Value &value);
    // The value converted as the field holds it; raises DatabaseError when it does not convert.
    Value converted(const Value &value) const;
    // A value already in the field's type, as a dataset puts it in place when it moves to a row:
    // no checks, no handlers.
    void loadValue(const Value &value) { m_value = value; }

    // The value as text in the locale's forms (German "0,30", "02.01.2024"); empty when null.
    QString text() const { return m_value.toText(); }
    // An empty (or blank) text makes a number, date or time null.
    void setText(const QString &text);
    // The text shown in a grid: blobs and memos as "(BLOB)" and "(MEMO)"; a number in its
    // display format or, for money, the locale's currency form; else text().
    QString displayText() const { return displayText(m_value); }
    // The same for another value of the field, as a grid shows the field in other rows.
    QString displayText(const Value &value) const;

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

    // How the field is shown and edited.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(QString label) { m_displayLabel = std::move(label); }
    // A number pattern of digit places ('0' always shown, '#' only when needed), ',' for
    // grouping and '.' for the decimal point, with literal text around it ("##0.00 €"); dates and
    // times take Qt's date and time patterns. Empty: text().
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(QString format) { m_displayFormat = std::move(format); }
    bool isCurrency() const { return m_currency; }
    void setCurrency(bool currency) { m_currency = currency; }
    FieldAlignment alignment() const { return m_alignment; }
    void setAlignment(FieldAlignment alignment) { m_alignment = alignment; }
    const QString &editMask() const { return m_editMask; }
    void setEditMask(QString mask) { m_editMask = std::move(mask); }
    // Whether a typed character can be part of the field's text (numbers take digits, signs and
    // the decimal separator).
    bool isValidChar(QChar c) const;
    bool isBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool canModify() const;
    // The value a new row starts with; null for none.
    const Value &defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const Value &value) { m_defaultValue = converted(value); }

    // Writing changes back: whether the field's column is written at all, and whether it is one
    // of the key fields that find the row (taken from the server's primary key at first).
    bool inUpdate() const { return m_inUpdate; }
    void setInUpdate(bool inUpdate) { m_inUpdate = inUpdate; }
    void setKey(bool key) { m_key = key; }

    using Handler = std::function<void(Field &)>;
    const Handler &onValidate() const { return m_onValidate; }
    void setOnValidate(Handler handler) { m_onValidate = std::move(handler); }
    const Handler &onChange() const { return m_onChange; }
    void setOnChange(Handler handler) { m_onChange = std::move(handler); }

    // A copy of the definition: name, type, origin and the attributes above, without value,
    // handlers and observer.
    Field definition() const;

    FieldObserver *observer() const { return m_observer; }
    void setObserver(FieldObserver *observer) { m_observer = observer; }

private:
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_precision;
    QString m_originTable;
    QString m_originName;
    bool m_key = false;
    Value m_value;
    QString m_displayLabel;
    QString m_displayFormat;
    bool m_currency = false;
    FieldAlignment m_alignment;
    QString m_editMask;
    bool m_readOnly = false;
    bool m_required = false;
    Value m_defaultValue;
    bool m_inUpdate = true;
    Handler m_onValidate;
    Handler m_onChange;
    FieldObserver *m_observer = nullptr;
};

} // namespace db
