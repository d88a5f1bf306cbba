/*
 * Keeps a statement's lines, its parsed form and its parameter list in step, runs the statement on
 * the connection and walks the rows read. Every change of text goes through textChanged: it closes
 * the query, parses again only when the lines differ, and rebuilds the parameters. open reads all
 * rows at once, and loadRow copies the current row into the fields, so moving between rows never
 * calls the server.
 */
#include "platform/db/Query.h"

#include "platform/db/DatabaseError.h"

#include <QRegularExpression>

namespace db {

Query::Query(Connection *connection) : m_connection(connection) {}

void Query::setSql(const QStringList &lines)
{
    textChanged(lines);
}

void Query::setSql(const QString &text)
{
    // CR LF, LF and CR each split. An empty text gives no lines rather than one empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    textChanged(text.isEmpty() ? QStringList() : text.split(lineBreak));
}

void Query::addSql(const QString &line)
{
    textChanged(m_sql + QStringList{line});
}

void Query::textChanged(const QStringList &lines)
{
    // The query is closed even when the text is unchanged, so an open result is always from the
    // current text.
    close();
    // Statements are often set again as they were, e.g. before every refresh.
    if (lines != m_sql) {
        m_sql = lines;
        m_parsed = parseSql(sqlText());
    }
    // The new list follows the parsed names in order. With old a (set) and b (typed), a new text
    // naming b and c gives b with its type and c unset.
    Params carried;
    for (const QString &name : std::as_const(m_parsed.names)) {
        if (const Param *old = m_params.find(name)) {
            carried.add(name, old->type());
            if (old->isBound())
                carried[carried.size() - 1].setValue(old->type(), old->value());
        } else {
            carried.add(name);
        }
    }
    m_params = std::move(carried);
}

Connection &Query::requireConnection() const
{
    if (!m_connection)
        throw DatabaseError(QStringLiteral("Der Abfrage ist keine Datenbankverbindung zugewiesen"));
    return *m_connection;
}

void Query::open()
{
    // Opening an open query keeps its rows; close() first to read them again.
    if (m_active)
        return;
    ResultSet result = requireConnection().select(m_parsed, m_params);
    if (result.fields.empty())
        throw DatabaseError(QStringLiteral("Die Anweisung liefert keine Datenmenge"));
    m_fields = std::move(result.fields);
    m_rows = std::move(result.rows);
    m_active = true;
    // Positions at the first row and fills the fields from it.
    first();
}

void Query::close()
{
    m_active = false;
    m_fields.clear();
    m_rows.clear();
    m_row = 0;
    m_bof = m_eof = true;
}

std::vector<std::vector<Value>> Query::takeRows()
{
    std::vector<std::vector<Value>> rows = std::move(m_rows);
    close();
    return rows;
}

quint64 Query::exec()
{
    close();
    // The statement goes as its joined text, not the parsed form that open uses.
    return requireConnection().exec(sqlText(), m_params);
}

Field *Query::findField(QStringView name)
{
    // Names equal aside from letter case have the same length; most are asked as spelled.
    for (Field &field : m_fields) {
        // Names that differ only in letter case have the same length, so a length check rules most
        // out. "ID" and "id" both pass it, then pass the case-insensitive compare.
        if (field.name().size() == name.size() &&
            (field.name() == name || field.name().compare(name, Qt::CaseInsensitive) == 0))
            return &field;
    }
    return nullptr;
}

Field &Query::fieldByName(QStringView name)
{
    if (Field *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
}

void Query::first()
{
    m_row = 0;
    m_bof = true;
    // An empty result is both before the first row and after the last.
    m_eof = m_rows.empty();
    loadRow();
}

void Query::next()
{
    if (m_eof)
        return;
    // At the last row, next only sets eof; the fields keep the last row's values.
    if (m_row + 1 < recordCount()) {
        ++m_row;
        m_bof = false;
        loadRow();
    } else {
        m_eof = true;
    }
}

void Query::prior()
{
    if (m_bof)
        return;
    if (m_row > 0) {
        --m_row;
        m_eof = false;
        loadRow();
    } else {
        m_bof = true;
    }
}

void Query::last()
{
    // On an empty result m_row stays 0 and loadRow clears the fields.
    m_row = std::max<qsizetype>(recordCount() - 1, 0);
    m_eof = true;
    m_bof = m_rows.empty();
    loadRow();
}

void Query::loadRow()
{
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        // Without rows each field is cleared, so no row is indexed.
        if (m_rows.empty())
            m_fields[i].clear();
        else
            m_fields[i].setValue(m_rows[m_row][i]);
    }
}

} // namespace db
