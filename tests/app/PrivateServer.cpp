/*
 * Runs a MariaDB server of the test's own through the scripts/mariadb script in a temporary
 * folder. The constructor saves the current ZMB_DB_* values and starts the server. exportServer
 * then copies the connection data that the script leaves in the folder's credentials file into the
 * environment. restart either stops the server through the script or kills its process from the
 * pid file, then starts it and exports again, since the port may change. The destructor stops the
 * server and puts back the saved values, if there were any. Failures leave a message with the
 * script's log in m_error.
 */
#include "tests/app/PrivateServer.h"

#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdlib>

namespace {

// The destructor restores these in this order: host, port, user, password.
const char *const variables[] = {"ZMB_DB_HOST", "ZMB_DB_PORT", "ZMB_DB_USER", "ZMB_DB_PASSWORD"};

// Each quote inside becomes close-quote, escaped quote, reopen, so it's becomes 'it'\''s'.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

TPrivateServer::TPrivateServer()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_saved = TestServer::fromEnvironment();
    if (run(QStringLiteral("start")))
        exportServer();
}

TPrivateServer::~TPrivateServer()
{
    run(QStringLiteral("stop"));
    if (!m_saved)
        return;
    qputenv(variables[0], m_saved->host.toUtf8());
    qputenv(variables[1], QByteArray::number(m_saved->port));
    qputenv(variables[2], m_saved->user.toUtf8());
    qputenv(variables[3], m_saved->password.toUtf8());
}

bool TPrivateServer::restart(TStop stop)
{
    if (stop == TStop::Crash)
        crash();
    else if (!run(QStringLiteral("stop")))
        return false;
    if (!run(QStringLiteral("start")))
        return false;
    exportServer();
    return true;
}

TestServer TPrivateServer::server() const
{
    return TestServer::fromEnvironment();
}

bool TPrivateServer::run(const QString &command)
{
    const QString line = shellQuoted(QStringLiteral(ZMB_MARIADB_SCRIPT)) + u' ' + command + u' ' +
                         shellQuoted(m_dir.path()) + QStringLiteral(" >") +
                         shellQuoted(m_dir.filePath(QStringLiteral("script.log"))) +
                         QStringLiteral(" 2>&1");
    // std::system returns 0 only when the shell ran the script and it exited with 0.
    if (std::system(line.toLocal8Bit().constData()) == 0)
        return true;
    QFile log(m_dir.filePath(QStringLiteral("script.log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("scripts/mariadb %1 failed: %2")
                  .arg(command, QString::fromLocal8Bit(log.readAll()));
    return false;
}

void TPrivateServer::crash()
{
    QFile pidFile(m_dir.filePath(QStringLiteral("mariadbd.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    // Text that is not a number reads as 0 and ends the crash here without killing anything.
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
        return;
    // Probes with signal 0 for up to 100 × 50 ms = 5 seconds until the killed process is gone.
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
        QThread::msleep(50);
}

void TPrivateServer::exportServer()
{
    QFile credentials(m_dir.filePath(QStringLiteral("credentials")));
    if (!credentials.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the server left no connection data");
        return;
    }
    // Lines without '=' or starting with it are skipped, and the value keeps everything after the
    // first '='.
    for (const QByteArray &line : credentials.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            qputenv(line.left(equals).constData(), line.mid(equals + 1));
    }
}
