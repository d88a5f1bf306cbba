#pragma once

#include <QString>

// What the database can hold of a vote's remarks: its tables store three-byte UTF-8, as for the
// short name, so a character outside Unicode's basic plane (an emoji) cannot be stored.
namespace VoteRemarks {

bool fbSpeicherbar(const QString &sOption);
// The German message for remarks that cannot be stored, whoever refused them.
QString fsNichtSpeicherbar();
// Tells the user in a German message box that the remarks cannot be stored.
void pNichtSpeicherbarMelden();

} // namespace VoteRemarks
