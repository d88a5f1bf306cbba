#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement text whose ":Name" parameters are replaced by the client library's "?" markers.
// Colons inside quotes, backquotes and comments are text, not parameters.
struct ParsedSql
{
    QString text;        // the statement with a "?" for each parameter
    QStringList markers; // the parameter name of each "?", in order; a name may repeat
    QStringList names;   // each parameter name once, in order of first appearance
};

ParsedSql parseSql(const QString &sql);

// The end of a quoted text, backquoted name or comment starting at i, or i when none starts there.
qsizetype skipNonCode(const QString &sql, qsizetype i);

// Where the keyword last stands as a whole word of the statement's code (letter case aside), not
// inside quotes, backquoted names, comments, longer names or ":Name" parameters; -1 when nowhere.
qsizetype lastKeyword(const QString &sql, QStringView keyword);

} // namespace db
