/*
 * Turns a statement text into client-library form: each ":Name" outside quotes and comments
 * becomes a "?", and the names are recorded in order. skipNonCode alone decides where quoted
 * texts, backquoted names and comments end. parseSql copies those spans unchanged and lastKeyword
 * steps over them, so both agree on what counts as code. An unclosed quote or block comment runs
 * to the end of the text.
 */
#include "platform/db/ParsedSql.h"

#include "platform/db/SqlName.h"

#include <algorithm>

namespace db {

namespace {

// The index just after a quoted text that starts at `start`; backslash escapes and doubled
// quotes stay inside it. Backquoted names know no backslash escapes.
qsizetype skipQuoted(const QString &sql, qsizetype start)
{
    // The opening character picks the closing one, so a double quote inside '...' is plain text.
    const QChar quote = sql[start];
    qsizetype i = start + 1;
    while (i < sql.size()) {
        // A backslash takes the next character with it, so \' inside '...' does not close the
        // text; stepping past the end just leaves the loop.
        if (sql[i] == u'\\' && quote != u'`') {
            i += 2;
        } else if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    // An unclosed quote swallows the rest of the statement.
    return sql.size();
}

qsizetype skipToLineEnd(const QString &sql, qsizetype start)
{
    const qsizetype end = sql.indexOf(u'\n', start);
    return end < 0 ? sql.size() : end;
}

qsizetype skipBlockComment(const QString &sql, qsizetype start)
{
    const qsizetype end = sql.indexOf(QStringLiteral("*/"), start + 2);
    return end < 0 ? sql.size() : end + 2;
}

} // namespace

qsizetype skipNonCode(const QString &sql, qsizetype i)
{
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == u'\'' || c == u'"' || c == u'`')
        return skipQuoted(sql, i);
    if (c == u'#')
        return skipToLineEnd(sql, i);
    // "--" starts a comment only before whitespace or at the very end, so "x--1" stays code.
    if (c == u'-' && next == u'-' && (i + 2 >= sql.size() || sql[i + 2].isSpace()))
        return skipToLineEnd(sql, i);
    if (c == u'/' && next == u'*')
        return skipBlockComment(sql, i);
    // Returning i unchanged tells callers that code starts here.
    return i;
}

namespace {

// The end of the word (a name, or a ":Name" parameter) that starts at i; i when none starts there.
qsizetype wordEnd(const QString &sql, qsizetype i)
{
    // For ":id" at 0 the colon is passed and the result is 3. A lone ":" gives i + 1, and a space
    // or operator gives i.
    qsizetype end = sql[i] == u':' ? i + 1 : i;
    while (end < sql.size() && isNameChar(sql[end]))
        ++end;
    return end;
}

} // namespace

qsizetype lastKeyword(const QString &sql, QStringView keyword)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype skipped = skipNonCode(sql, i);
        const qsizetype end = skipped != i ? skipped : wordEnd(sql, i);
        if (skipped == i &&
            QStringView(sql).mid(i, end - i).compare(keyword, Qt::CaseInsensitive) == 0)
            found = i;
        // The max keeps the scan moving when no word starts at i (end == i), e.g. at a space or
        // "=".
        i = std::max(end, i + 1);
    }
    return found;
}

ParsedSql parseSql(const QString &sql)
{
    ParsedSql parsed;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipNonCode(sql, i);
        if (skipped != i) {
            parsed.text += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // Only a colon followed by a name character starts a parameter; ": " and a trailing ":"
        // stay text.
        if (sql[i] == u':' && i + 1 < sql.size() && isNameChar(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            parsed.text += u'?';
            parsed.markers.append(name);
            // markers keeps every occurrence while names drops repeats, letter case aside: ":a =
            // :A" gives markers a, A and names a.
            if (!parsed.names.contains(name, Qt::CaseInsensitive))
                parsed.names.append(name);
            i = end;
            continue;
        }
        parsed.text += sql[i];
        ++i;
    }
    return parsed;
}

} // namespace db
