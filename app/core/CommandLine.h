#pragma once

#include <QString>
#include <QStringList>

// The program's command-line switches: "/admin" and "/systray" match whole arguments in any
// letter case, "/?" exactly; "/id=" is found anywhere inside an argument, in any letter case.
namespace CommandLine {

bool fbAdmin(const QStringList &args);
bool fbSystray(const QStringList &args);
bool fbHilfe(const QStringList &args);

// The short names the "/id=" arguments name, in their order: the text after "/id=" (letter case
// as typed), at most ten characters.
QStringList fslDirectLoginIDs(const QStringList &args);
// A direct login takes one to five characters, counted in the upper-case form it logs in with.
bool fbDirectLoginFits(const QString &sID);

} // namespace CommandLine
