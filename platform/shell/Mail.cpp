#include "platform/shell/Mail.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace shell {

namespace {

const QString program = QStringLiteral("xdg-email");
// Failures of xdg-email come at once; a client that has opened its window may keep it running.
constexpr int handOverMilliseconds = 10000;

QStringList argumentsOf(const MailMessage &message)
{
    QStringList arguments{QStringLiteral("--subject"), message.subject, QStringLiteral("--body"),
                          message.body};
    for (const QString &attachment : message.attachments)
        arguments << QStringLiteral("--attach") << attachment;
    return arguments;
}

// The client's conclusion: its last line, as xdg-email first lists every browser it tried.
QString failureText(QProcess &process)
{
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!said.isEmpty()) {
        constexpr qsizetype longest = 300;
        const QString last = said.section(QLatin1Char('\n'), -1).trimmed();
        return last.size() > longest ? last.left(longest) + QStringLiteral("…") : last;
    }
    return QStringLiteral("Das E-Mail-Programm meldet den Fehler %1.").arg(process.exitCode());
}

QString locateProgram()
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw MailError(QStringLiteral("Es ist kein E-Mail-Programm eingerichtet (xdg-email "
                                       "wurde nicht gefunden)."));
    return path;
}

// Still running: it stays with a parent-less process object that goes once it ends.
void letRun(QProcess *process)
{
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

} // namespace

void handOverMail(const MailMessage &message)
{
    auto process = std::make_unique<QProcess>();
    process->start(locateProgram(), argumentsOf(message));
    if (!process->waitForStarted())
        throw MailError(QStringLiteral("Das E-Mail-Programm startet nicht: ") +
                        process->errorString());
    if (!process->waitForFinished(handOverMilliseconds))
        return letRun(process.release());
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        throw MailError(failureText(*process));
}

} // namespace shell
