#pragma once

#include <QString>

// Where the program keeps its INI files. The connection INI lives beside the program, named
// like it with ".INI", while that folder is writable; otherwise it is the user INI
// "Zambrino/ZMB.ini" below the program-data folder ($PROGRAMDATA when set and not empty, else
// the XDG config home). Paths are worked out anew at every call, as the folder's state may
// change while the program runs.
class TIniPaths
{
public:
    // The running executable.
    TIniPaths();
    // Another program file, for tests.
    explicit TIniPaths(QString programFile);

    QString pGetINIPath() const;
    // Creates the folder "Zambrino" when it is missing.
    QString fsUserIniPath() const;
    QString fsProgramDataFolder() const;

    // Creates "chk.tmp" in the folder as a new file and removes it again at once: true when
    // that worked. A leftover "chk.tmp" makes the probe fail.
    static bool IsDirectoryWriteable(const QString &AName);

private:
    QString m_programFile;
};
