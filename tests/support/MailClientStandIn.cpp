/*
 * Fakes xdg-email with a shell script in a temporary folder put first on PATH. The script and the
 * test share state only through files there: arguments records each start, message holds the
 * stderr text, and held, started and released let a test pause a start.
 */
#include "tests/support/MailClientStandIn.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

const QString scriptName = QStringLiteral("xdg-email");

// Each argument ends with a NUL byte, so texts with line breaks come back whole.
// The message comes from a file, so any text reaches stderr as it is. Held, it says it has
// started and waits until it is released.
QByteArray script(const QString &folder, int exitCode)
{
    const auto file = [&folder](const char *name) {
        return "'" + folder.toLocal8Bit() + "/" + name + "'";
    };
    // The first line truncates the arguments file, so it holds only the last start's arguments and
    // exists even when there are none.
    QByteArray text = "#!/bin/sh\n: > " + file("arguments") + "\n";
    text += "for a in \"$@\"; do printf '%s\\0' \"$a\" >> " + file("arguments") + "; done\n";
    text += "if [ -e " + file("held") + " ]; then : > " + file("started") + "; while [ ! -e " +
            file("released") + " ]; do sleep 0.01; done; fi\n";
    text += "cat " + file("message") + " >&2\n";
    return text + "exit " + QByteArray::number(exitCode) + "\n";
}

void touch(const QString &fileName)
{
    QFile(fileName).open(QIODevice::WriteOnly);
}

} // namespace

// The default script is written before the folder goes on PATH.
MailClientStandIn::MailClientStandIn() : m_savedPath(qgetenv("PATH"))
{
    failWith(0, QString());
    qputenv("PATH", m_folder.path().toLocal8Bit() + ":" + m_savedPath);
}

MailClientStandIn::~MailClientStandIn()
{
    qputenv("PATH", m_savedPath);
}

void MailClientStandIn::failWith(int exitCode, const QString &message)
{
    QFile said(m_folder.filePath(QStringLiteral("message")));
    said.open(QIODevice::WriteOnly | QIODevice::Truncate);
    said.write(message.toLocal8Bit());
    said.close();
    QFile file(m_folder.filePath(scriptName));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(script(m_folder.path(), exitCode));
    file.close();
    // Owner execute permission lets the shell run the script.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void MailClientStandIn::remove()
{
    QFile::remove(m_folder.filePath(scriptName));
    // Only the folder, now without the script, stays on PATH, so no other xdg-email is found
    // either.
    qputenv("PATH", m_folder.path().toLocal8Bit());
}

void MailClientStandIn::hold()
{
    touch(path("held"));
}

bool MailClientStandIn::waitUntilStarted() const
{
    QDeadlineTimer deadline(10000);
    // Polls every 5 ms for up to 10 seconds; the final check still counts a start made right at
    // the deadline.
    while (!QFile::exists(path("started")) && !deadline.hasExpired())
        QThread::msleep(5);
    return QFile::exists(path("started"));
}

void MailClientStandIn::release()
{
    touch(path("released"));
}

bool MailClientStandIn::wasStarted() const
{
    return QFile::exists(path("arguments"));
}

QStringList MailClientStandIn::arguments() const
{
    QFile file(path("arguments"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result = QString::fromLocal8Bit(file.readAll()).split(QChar(0));
    // Every argument ends with NUL, so splitting leaves one empty piece at the end. For example, a
    // NUL b NUL gives a, b and an empty string, and an empty file gives no arguments.
    result.removeLast();
    return result;
}

QString MailClientStandIn::path(const char *name) const
{
    return m_folder.filePath(QString::fromLatin1(name));
}
