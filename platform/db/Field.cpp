#include "platform/db/Field.h"

#include "platform/db/DatabaseError.h"

namespace db {

Field::Field(QString name, FieldType type, int size, int precision)
    : m_name(std::move(name)), m_type(type), m_size(size), m_precision(precision)
{}

void Field::setOrigin(QString table, QString name, bool key)
{
    m_originTable = std::move(table);
    m_originName = std::move(name);
    m_key = key;
}

void Field::setValue(const Value &value)
{
    Value converted = value.convertedTo(m_type);
    if (m_type == FieldType::Decimal && !converted.isNull()) {
        const std::optional<Decimal> scaled = converted.toDecimal().rescaled(m_size);
        if (!scaled)
            throw DatabaseError(
                QStringLiteral("'%1' ist zu groß für das Feld '%2'").arg(value.toText(), m_name));
        converted = *scaled;
    }
    m_value = std::move(converted);
}

QString Field::displayText() const
{
    if (m_type == FieldType::Blob)
        return isNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
    if (m_type == FieldType::Memo)
        return isNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
    return text();
}

} // namespace db
