/*
 * Removes UTF-16 surrogate code units, and with them every character outside the basic plane, from
 * a short name. It also tells in German when a name contains such characters; fbSpeicherbar holds
 * exactly when removing them changes nothing.
 */
#include "app/core/ShortName.h"

#include "base/Clipper.h"

namespace ShortName {

QString fsSpeicherbar(const QString &sKuerzel)
{
    QString speicherbar = sKuerzel;
    speicherbar.removeIf([](QChar c) { return c.isSurrogate(); });
    return speicherbar;
}

bool fbSpeicherbar(const QString &sKuerzel)
{
    return fsSpeicherbar(sKuerzel) == sKuerzel;
}

void pNichtSpeicherbarMelden()
{
    KolmMessageDlg(QStringLiteral("Das Kürzel enthält Zeichen, die die Datenbank nicht speichern "
                                  "kann (zum Beispiel Emojis)."),
                   forms::mtError, {forms::mbOK}, 0, 0, QStringLiteral("Fehler"));
}

} // namespace ShortName
