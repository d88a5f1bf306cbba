#pragma once

#include <QString>

#include <functional>

namespace shell {

// Result numbers of a shell start, as the program's messages know them: above 32 the start
// succeeded, 32 and below name the failure.
enum ShellResult : int
{
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    BadFormat = 11,
    NoAssociation = 31,
    Started = 42,
};

// Opens `file` the way a desktop would: a URL ("PhoneTo:" stands for "tel:") or a document with
// its associated application, a program by starting it with `parameters` split into an argument
// list (never through a shell) in the working folder `directory`.
int shellExecute(const QString &file, const QString &parameters, const QString &directory);

// Tests replace the real starter to see what would be started and to answer with any result.
using ShellExecutor =
    std::function<int(const QString &file, const QString &parameters, const QString &directory)>;

// Installs the executor and returns the one it replaces; an empty one restores the real start.
ShellExecutor setShellExecutor(ShellExecutor executor);

} // namespace shell
