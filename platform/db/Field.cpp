/*
 * Implements a field's value handling and presentation. Every value passes through converted,
 * which converts it to the field's type and rescales a Decimal to the field's size. setValue
 * stores the value between the observer's fieldChanging and fieldChanged calls, and the validation
 * handler can roll it back. displayText and isValidChar serve grids and editors from the type, the
 * display format and the default locale.
 */
#include "platform/db/Field.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"

#include <QLocale>

#include <utility>

namespace db {

Field::Field(QString name, FieldType type, int size, int precision)
    : m_name(std::move(name)), m_type(type), m_size(size), m_precision(precision),
      m_alignment(isNumericType(type) ? FieldAlignment::Right : FieldAlignment::Left)
{}

void Field::setOrigin(QString table, QString name, bool key)
{
    m_originTable = std::move(table);
    m_originName = std::move(name);
    m_key = key;
}

Value Field::converted(const Value &value) const
{
    Value converted = value.convertedTo(m_type);
    if (m_type == FieldType::Decimal && !converted.isNull()) {
        // Rounds to the field's size, so with size 2 the value 1.005 becomes 1.01. This fails when
        // the size is outside 0..38 or the digits overflow. converted touches no state, so the
        // error leaves the field unchanged.
        const std::optional<Decimal> scaled = converted.toDecimal().rescaled(m_size);
        if (!scaled)
            throw DatabaseError(
                QStringLiteral("'%1' ist zu groß für das Feld '%2'").arg(value.toText(), m_name));
        converted = *scaled;
    }
    return converted;
}

void Field::setValue(const Value &value)
{
    // Converting first means a bad value raises before the observer hears of any change.
    Value converted = this->converted(value);
    if (m_observer)
        m_observer->fieldChanging(*this);
    // The handler reads the new value through the field itself, so it must already be stored. The
    // old value is kept only for the rollback.
    Value previous = std::exchange(m_value, std::move(converted));
    if (m_onValidate) {
        try {
            m_onValidate(*this);
        } catch (...) {
            // After a rollback the observer has seen fieldChanging but never sees fieldChanged.
            m_value = std::move(previous);
            throw;
        }
    }
    if (m_observer)
        m_observer->fieldChanged(*this);
    if (m_onChange)
        m_onChange(*this);
}

void Field::setText(const QString &text)
{
    const bool holdsText = isTextType(m_type) || m_type == FieldType::Blob;
    // Text and blob fields keep blank text as it is. Any other type turns blank text into null,
    // and non-blank text is converted by setValue.
    setValue(!holdsText && text.trimmed().isEmpty() ? Value() : Value(text));
}

QString Field::displayText(const Value &value) const
{
    if (m_type == FieldType::Blob)
        return value.isNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
    if (m_type == FieldType::Memo)
        return value.isNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
    if (value.isNull())
        return {};
    // A display format takes precedence over the currency form.
    if (!m_displayFormat.isEmpty())
        return formatted(value, m_type, m_displayFormat);
    if (m_currency && isNumericType(m_type))
        return QLocale().toCurrencyString(value.toDouble(), QString(), 2);
    return value.toText();
}

bool Field::isValidChar(QChar c) const
{
    // Only Latin-1 characters typed into numeric fields are filtered.
    if (c.unicode() > 255 || !isNumericType(m_type))
        return true;
    if (c.isDigit() || c == u'+' || c == u'-')
        return true;
    if (isIntegerType(m_type))
        return false;
    const QString separator = QLocale().decimalPoint();
    return separator.contains(c) || (m_type == FieldType::Float && (c == u'E' || c == u'e'));
}

Field Field::definition() const
{
    Field copy = *this;
    copy.m_value = Value();
    copy.m_onValidate = nullptr;
    copy.m_onChange = nullptr;
    // The copy keeps the default value, origin and key flag, but no longer reports to any dataset.
    copy.m_observer = nullptr;
    return copy;
}

bool Field::canModify() const
{
    return !m_readOnly && (!m_observer || m_observer->fieldsCanBeModified());
}

} // namespace db
