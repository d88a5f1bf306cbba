/*
 * Opens a session with a MariaDB or MySQL server from the connection's "Name=Value" parameter
 * lines, runs statements through it and reads their results, with all functions sharing the one
 * handle m_mysql. open() splits HostName into host and port, sets the library options, connects
 * and then runs the after-connect hook. Each statement goes through openedHandle(), so a closed
 * session opens first. Texts without ":Name" markers go through runText and readAllResults, which
 * drain every result and raise on the first error; texts with markers go to PreparedStatement.
 */
#include "platform/db/Connection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/ParsedSql.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/ResultReader.h"

#include <mysql.h>

#include <memory>

namespace db {

namespace {

constexpr unsigned defaultPort = 3306;

struct Endpoint
{
    QString host;
    unsigned port = defaultPort;
};

// "host", "host:port", "[v6-address]" or "[v6-address]:port"; a bare v6 address has no port.
Endpoint endpointOf(const QString &hostName)
{
    const QString text = hostName.trimmed();
    Endpoint endpoint{text};
    QString port;
    // Traced: "[::1]:3307" gives host "::1" and port 3307, "db:3310" gives host "db" and port
    // 3310, and a bare "::1" has two colons, so the whole text stays the host with the default
    // port.
    if (text.startsWith(u'[') && text.contains(u']')) {
        const qsizetype close = text.indexOf(u']');
        endpoint.host = text.mid(1, close - 1);
        if (text.mid(close + 1).startsWith(u':'))
            port = text.mid(close + 2);
    } else if (text.count(u':') == 1) {
        endpoint.host = text.section(u':', 0, 0);
        port = text.section(u':', 1);
    }
    // "db:" leaves an empty port, so it connects to host "db" on 3306 rather than raising.
    if (port.isEmpty())
        return endpoint;
    bool ok = false;
    endpoint.port = port.toUInt(&ok);
    // A port that is not a number, is 0 or is above 65535 raises, so a typo never reaches the
    // library.
    if (!ok || endpoint.port == 0 || endpoint.port > 65535)
        throw DatabaseError(QStringLiteral("Ungültiger Port in HostName '%1'").arg(hostName));
    return endpoint;
}

qsizetype lineOf(const QStringList &lines, QStringView name)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line without '=' is compared as a whole; names match without regard to case, and the
        // first matching line wins.
        const qsizetype equals = lines[i].indexOf(u'=');
        const QStringView lineName =
            QStringView(lines[i]).left(equals < 0 ? lines[i].size() : equals);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString isolationName(IsolationLevel level)
{
    switch (level) {
    case IsolationLevel::ReadUncommitted:
        return QStringLiteral("READ UNCOMMITTED");
    case IsolationLevel::ReadCommitted:
        return QStringLiteral("READ COMMITTED");
    case IsolationLevel::RepeatableRead:
        return QStringLiteral("REPEATABLE READ");
    case IsolationLevel::Serializable:
        return QStringLiteral("SERIALIZABLE");
    }
    return {};
}

struct ResultFree
{
    void operator()(MYSQL_RES *result) const { mysql_free_result(result); }
};
using ResultHandle = std::unique_ptr<MYSQL_RES, ResultFree>;

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

QString Connection::paramValue(QStringView name) const
{
    const qsizetype line = lineOf(m_params, name);
    return line < 0 ? QString() : m_params[line].mid(m_params[line].indexOf(u'=') + 1);
}

void Connection::setParamValue(const QString &name, const QString &value)
{
    const qsizetype line = lineOf(m_params, name);
    // An empty value removes only the first line of that name; later duplicates stay.
    if (value.isEmpty()) {
        if (line >= 0)
            m_params.removeAt(line);
    } else if (line >= 0) {
        m_params[line] = name + u'=' + value;
    } else {
        m_params.append(name + u'=' + value);
    }
}

void Connection::open()
{
    if (isOpen())
        return;
    const Endpoint endpoint = endpointOf(paramValue(u"HostName"));
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw DatabaseError(QStringLiteral("Die Datenbankbibliothek hat keinen Speicher"));
    // Every option must be set on the handle before mysql_real_connect, which reads them while
    // connecting.
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    const my_bool reconnect = 0;
    mysql_options(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &m_connectTimeout);
    // The library gives a read or write up once, after this time, without retrying.
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &answerTimeout);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &answerTimeout);
    mysql_options(mysql, MYSQL_OPT_RECONNECT, &reconnect);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");

    const QByteArray host = endpoint.host.toUtf8();
    const QByteArray user = paramValue(u"User_Name").toUtf8();
    const QByteArray password = paramValue(u"Password").toUtf8();
    const QByteArray database = paramValue(u"DataBase").toUtf8();
    // An empty DataBase passes null, which gives a session at server level. The multi-statement
    // and multi-result flags let one text carry several statements, which readAllResults depends
    // on.
    if (!mysql_real_connect(mysql, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), endpoint.port,
                            nullptr, CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS)) {
        const int code = int(mysql_errno(mysql));
        const QString message = QString::fromUtf8(mysql_error(mysql));
        // The handle is closed before raising, so a failed connect leaks nothing and m_mysql stays
        // null.
        mysql_close(mysql);
        raiseDatabaseError(code, message);
    }
    // m_mysql is set before the hook runs, so statements in the hook find the session open and use
    // it instead of connecting again.
    m_mysql = mysql;
    if (!m_afterConnect)
        return;
    try {
        m_afterConnect(*this);
    } catch (...) {
        // Closing here means a failing hook leaves the connection closed, and the next statement
        // connects afresh.
        close();
        throw;
    }
}

void Connection::close()
{
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = nullptr;
}

st_mysql *Connection::openedHandle()
{
    open();
    return m_mysql;
}

void Connection::raiseLastError() const
{
    raiseDatabaseError(int(mysql_errno(m_mysql)), QString::fromUtf8(mysql_error(m_mysql)));
}

quint64 Connection::exec(const QString &sql)
{
    return runText(sql, nullptr);
}

quint64 Connection::runText(const QString &sql, ResultSet *first)
{
    MYSQL *mysql = openedHandle();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        raiseLastError();
    try {
        return readAllResults(first);
    } catch (...) {
        discardPendingResults();
        throw;
    }
}

quint64 Connection::readAllResults(ResultSet *first)
{
    quint64 affected = 0;
    bool haveFirst = false;
    for (;;) {
        // One result is stored per pass and freed when the pass ends; only the first one is copied
        // into first, and later results are read and dropped.
        if (const ResultHandle result{mysql_store_result(m_mysql)}) {
            if (first && !haveFirst) {
                *first = readTextResult(result.get());
                haveFirst = true;
            }
        } else if (mysql_errno(m_mysql) != 0) {
            // A result whose reading failed; a connection lost on the way also forgets that
            // there was one, so only the error tells it from a statement without a result.
            raiseLastError();
        } else {
            // Statements without a result add their affected rows, so "UPDATE a; UPDATE b" returns
            // the sum of both.
            affected += mysql_affected_rows(m_mysql);
        }
        // A next result whose reading failed may also be answered as "no more results".
        const int next = mysql_next_result(m_mysql);
        if (next > 0 || mysql_errno(m_mysql) != 0)
            raiseLastError();
        // -1 means no more results; 0 means another result is waiting, so the loop reads it.
        if (next < 0)
            return affected;
    }
}

// A result left unread would refuse every later statement on this session.
void Connection::discardPendingResults()
{
    // Stops at the first failed advance as well, because an error is being raised already.
    while (mysql_more_results(m_mysql) && mysql_next_result(m_mysql) == 0)
        ResultHandle{mysql_store_result(m_mysql)};
}

quint64 Connection::exec(const QString &sql, const Params &params)
{
    const ParsedSql parsed = parseSql(sql);
    // Without markers the text path runs instead, which also accepts several statements.
    if (parsed.markers.isEmpty())
        return exec(sql);
    return PreparedStatement(openedHandle(), parsed).execute(params, nullptr);
}

ResultSet Connection::select(const QString &sql, const Params &params)
{
    return select(parseSql(sql), params);
}

ResultSet Connection::select(const ParsedSql &sql, const Params &params)
{
    ResultSet result;
    if (sql.markers.isEmpty())
        runText(sql.text, &result);
    else
        PreparedStatement(openedHandle(), sql).execute(params, &result);
    return result;
}

void Connection::startTransaction(IsolationLevel level)
{
    // Without GLOBAL or SESSION the level covers only the next transaction, so it has to come
    // right before START TRANSACTION.
    exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + isolationName(level));
    exec(QStringLiteral("START TRANSACTION"));
}

void Connection::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    exec(QStringLiteral("ROLLBACK"));
}

unsigned long Connection::sessionId() const
{
    return m_mysql ? mysql_thread_id(m_mysql) : 0;
}

bool Connection::isNodeNotReady()
{
    // Checked first because select would open a closed session.
    if (!isOpen())
        return false;
    try {
        // A server outside a cluster names no provider and says it is not ready all the same.
        const ResultSet status = select(QStringLiteral(
            "SET STATEMENT wsrep_sync_wait = 0 FOR SHOW GLOBAL STATUS WHERE Variable_name IN "
            "('wsrep_provider_name', 'wsrep_ready')"));
        QString provider;
        QString ready;
        // Each row holds a variable name and its value; every row not named wsrep_provider_name is
        // taken as wsrep_ready.
        for (const std::vector<Value> &row : status.rows)
            (row.at(0).toText() == QLatin1String("wsrep_provider_name") ? provider : ready) =
                row.at(1).toText();
        // A server with no provider name returns false here, even though its wsrep_ready may read
        // OFF.
        return !provider.isEmpty() && ready == QLatin1String("OFF");
    } catch (const DatabaseError &) {
        return false;
    }
}

} // namespace db
