#pragma once

#include "platform/db/Field.h"
#include "platform/db/Param.h"

#include <QStringList>

#include <functional>
#include <vector>

struct st_mysql;

namespace db {

struct ParsedSql;

enum class IsolationLevel
{
    ReadUncommitted,
    ReadCommitted,
    RepeatableRead,
    Serializable
};

// The rows of a result, each value in the type of its field.
struct ResultSet
{
    std::vector<Field> fields;
    std::vector<std::vector<Value>> rows;
};

// A session with a MariaDB or MySQL server over MariaDB Connector/C.
//
// Its parameters are "Name=Value" lines, names without regard to case: HostName (a host, or
// host:port), DataBase (absent: a session at server level), User_Name and Password; other lines
// are kept and ignored. The session always speaks TCP and utf8mb4, never reconnects by itself
// (a lost server raises EOleException) and gives up connecting after connectTimeout() seconds.
// A server that keeps the connection but does not answer (a hung host, a network that drops the
// packets) counts as lost once a read or write of the session has waited answerTimeout seconds.
// A text may hold several statements: every result is read, so an error in any of them raises.
// Running a statement on a closed connection opens it first.
class Connection
{
public:
    using AfterConnect = std::function<void(Connection &)>;

    // Well above the longest wait of a statement that the server answers in the end: a lock
    // waits seconds, a cluster node's causal read at most 30 s by the cluster's default.
    static constexpr unsigned answerTimeout = 40;

    Connection();
    virtual ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QStringList &params() const { return m_params; }
    void setParams(const QStringList &lines) { m_params = lines; }
    // The value of the first line of that name; empty when there is none.
    QString paramValue(QStringView name) const;
    // Replaces the value of the first line of that name or appends a line; an empty value
    // removes the line.
    void setParamValue(const QString &name, const QString &value);

    unsigned connectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(unsigned seconds) { m_connectTimeout = seconds; }

    // Runs after every successful connect. When it raises, the session is closed again and the
    // error goes on to the caller of open().
    const AfterConnect &afterConnect() const { return m_afterConnect; }
    void setAfterConnect(AfterConnect hook) { m_afterConnect = std::move(hook); }

    bool isOpen() const { return m_mysql != nullptr; }
    void open();
    void close();

    // Runs a text of one or more statements; the rows affected by all of them.
    quint64 exec(const QString &sql);
    // Runs one statement with ":Name" parameters bound from params; the rows affected.
    quint64 exec(const QString &sql, const Params &params);
    // Runs one statement and returns the rows of its (first) result.
    ResultSet select(const QString &sql, const Params &params = {});
    // The same for a statement parsed before.
    ResultSet select(const ParsedSql &sql, const Params &params);

    void startTransaction(IsolationLevel level);
    void commit();
    void rollback();

    // The server's number for this session (what KILL takes); 0 when closed.
    unsigned long sessionId() const;

    // Whether the server is a node of a cluster that is not part of a primary component at the
    // moment: it then refuses statements, and a read that waits for it to catch up with the
    // other nodes runs out as a lock wait. Asked without that wait; false when the session is
    // closed or the server cannot say.
    bool isNodeNotReady();

private:
    st_mysql *openedHandle(); // opens the session first when it is closed
    [[noreturn]] void raiseLastError() const;
    // Sends a text of statements; the rows of the first result go to first when it is given.
    quint64 runText(const QString &sql, ResultSet *first);
    quint64 readAllResults(ResultSet *first);
    void discardPendingResults();

    QStringList m_params;
    unsigned m_connectTimeout = 10;
    AfterConnect m_afterConnect;
    st_mysql *m_mysql = nullptr;
};

} // namespace db
