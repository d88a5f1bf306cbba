#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ParsedSql.h"

#include <mysql.h>

namespace db {

// One statement run on the server with its parameters bound, never spliced into the text.
class PreparedStatement
{
public:
    PreparedStatement(MYSQL *mysql, const ParsedSql &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // Runs it with the values of params and reads its rows into result when it has any;
    // returns the rows affected.
    quint64 execute(const Params &params, ResultSet *result);

    struct Buffer;

private:
    [[noreturn]] void raiseLastError() const;
    void bindParams(const Params &params, std::vector<Buffer> &buffers,
                    std::vector<MYSQL_BIND> &binds);
    ResultSet fetchRows();

    MYSQL_STMT *m_stmt;
    QStringList m_markers;
};

} // namespace db
