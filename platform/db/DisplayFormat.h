#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

#include <QString>

namespace db {

// A number in a pattern of digit places: '0' is a digit always shown, '#' one shown only when
// needed, ',' anywhere before the point asks for the locale's group separator, '.' stands for the
// locale's decimal separator; text before and after the digit places (quotes removed) is kept.
// Rounds half away from zero: "##0.00 €" shows 1234.5 as "1234,50 €" and "#,##0" as "1.235".
QString formatNumber(const Decimal &number, const QString &pattern);

// A value of a field of that type in the field's display format: numbers as formatNumber, dates
// and times in Qt's patterns with the locale's names.
QString formatted(const Value &value, FieldType type, const QString &format);

} // namespace db
