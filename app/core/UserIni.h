#pragma once

#include "app/core/IniPaths.h"

#include <QHash>
#include <QString>

namespace ini {
class EIniFileException;
}

// The user INI, Zambrino/ZMB.ini below the program-data folder: the refresh flag and the sort
// choice per short name as typed at login. A setting holds for the rest of the session whether
// the file takes it or not: a file that cannot be read gives the defaults, and a value the file
// cannot take is kept here and read back from here. The first failure to read or write the file
// in a session is reported, in German and naming the file, through the message service; later
// ones are not. A value the file already gives is not written again, so restoring a stored
// setting never touches the file.
class TUserIni
{
public:
    explicit TUserIni(TIniPaths paths);

    // Section "FormMain", key "BestellungenAktualisieren"; default on.
    bool fbAktualisieren();
    void pAktualisierenSpeichern(bool bAktualisieren);
    // Section "Sortierung", the short name as key; default 0.
    int fiSortierung(const QString &sID);
    void pSortierungSpeichern(const QString &sID, int iCode);

private:
    int fiLesen(const QString &sSection, const QString &sKey, int iDefault);
    void pSchreiben(const QString &sSection, const QString &sKey, int iWert, int iDefault);
    void pMelden(const ini::EIniFileException &error, const QString &sFolge);

    TIniPaths m_paths;
    // The values the file could not take, by section and key (their letter case aside).
    QHash<QString, int> m_ungespeichert;
    bool m_bGemeldet = false;
};
