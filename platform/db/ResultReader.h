#pragma once

#include "platform/db/Connection.h"

#include <mysql.h>

namespace db {

// Turns the client library's result columns into fields and its text-protocol rows into values.

// A field of the type that holds the column's values exactly (DECIMAL as Decimal, unsigned
// BIGINT as a Decimal of 20 digits), sized in characters or digits after the point.
Field fieldForColumn(const MYSQL_FIELD &column);

// A value of the text protocol in the field's type. Zero dates and times outside one day read as
// null, as no date or time of day can hold them.
Value valueFromText(FieldType type, const char *data, unsigned long length);

ResultSet readTextResult(MYSQL_RES *result);

} // namespace db
