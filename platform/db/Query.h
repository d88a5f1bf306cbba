#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ParsedSql.h"

namespace db {

// A statement held as lines (joined with CR LF) with ":Name" parameters, run on a connection:
// open() reads its rows into typed fields, exec() reports the rows affected.
//
// Replacing the text takes the parameters anew from it: a parameter whose name the old list
// held keeps its type and value, every other one starts unset, and those the new text lacks are
// dropped. So a statement may leave a parameter unset that the text before it set. Running with
// an unset parameter raises DatabaseError naming it.
class Query
{
public:
    explicit Query(Connection *connection = nullptr);

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection) { m_connection = connection; }

    const QStringList &sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QStringLiteral("\r\n")); }
    void setSql(const QStringList &lines);
    void setSql(const QString &text); // split at line breaks
    void clearSql() { setSql(QStringList()); }
    void addSql(const QString &line);

    Params &params() { return m_params; }
    const Params &params() const { return m_params; }

    bool isActive() const { return m_active; }
    void open();
    void close();
    // Runs the text without reading rows; the rows affected.
    quint64 exec();

    // The fields of the open result, holding the values of the current row.
    qsizetype fieldCount() const { return qsizetype(m_fields.size()); }
    Field &field(qsizetype index) { return m_fields.at(index); }
    const Field &field(qsizetype index) const { return m_fields.at(index); }
    Field *findField(QStringView name);
    // Raises DatabaseError when the result has no field of that name.
    Field &fieldByName(QStringView name);

    qsizetype recordCount() const { return qsizetype(m_rows.size()); }
    // The rows of the open result, each with a value for every field in the fields' types.
    const std::vector<std::vector<Value>> &rows() const { return m_rows; }
    // Hands the rows over and closes the query.
    std::vector<std::vector<Value>> takeRows();
    // Before the first row / after the last: both when the result is empty or the query closed.
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void next();
    void prior();
    void last();

protected:
    // Raises DatabaseError when no connection is set.
    Connection &requireConnection() const;

private:
    void textChanged(const QStringList &lines);
    void loadRow();

    Connection *m_connection;
    QStringList m_sql;
    ParsedSql m_parsed;
    Params m_params;
    bool m_active = false;
    std::vector<Field> m_fields;
    std::vector<std::vector<Value>> m_rows;
    qsizetype m_row = 0;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace db
