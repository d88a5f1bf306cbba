/*
 * Finds the database server's process id through the pid file the server names, then reads that
 * process's CPU time from /proc, so the server has to run on the same machine.
 */
#include "bench/support/ServerProcess.h"

#include "base/KolmSQLConnection.h"
#include "platform/core/Exception.h"

#include <QFile>

#include <unistd.h>

ServerProcess::ServerProcess(TKolmSQLConnection &connection)
{
    QFile pidFile(connection.select(QStringLiteral("SELECT @@pid_file")).rows.at(0).at(0).toText());
    if (pidFile.open(QIODevice::ReadOnly))
        m_pid = pidFile.readAll().trimmed().toLongLong();
    // An unreadable file leaves the id at 0, and text that does not parse also gives 0; both
    // raise.
    if (m_pid <= 0)
        throw core::Exception(QStringLiteral("the server's pid file cannot be read: ") +
                              pidFile.fileName());
}

double ServerProcess::cpuSeconds() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        throw core::Exception(QStringLiteral("the server process is gone"));
    // The command name may hold blanks; the fields after it are plain.
    const QByteArray line = stat.readAll();
    // Cutting after the last ')' skips the name; field 0 is then the state, so utime and stime sit
    // at indices 11 and 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble(); // utime, stime
    // Both times are counted in clock ticks, and sysconf gives the ticks per second.
    return ticks / double(sysconf(_SC_CLK_TCK));
}
