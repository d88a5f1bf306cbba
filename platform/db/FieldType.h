#pragma once

namespace db {

// The data type of a field or parameter. Integer types are named by their width; Decimal is an
// exact decimal (DECIMAL columns, money) with its own digits after the point, never a binary
// double.
enum class FieldType
{
    Unknown,
    String,   // text of at most the field's size in characters
    Memo,     // long text (TEXT columns)
    Int8,     // TINYINT, also the yes/no columns
    Int16,    // SMALLINT
    Int32,    // INT, MEDIUMINT
    Int64,    // BIGINT, counts
    Float,    // FLOAT, DOUBLE
    Decimal,  // DECIMAL: exact, size = digits after the point
    Date,     // DATE
    Time,     // TIME
    DateTime, // DATETIME, TIMESTAMP
    Blob,     // binary data (BLOB columns, pictures)
};

inline bool isIntegerType(FieldType type)
{
    return type == FieldType::Int8 || type == FieldType::Int16 || type == FieldType::Int32 ||
           type == FieldType::Int64;
}

inline bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Float || type == FieldType::Decimal;
}

inline bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

} // namespace db
