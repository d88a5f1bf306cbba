#include "tests/support/MailClientStandIn.h"

#include <QFile>

namespace {

const QString scriptName = QStringLiteral("xdg-email");

// Each argument ends with a NUL byte, so texts with line breaks come back whole.
// The message comes from a file, so any text reaches stderr as it is.
QByteArray script(const QString &argumentsFile, const QString &messageFile, int exitCode)
{
    QByteArray text = "#!/bin/sh\n: > '" + argumentsFile.toLocal8Bit() + "'\n";
    text += "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" + argumentsFile.toLocal8Bit() +
            "'; done\n";
    text += "cat '" + messageFile.toLocal8Bit() + "' >&2\n";
    return text + "exit " + QByteArray::number(exitCode) + "\n";
}

} // namespace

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
    const QString messageFile = m_folder.filePath(QStringLiteral("message"));
    QFile said(messageFile);
    said.open(QIODevice::WriteOnly | QIODevice::Truncate);
    said.write(message.toLocal8Bit());
    said.close();
    QFile file(m_folder.filePath(scriptName));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(script(argumentsFile(), messageFile, exitCode));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void MailClientStandIn::remove()
{
    QFile::remove(m_folder.filePath(scriptName));
    qputenv("PATH", m_folder.path().toLocal8Bit());
}

bool MailClientStandIn::wasStarted() const
{
    return QFile::exists(argumentsFile());
}

QStringList MailClientStandIn::arguments() const
{
    QFile file(argumentsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result = QString::fromLocal8Bit(file.readAll()).split(QChar(0));
    result.removeLast();
    return result;
}

QString MailClientStandIn::argumentsFile() const
{
    return m_folder.filePath(QStringLiteral("arguments"));
}
