#pragma once

#include <QString>

// What the database can hold of a typed short name: its tables store three-byte UTF-8, so a
// character outside Unicode's basic plane (an emoji, for instance) cannot be stored.
namespace ShortName {

// The text without the characters the database cannot hold.
QString fsSpeicherbar(const QString &sKuerzel);
bool fbSpeicherbar(const QString &sKuerzel);
// Tells the user in a German message box that the short name cannot be stored.
void pNichtSpeicherbarMelden();

} // namespace ShortName
