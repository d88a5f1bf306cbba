#pragma once

#include <QString>

// The error log: one file per program, computer and user, each report appended as an entry.
class ErrorLog
{
public:
    // The log folder for a current folder, ending in '/': below a folder whose path holds
    // "/tolvan" (in any letter case) the shared maintenance folder, else the current folder.
    static QString folderFor(const QString &currentFolder);
    // "<folder><program>_<computer>_<user>.log"
    static QString fileNameIn(const QString &folder);
    // Cuts the file to its newest lines, then appends an entry: an empty line, a rule, the date
    // and time, a rule and the report.
    static void appendEntry(const QString &fileName, const QString &report);
    // What the person is told when the log cannot be written in that folder.
    static QString notWritableNotice(const QString &folder);

    static constexpr int maxLines = 50000;
};
