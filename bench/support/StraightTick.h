#pragma once

#include "bench/support/BenchServer.h"

#include <QByteArray>
#include <QList>

struct st_mysql;

// The refresh tick's statements sent straight through libmariadb on a connection of its own,
// with nothing done to the rows but reading them: what a tick cannot go below.
class StraightTick
{
public:
    StraightTick(const BenchServer &server, const QString &database, QList<QByteArray> statements);
    ~StraightTick();
    StraightTick(const StraightTick &) = delete;
    StraightTick &operator=(const StraightTick &) = delete;

    // Runs every statement and reads all its rows; the number of rows read. Raises
    // core::Exception with the server's message on an error.
    qint64 run();

private:
    st_mysql *m_mysql;
    QList<QByteArray> m_statements;
};
