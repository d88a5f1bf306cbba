/*
 * Sends a fixed list of statements on one libmariadb connection, opened in the constructor and
 * closed in the destructor. It counts the rows of every result and throws core::Exception with the
 * server's message on any error.
 */
#include "bench/support/StraightTick.h"

#include "platform/core/Exception.h"

#include <mysql.h>

namespace {

[[noreturn]] void raise(MYSQL *mysql)
{
    throw core::Exception(QString::fromUtf8(mysql_error(mysql)));
}

} // namespace

StraightTick::StraightTick(const BenchServer &server, const QString &database,
                           QList<QByteArray> statements)
    : m_mysql(mysql_init(nullptr)), m_statements(std::move(statements))
{
    // Forcing TCP keeps a local host name from using a socket file instead of the given port.
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    mysql_options(m_mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m_mysql, server.host.toUtf8().constData(),
                            server.user.toUtf8().constData(), server.password.toUtf8().constData(),
                            database.toUtf8().constData(), server.port, nullptr, 0)) {
        // The message is copied before mysql_close, which frees the handle the error text belongs
        // to.
        const QString message = QString::fromUtf8(mysql_error(m_mysql));
        mysql_close(m_mysql);
        throw core::Exception(message);
    }
}

StraightTick::~StraightTick()
{
    mysql_close(m_mysql);
}

qint64 StraightTick::run()
{
    qint64 rows = 0;
    for (const QByteArray &statement : std::as_const(m_statements)) {
        if (mysql_real_query(m_mysql, statement.constData(), statement.size()) != 0)
            raise(m_mysql);
        // The whole result is read to the client before its rows are counted, so a run includes
        // the transfer of every row.
        MYSQL_RES *result = mysql_store_result(m_mysql);
        if (!result)
            raise(m_mysql);
        while (mysql_fetch_row(result))
            ++rows;
        mysql_free_result(result);
    }
    return rows;
}
