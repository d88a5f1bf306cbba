#pragma once

#include <QString>

namespace db {

// A character a plain database, table, column or parameter name may hold.
bool isNameChar(QChar c);

// A database, table or column name that must go into a statement's text. Only letters, digits,
// "_" and "$" (at most 64) pass, so no name can change the statement; anything else raises
// DatabaseError with a German message.
QString checkedName(const QString &name);

// The checked name in backquotes, as a statement takes it.
QString quotedName(const QString &name);

} // namespace db
