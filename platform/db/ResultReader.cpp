/*
 * Turns the columns of a MySQL/MariaDB client result into typed Fields and column bytes in text
 * form into Values. fieldForColumn picks a FieldType from the column's type, unsigned flag and
 * character set, and records its origin table, column and primary-key flag. valueFromText parses
 * bytes by that FieldType. readTextResult applies both to a stored text result and reuses the
 * Value of the row before when a column's bytes repeat.
 */
#include "platform/db/ResultReader.h"

#include "platform/db/DatabaseError.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace db {

namespace {

constexpr unsigned binaryCharset = 63;

int charactersOf(const MYSQL_FIELD &column)
{
    const MARIADB_CHARSET_INFO *charset = mariadb_get_charset_by_nr(column.charsetnr);
    // Column length counts bytes, so it is divided by the widest character of the charset. A
    // length of 40 with char_maxlen 4 gives 10 characters; an unknown charset counts 1 byte a
    // character.
    const unsigned bytesPerChar = charset && charset->char_maxlen > 0 ? charset->char_maxlen : 1;
    return int(column.length / bytesPerChar);
}

Field decimalField(const MYSQL_FIELD &column)
{
    const int scale = int(column.decimals);
    const bool isSigned = !(column.flags & UNSIGNED_FLAG);
    // The length also counts the decimal point and the sign. A signed DECIMAL(10,2) reports 12, so
    // the precision is 12 - 1 - 1 = 10.
    const int precision = int(column.length) - (scale > 0 ? 1 : 0) - (isSigned ? 1 : 0);
    return Field(QString::fromUtf8(column.name), FieldType::Decimal, scale, precision);
}

Field typedField(const MYSQL_FIELD &column)
{
    const QString name = QString::fromUtf8(column.name);
    const bool isUnsigned = column.flags & UNSIGNED_FLAG;
    const bool isBinary = column.charsetnr == binaryCharset;
    switch (column.type) {
    case MYSQL_TYPE_TINY:
        // Unsigned integers move up one size so the whole range fits: TINYINT UNSIGNED, up to 255,
        // becomes Int16.
        return Field(name, isUnsigned ? FieldType::Int16 : FieldType::Int8);
    case MYSQL_TYPE_SHORT:
        return Field(name, isUnsigned ? FieldType::Int32 : FieldType::Int16);
    case MYSQL_TYPE_YEAR:
        return Field(name, FieldType::Int16);
    case MYSQL_TYPE_INT24:
        return Field(name, FieldType::Int32);
    case MYSQL_TYPE_LONG:
        return Field(name, isUnsigned ? FieldType::Int64 : FieldType::Int32);
    case MYSQL_TYPE_LONGLONG:
        // An unsigned BIGINT can exceed qint64, so it becomes a Decimal of scale 0 and 20 digits.
        return isUnsigned ? Field(name, FieldType::Decimal, 0, 20) : Field(name, FieldType::Int64);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return Field(name, FieldType::Float);
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return decimalField(column);
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return Field(name, FieldType::Date);
    case MYSQL_TYPE_TIME:
        return Field(name, FieldType::Time);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return Field(name, FieldType::DateTime);
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        // Text columns share the blob types; only the binary charset makes them bytes.
        return Field(name, isBinary ? FieldType::Blob : FieldType::Memo);
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        return Field(name, FieldType::Blob);
    default:
        // The remaining types become Strings sized in characters, or bytes under the binary
        // charset.
        return isBinary ? Field(name, FieldType::Blob)
                        : Field(name, FieldType::String, charactersOf(column));
    }
}

QDate dateFromSql(QLatin1StringView text)
{
    // The first 10 characters hold "yyyy-MM-dd", also at the start of a datetime text.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// "HH:mm:ss" with up to six digits of fractions, of which milliseconds are kept.
QTime timeFromSql(QLatin1StringView text)
{
    const QTime time = QTime::fromString(QString(text.left(8)), QStringLiteral("HH:mm:ss"));
    // Without a fraction the time is returned as is. "12:30:05.5" takes "5", pads it to "500" and
    // adds 500 ms; digits after the third are dropped.
    if (text.size() < 10 || text[8] != u'.')
        return time;
    const int millis = QString(text.mid(9, 3)).leftJustified(3, u'0').toInt();
    return time.addMSecs(millis);
}

// The server writes integers as plain digits with an optional minus; anything else reads as 0.
qint64 integerFromText(const char *data, unsigned long length)
{
    qint64 integer = 0;
    const auto [end, error] = std::from_chars(data, data + length, integer);
    // A partial parse also reads as 0: "12x" gives 0, not 12.
    return error == std::errc() && end == data + length ? integer : 0;
}

std::optional<Decimal> decimalFromText(QLatin1StringView text)
{
    // Each Latin-1 byte is widened to a char16_t; up to 64 characters need no heap allocation.
    QVarLengthArray<char16_t, 64> wide(text.size());
    std::transform(text.begin(), text.end(), wide.begin(),
                   [](char c) { return char16_t(uchar(c)); });
    return Decimal::fromString(QStringView(wide.data(), wide.size()));
}

} // namespace

Field fieldForColumn(const MYSQL_FIELD &column)
{
    Field field = typedField(column);
    field.setOrigin(QString::fromUtf8(column.org_table), QString::fromUtf8(column.org_name),
                    column.flags & PRI_KEY_FLAG);
    return field;
}

Value valueFromText(FieldType type, const char *data, unsigned long length)
{
    // A null pointer is SQL NULL in the text protocol.
    if (!data)
        return {};
    const QLatin1StringView text(data, qsizetype(length));
    switch (type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return integerFromText(data, length);
    case FieldType::Float:
        // Text that is not a number reads as 0.
        return QByteArray(data, qsizetype(length)).toDouble();
    case FieldType::Decimal:
        if (const auto decimal = decimalFromText(text))
            return *decimal;
        // Decimal::fromString gave nothing, and the message blames more digits than
        // Decimal::maxDigits.
        throw DatabaseError(QStringLiteral("Der Wert %1 hat mehr als %2 Stellen")
                                .arg(text)
                                .arg(Decimal::maxDigits));
    case FieldType::Date: {
        const QDate date = dateFromSql(text);
        return date.isValid() ? Value(date) : Value();
    }
    case FieldType::Time: {
        const QTime time = timeFromSql(text);
        return time.isValid() ? Value(time) : Value();
    }
    case FieldType::DateTime: {
        const QDate date = dateFromSql(text);
        // A datetime text is "yyyy-MM-dd HH:mm:ss...", so the time starts at index 11.
        const QTime time = timeFromSql(text.mid(11));
        return date.isValid() && time.isValid() ? Value(QDateTime(date, time)) : Value();
    }
    case FieldType::Blob:
        return QByteArray(data, qsizetype(length));
    default:
        // String and Memo values are decoded as UTF-8.
        return QString::fromUtf8(data, qsizetype(length));
    }
}

ResultSet readTextResult(MYSQL_RES *result)
{
    ResultSet set;
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD *columns = mysql_fetch_fields(result);
    for (unsigned i = 0; i < count; ++i)
        set.fields.push_back(fieldForColumn(columns[i]));
    // num_rows is known because the result is stored, so the rows vector grows once.
    set.rows.reserve(mysql_num_rows(result));
    // A column often holds the text of the row before (the provider of a list sorted by it, the
    // day of the list): that value is shared instead of read again. The stored result keeps the
    // row before in place.
    MYSQL_ROW before = nullptr;
    std::vector<unsigned long> lengthsBefore(count);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long *lengths = mysql_fetch_lengths(result);
        std::vector<Value> values;
        values.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            // A value is shared only when both values are non-NULL and have equal lengths and
            // bytes; a NULL is always parsed again.
            if (before && row[i] && before[i] && lengths[i] == lengthsBefore[i] &&
                std::memcmp(row[i], before[i], lengths[i]) == 0)
                values.push_back(set.rows.back()[i]);
            else
                values.push_back(valueFromText(set.fields[i].type(), row[i], lengths[i]));
        }
        set.rows.push_back(std::move(values));
        // before points into the stored result, which keeps that row's data after the next fetch.
        before = row;
        // The lengths are copied because the next mysql_fetch_lengths fills the same array for the
        // next row.
        std::copy(lengths, lengths + count, lengthsBefore.begin());
    }
    return set;
}

} // namespace db
