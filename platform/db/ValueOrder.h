#pragma once

#include "platform/db/Value.h"

namespace db {

// Orders two values of one field: null first, texts in the locale's collation (letter case
// counts unless told otherwise), everything else by its natural order. Negative, 0 or positive.
int compareValues(const Value &a, const Value &b,
                  Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

} // namespace db
