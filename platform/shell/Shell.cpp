/*
 * Decides how a file, document or URL gets opened and reports the outcome as a ShellResult number.
 * shellExecute hands every call to an installed test executor when there is one, otherwise to
 * execute. execute first checks the working folder, then sends URLs to the desktop services,
 * locates other names in the folder or on the search path, starts executable files as detached
 * programs and opens all other files through their file URL. The executor sits in one
 * function-local static that shellExecute and setShellExecutor share.
 */
#include "platform/shell/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace shell {

namespace {

ShellExecutor &currentExecutor()
{
    // Built on first use; an empty std::function means that no replacement is installed.
    static ShellExecutor executor;
    return executor;
}

// A scheme of two or more letters, so that a drive letter ("D:") is not taken for one.
bool isUrl(const QString &file)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}

QUrl urlOf(const QString &file)
{
    static const QString phoneTo = QStringLiteral("phoneto:");
    // The prefix is matched in any case, so "PhoneTo:0123" becomes "tel:0123".
    if (file.startsWith(phoneTo, Qt::CaseInsensitive))
        return QUrl(QStringLiteral("tel:") + file.mid(phoneTo.size()));
    return QUrl(file);
}

int openUrl(const QUrl &url)
{
    // Any refusal by the desktop services is reported as NoAssociation (31).
    return QDesktopServices::openUrl(url) ? Started : NoAssociation;
}

// A bare name is looked for in the working folder, then on the search path.
QFileInfo locate(const QString &file, const QString &directory)
{
    const QString path = QDir::fromNativeSeparators(file);
    const QFileInfo inFolder(QDir(directory.isEmpty() ? QDir::currentPath() : directory), path);
    // A name that holds a slash is never searched on the path. When nothing is found, the folder
    // entry comes back, so the caller reports FileNotFound.
    if (inFolder.exists() || path.contains(QLatin1Char('/')))
        return inFolder;
    const QString onPath = QStandardPaths::findExecutable(path);
    return onPath.isEmpty() ? inFolder : QFileInfo(onPath);
}

int startProgram(const QFileInfo &program, const QString &parameters, const QString &directory)
{
    const bool started = QProcess::startDetached(program.absoluteFilePath(),
                                                 QProcess::splitCommand(parameters), directory);
    // A program that cannot be started counts as BadFormat.
    return started ? Started : BadFormat;
}

int execute(const QString &file, const QString &parameters, const QString &directory)
{
    // An empty directory means the current folder. A given directory that is not a folder fails
    // before anything else, URLs included.
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        return PathNotFound;
    if (isUrl(file))
        return openUrl(urlOf(file));
    const QFileInfo target = locate(file, directory);
    if (!target.exists())
        return FileNotFound;
    if (!target.isReadable())
        return AccessDenied;
    if (target.isFile() && target.isExecutable())
        return startProgram(target, parameters, directory);
    // Folders, and files without the executable bit, go to the application associated with them.
    return openUrl(QUrl::fromLocalFile(target.absoluteFilePath()));
}

} // namespace

int shellExecute(const QString &file, const QString &parameters, const QString &directory)
{
    if (currentExecutor())
        return currentExecutor()(file, parameters, directory);
    return execute(file, parameters, directory);
}

ShellExecutor setShellExecutor(ShellExecutor executor)
{
    // Returns the previous executor, so a test can put it back when it ends.
    return std::exchange(currentExecutor(), std::move(executor));
}

} // namespace shell
