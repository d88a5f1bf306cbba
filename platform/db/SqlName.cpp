/*
 * Validates names before they are put into statement text. checkedName either returns the name
 * unchanged or throws, and quotedName wraps only names that have passed that check.
 */
#include "platform/db/SqlName.h"

#include "platform/db/DatabaseError.h"

#include <algorithm>

namespace db {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

QString checkedName(const QString &name)
{
    constexpr qsizetype maxLength = 64;
    // Example: "kunden_2" passes, while "kunden-2" fails at "-". An empty name fails, and so does
    // a name of 65 characters.
    const bool valid = !name.isEmpty() && name.size() <= maxLength &&
                       std::all_of(name.begin(), name.end(), isNameChar);
    if (!valid)
        throw DatabaseError(QStringLiteral("'%1' ist kein zulässiger Name: erlaubt sind "
                                           "Buchstaben, Ziffern, _ und $, höchstens 64 Zeichen")
                                .arg(name));
    return name;
}

QString quotedName(const QString &name)
{
    return u'`' + checkedName(name) + u'`';
}

} // namespace db
