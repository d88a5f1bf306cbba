#pragma once

#include <QByteArray>

// Base64 with the standard alphabet, "=" as fill and no line breaks.

// Empty when L is 0 or less or psrc is null.
QByteArray Base64Str(const char *psrc, int L);
QByteArray Base64EncStr(const QByteArray &s);
// Decodes up to the first character outside the alphabet ("=" included); a missing fill is
// accepted. More than 65535 characters raise core::ERangeError.
QByteArray Base64DecStr(const QByteArray &es);
