/*
 * Converts between QString and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 up map to the
 * same code point, and the 0x80..0x9F range goes through the table. byteFor does the reverse
 * lookup. fitsWindows1252 and toWindows1252 share that lookup, so they always agree on which
 * characters fit.
 */
#include "platform/core/CodePage.h"

#include <array>

namespace codepage {

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes to *byte only on success, so the caller's preset value survives a miss.
bool byteFor(QChar c, char *byte)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *byte = static_cast<char>(u);
        return true;
    }
    // The reverse lookup is a linear search of the 32 entries; the index found is the byte's
    // offset from 0x80, so a match at index 3 gives byte 0x83.
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == u) {
            *byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // The cast keeps bytes from 0x80 up from turning negative and indexing the table out of
        // range.
        const auto b = static_cast<unsigned char>(byte);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(upperControlRange[b - 0x80]) : QChar(b));
    }
    return text;
}

bool fitsWindows1252(const QString &text)
{
    char ignored;
    for (QChar c : text) {
        if (!byteFor(c, &ignored))
            return false;
    }
    return true;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        // The preset '?' stays whenever byteFor finds no byte, because byteFor leaves it untouched
        // on failure.
        char byte = '?';
        byteFor(c, &byte);
        bytes.append(byte);
    }
    return bytes;
}

} // namespace codepage
