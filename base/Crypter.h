#pragma once

#include "platform/core/Exception.h"

#include <QByteArray>

// Scrambling of passwords so that they are not stored as plain text. This is obfuscation, not
// encryption: the files holding the results must be protected by their permissions.

// Refusal of a password the stored forms cannot hold unchanged.
ZMB_DECLARE_EXCEPTION(EPasswordError, core::Exception);

// Symmetric: applied twice it gives the text back. Scrambles up to the first #0; the result
// holds no #0 and has the length of what was scrambled.
QByteArray S_CRYPT(const QByteArray &sTxt);

// Scrambles `count` bytes of b into b1, writing only the bytes that change, so b1 must hold a
// copy of b already (or be b itself).
void encode(const char *b, char *b1, int count, int liKey);

// Two upper-case hexadecimal digits per byte; at most 83 bytes, else EPasswordError.
QByteArray fCodepasswort(const QByteArray &sPasswort);
// The bytes fCodepasswort made the hexadecimal text from; an odd last digit is ignored. At most
// 166 digits, else EPasswordError.
QByteArray fDeCodepasswort(const QByteArray &sPasswort);
