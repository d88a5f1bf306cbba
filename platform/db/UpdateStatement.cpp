/*
 * Builds the parameterised INSERT, UPDATE or DELETE for one logged row change, and finds the first
 * table a SELECT reads. forChange sorts field indexes into key, written-back and changed lists,
 * then hands them to a Builder. The Builder renders column conditions and binds each value under a
 * name made from the field's index. Its parameters are moved into the statement only after the
 * text is complete. firstTableOf scans the SELECT with skipNonCode and hands the word after the
 * top-level FROM to tableNameAt.
 */
#include "platform/db/UpdateStatement.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/ParsedSql.h"
#include "platform/db/SqlName.h"

namespace db {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool belongsTo(const Field &field, const QString &table)
{
    // A field without an origin table, such as a computed or UNION column, counts as belonging to
    // every table.
    return field.originTable().isEmpty() || sameName(field.originTable(), table);
}

QString columnOf(const Field &field)
{
    // Both origin parts must be present; otherwise the field's result name is used as the column.
    const bool hasOrigin = !field.originTable().isEmpty() && !field.originName().isEmpty();
    return quotedName(hasOrigin ? field.originName() : field.name());
}

class Builder
{
public:
    Builder(const std::vector<const Field *> &fields, const RowChange &change)
        : m_fields(fields), m_change(change)
    {}

    // ":n3" for the new value of field 3, ":o3" for its value as read.
    QString newValue(size_t i) { return bind(QStringLiteral("n"), i, (*m_change.values)[i]); }
    QString oldValue(size_t i) { return bind(QStringLiteral("o"), i, (*m_change.original)[i]); }

    // "<=>" is MySQL's null-safe equality, so a column read as null still finds its row; "=" would
    // match nothing there. An empty list throws, because an unrestricted WHERE would hit every
    // row.
    QString whereClause(const std::vector<size_t> &columns)
    {
        if (columns.empty())
            throw DatabaseError(QStringLiteral("Der Datensatz kann nicht eindeutig gefunden "
                                               "werden: keines seiner Felder wird gespeichert"));
        QStringList conditions;
        for (size_t i : columns)
            conditions.append(columnOf(*m_fields[i]) + QStringLiteral(" <=> ") + oldValue(i));
        return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }

    Params takeParams() { return std::move(m_params); }

private:
    // Each placeholder name is bound only once; asking for it again returns the same placeholder
    // without binding it a second time. A null value is bound with setNull, and any other value is
    // typed by its field.
    QString bind(const QString &prefix, size_t i, const Value &value)
    {
        const QString name = prefix + QString::number(i);
        if (!m_params.find(name)) {
            Param &param = m_params.add(name, m_fields[i]->type());
            if (value.isNull())
                param.setNull();
            else
                param.setValue(m_fields[i]->type(), value);
        }
        return u':' + name;
    }

    // These are references, so the fields and the change must outlive the Builder; forChange keeps
    // both alive for the whole call.
    const std::vector<const Field *> &m_fields;
    const RowChange &m_change;
    Params m_params;
};

} // namespace

UpdateStatement UpdateStatement::forChange(const QString &table,
                                           const std::vector<const Field *> &fields,
                                           const RowChange &change)
{
    std::vector<size_t> updatable, keys, changed;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field &field = *fields[i];
        if (!belongsTo(field, table))
            continue;
        // Keys are collected before the inUpdate test, so a key field that is not written back
        // still helps to find the row.
        if (field.isKey())
            keys.push_back(i);
        if (!field.inUpdate())
            continue;
        updatable.push_back(i);
        // Changes are detected only for Modify; for Insert and Delete this list stays empty.
        if (change.kind == UpdateKind::Modify && !((*change.values)[i] == (*change.original)[i]))
            changed.push_back(i);
    }
    const QString quotedTable = quotedName(table);
    Builder builder(fields, change);
    UpdateStatement statement;
    switch (change.kind) {
    case UpdateKind::Insert: {
        QStringList columns, values;
        for (size_t i : updatable) {
            // Null values are left out so that column defaults apply. If every value is null, the
            // text becomes "INSERT INTO `t` () VALUES ()".
            if ((*change.values)[i].isNull())
                continue;
            columns.append(columnOf(*fields[i]));
            values.append(builder.newValue(i));
        }
        statement.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedTable, columns.join(QStringLiteral(", ")),
                                 values.join(QStringLiteral(", ")));
        break;
    }
    case UpdateKind::Modify: {
        // With nothing changed, sql stays empty and no parameters are bound.
        if (changed.empty())
            break;
        QStringList assignments;
        for (size_t i : changed)
            assignments.append(columnOf(*fields[i]) + QStringLiteral(" = ") + builder.newValue(i));
        // Example: keys {0} with changed {2,3} gives finders {0,2,3}. With no keys, written-back
        // fields {1,2,3} and changed {2}, it gives {1,2,3}.
        std::vector<size_t> finders = keys.empty() ? updatable : keys;
        for (size_t i : changed) {
            if (std::find(finders.begin(), finders.end(), i) == finders.end())
                finders.push_back(i);
        }
        statement.sql = QStringLiteral("UPDATE %1 SET %2")
                            .arg(quotedTable, assignments.join(QStringLiteral(", "))) +
                        builder.whereClause(finders);
        break;
    }
    case UpdateKind::Delete: {
        // Keys come first, then every written-back field not already listed. Keys {0} with
        // written-back fields {0,1,2} give {0,1,2}, so each field is compared only once.
        std::vector<size_t> finders = keys;
        for (size_t i : updatable) {
            if (std::find(finders.begin(), finders.end(), i) == finders.end())
                finders.push_back(i);
        }
        statement.sql =
            QStringLiteral("DELETE FROM %1").arg(quotedTable) + builder.whereClause(finders);
        break;
    }
    }
    // Taken last, so that every placeholder in sql has been bound.
    statement.params = builder.takeParams();
    return statement;
}

namespace {

// The table name at i: a plain or backquoted name, the part after a schema when there is one.
QString tableNameAt(const QString &sql, qsizetype i)
{
    QString name;
    // Each pass reads one name part, backquoted or plain. A following dot marks a schema, so the
    // loop reads the next part and replaces the name. Example: "shop.`vote` v" gives "vote". A
    // backquote that is never closed gives an empty name.
    while (i < sql.size()) {
        if (sql[i] == u'`') {
            const qsizetype end = sql.indexOf(u'`', i + 1);
            if (end < 0)
                return {};
            name = sql.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const qsizetype begin = i;
            while (i < sql.size() && isNameChar(sql[i]))
                ++i;
            name = sql.mid(begin, i - begin);
        }
        if (i >= sql.size() || sql[i] != u'.')
            return name;
        ++i;
    }
    return name;
}

} // namespace

QString firstTableOf(const QString &select)
{
    // depth counts parentheses, so a FROM inside a subquery or inside EXTRACT(YEAR FROM d) is
    // skipped.
    int depth = 0;
    qsizetype i = 0;
    while (i < select.size()) {
        // Any span that skipNonCode steps over is passed whole, so nothing in it counts as FROM or
        // as a parenthesis.
        const qsizetype skipped = skipNonCode(select, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = select[i];
        if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : -1;
            ++i;
            continue;
        }
        // FROM must start and end at word boundaries and is matched in any letter case. "FROMAGE"
        // or "xfrom" therefore never match.
        const bool wordStart = isNameChar(c) && (i == 0 || !isNameChar(select[i - 1]));
        if (depth == 0 && wordStart &&
            select.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
            (i + 4 >= select.size() || !isNameChar(select[i + 4]))) {
            qsizetype j = i + 4;
            while (j < select.size() && select[j].isSpace())
                ++j;
            return tableNameAt(select, j);
        }
        ++i;
    }
    return {};
}

} // namespace db
