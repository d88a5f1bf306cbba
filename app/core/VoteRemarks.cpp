/*
 * Applies the short-name storability check to vote remarks and supplies the German refusal text,
 * which pNichtSpeicherbarMelden shows in an error box titled "Fehler".
 */
#include "app/core/VoteRemarks.h"

#include "app/core/ShortName.h"
#include "base/Clipper.h"

namespace VoteRemarks {

bool fbSpeicherbar(const QString &sOption)
{
    return ShortName::fbSpeicherbar(sOption);
}

QString fsNichtSpeicherbar()
{
    return QStringLiteral("Die Anmerkungen enthalten Zeichen, die die Datenbank nicht speichern "
                          "kann.\nIhr Vote wurde nicht gespeichert.");
}

void pNichtSpeicherbarMelden()
{
    KolmMessageDlg(fsNichtSpeicherbar(), forms::mtError, {forms::mbOK}, 0, 0,
                   QStringLiteral("Fehler"));
}

} // namespace VoteRemarks
