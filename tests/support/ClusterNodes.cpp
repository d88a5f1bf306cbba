/*
 * Signals a cluster node's server process by pid, read from node<n>/mariadbd.pid under
 * ZMB_CLUSTER_DIR; kill, pause and continue send SIGKILL, SIGSTOP and SIGCONT.
 */
#include "tests/support/ClusterNodes.h"

#include <QFile>

#include <csignal>

#include <gtest/gtest.h>

namespace {

void signalClusterNode(int n, int signal)
{
    QFile pidFile(qEnvironmentVariable("ZMB_CLUSTER_DIR") +
                  QStringLiteral("/node%1/mariadbd.pid").arg(n));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << "no pid file of node " << n;
    // trimmed drops the trailing newline; text that is not a number gives 0, which the next
    // assertion rejects.
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLong());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, signal), 0);
}

} // namespace

void killClusterNode(int n)
{
    signalClusterNode(n, SIGKILL);
}

void pauseClusterNode(int n)
{
    signalClusterNode(n, SIGSTOP);
}

void continueClusterNode(int n)
{
    signalClusterNode(n, SIGCONT);
}
