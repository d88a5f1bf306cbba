/*
 * Reads and writes the user INI's integer settings, the refresh flag and one sort code per short
 * name, and opens the file afresh on each call at the path TIniPaths gives. fiLesen first looks in
 * m_ungespeichert, which holds the values a failed write left behind, so a setting stays in force
 * for the session. pSchreiben adds to that map when a write fails and removes the entry once a
 * write succeeds. Both report failures through pMelden, and m_bGemeldet limits that to one message
 * box per session.
 */
#include "app/core/UserIni.h"

#include "base/Clipper.h"
#include "base/ErrorReport.h"
#include "platform/ini/IniFile.h"

namespace {

const QString sectionFormMain = QStringLiteral("FormMain");
const QString keyAktualisieren = QStringLiteral("BestellungenAktualisieren");
const QString sectionSortierung = QStringLiteral("Sortierung");

// Section and key are trimmed, case-folded and joined by a newline, so " formmain " and "FormMain"
// give the same entry, while section "A" with key "BC" and section "AB" with key "C" stay apart.
QString schluessel(const QString &sSection, const QString &sKey)
{
    return (sSection.trimmed() + u'\n' + sKey.trimmed()).toCaseFolded();
}

} // namespace

TUserIni::TUserIni(TIniPaths paths) : m_paths(std::move(paths)) {}

bool TUserIni::fbAktualisieren()
{
    return fiLesen(sectionFormMain, keyAktualisieren, 1) != 0;
}

void TUserIni::pAktualisierenSpeichern(bool bAktualisieren)
{
    pSchreiben(sectionFormMain, keyAktualisieren, bAktualisieren ? 1 : 0, 1);
}

int TUserIni::fiSortierung(const QString &sID)
{
    return fiLesen(sectionSortierung, sID, 0);
}

void TUserIni::pSortierungSpeichern(const QString &sID, int iCode)
{
    pSchreiben(sectionSortierung, sID, iCode, 0);
}

int TUserIni::fiLesen(const QString &sSection, const QString &sKey, int iDefault)
{
    const auto ungespeichert = m_ungespeichert.constFind(schluessel(sSection, sKey));
    if (ungespeichert != m_ungespeichert.cend())
        return *ungespeichert;
    try {
        return ini::IniFile(m_paths.fsUserIniPath()).readInteger(sSection, sKey, iDefault);
    } catch (const ini::EIniFileException &error) {
        pMelden(error, QStringLiteral("Bis zum Programmende gelten die Standardeinstellungen und "
                                      "Ihre Änderungen; gespeichert werden sie nicht."));
        return iDefault;
    }
}

void TUserIni::pSchreiben(const QString &sSection, const QString &sKey, int iWert, int iDefault)
{
    const QString sSchluessel = schluessel(sSection, sKey);
    try {
        ini::IniFile aIni(m_paths.fsUserIniPath());
        // Reading with iDefault as the fallback means that storing the default into a file without
        // the key writes nothing: a refresh flag of 1 with the key absent reads 1 and is left as
        // it is.
        if (aIni.readInteger(sSection, sKey, iDefault) != iWert)
            aIni.writeInteger(sSection, sKey, iWert);
        m_ungespeichert.remove(sSchluessel);
    } catch (const ini::EIniFileException &error) {
        m_ungespeichert.insert(sSchluessel, iWert);
        pMelden(error, QStringLiteral("Die Einstellung gilt bis zum Programmende, wird aber nicht "
                                      "gespeichert."));
    }
}

void TUserIni::pMelden(const ini::EIniFileException &error, const QString &sFolge)
{
    if (m_bGemeldet)
        return;
    // Set before the box shows: the refresh ticks inside its loop and may read again.
    m_bGemeldet = true;
    KolmMessageDlg(ErrorReport::withFinalDot(error.message()) + u'\n' + sFolge, forms::mtWarning,
                   {forms::mbOK}, 0, 0, QStringLiteral("Hinweis"));
}
