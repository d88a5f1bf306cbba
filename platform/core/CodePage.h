#pragma once

#include <QByteArray>
#include <QString>

// The system's 8-bit code page, Windows-1252, which stored files and scrambled passwords use.
namespace codepage {

// Each byte becomes one character; the five bytes Windows-1252 leaves undefined map to the
// C1 control of the same number, so every byte sequence round-trips.
QString fromWindows1252(const QByteArray &bytes);

// True when every character of the text has a Windows-1252 byte.
bool fitsWindows1252(const QString &text);

// Characters without a Windows-1252 byte become '?'; check fitsWindows1252 first where that
// would lose data.
QByteArray toWindows1252(const QString &text);

} // namespace codepage
