/*
 * Param stores a statement parameter's value converted to its type and marks it bound on every
 * set. Params keeps these in a vector in order. Lookup by name is linear, ignores case and returns
 * the first match.
 */
#include "platform/db/Param.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"

#include <algorithm>
#include <limits>

namespace db {

Param::Param(QString name, FieldType type) : m_name(std::move(name)), m_type(type) {}

void Param::assign(const Field &field)
{
    // Taking the field's type means a Decimal field binds a Decimal parameter, not a double.
    setValue(field.type(), field.value());
}

void Param::setValue(FieldType type, const Value &value)
{
    m_value = value.convertedTo(type);
    m_type = type;
    m_bound = true;
}

void Param::setNull()
{
    // The type stays as it was; only the value becomes null.
    m_value = {};
    m_bound = true;
}

void Param::setInteger(qint64 integer)
{
    // For example, 3000000000 exceeds 2147483647 and binds as Int64, while -5 binds as Int32.
    const bool fits32 = integer >= std::numeric_limits<qint32>::min() &&
                        integer <= std::numeric_limits<qint32>::max();
    setValue(fits32 ? FieldType::Int32 : FieldType::Int64, integer);
}

Param &Params::add(const QString &name, FieldType type)
{
    // Duplicate names are not checked, and indexOf finds the earlier one.
    return m_params.emplace_back(name, type);
}

void Params::removeAt(qsizetype index)
{
    // Removing shifts the indices of later parameters down by one.
    m_params.erase(m_params.begin() + index);
}

qsizetype Params::indexOf(QStringView name) const
{
    const auto found = std::find_if(m_params.begin(), m_params.end(), [&](const Param &param) {
        // Under this comparison ":Name" written as "NAME" or "name" finds the same parameter.
        return param.name().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == m_params.end() ? -1 : found - m_params.begin();
}

Param *Params::find(QStringView name)
{
    const qsizetype index = indexOf(name);
    return index < 0 ? nullptr : &m_params[index];
}

const Param *Params::find(QStringView name) const
{
    const qsizetype index = indexOf(name);
    return index < 0 ? nullptr : &m_params[index];
}

Param &Params::byName(QStringView name)
{
    if (Param *param = find(name))
        return *param;
    throw DatabaseError(QStringLiteral("Parameter '%1' nicht gefunden").arg(name));
}

} // namespace db
