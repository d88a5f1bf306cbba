/*
 * Base64 encoding is left to QByteArray::toBase64, while decoding walks the input with its own
 * table: each 6-bit digit is shifted into a bit buffer, and a byte is emitted whenever eight bits
 * have gathered.
 */
#include "base/Mem_Util.h"

#include "platform/core/RangeError.h"

#include <array>

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr qsizetype maxEncodedLength = 65535;
constexpr unsigned char noDigit = 255;

// Maps every byte to its digit value, 0 to 63, by its position in the alphabet; all other bytes
// map to 255.
std::array<unsigned char, 256> digitValues()
{
    std::array<unsigned char, 256> values;
    values.fill(noDigit);
    for (unsigned char i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(alphabet[i])] = i;
    return values;
}

} // namespace

QByteArray Base64Str(const char *psrc, int L)
{
    if (!psrc || L <= 0)
        return {};
    return QByteArray::fromRawData(psrc, L).toBase64();
}

QByteArray Base64EncStr(const QByteArray &s)
{
    return Base64Str(s.constData(), static_cast<int>(s.size()));
}

QByteArray Base64DecStr(const QByteArray &es)
{
    if (es.size() > maxEncodedLength)
        throw core::ERangeError(QStringLiteral("Fehler bei Bereichsprüfung"));
    static const std::array<unsigned char, 256> values = digitValues();
    QByteArray decoded;
    unsigned bits = 0;
    int bitCount = 0;
    for (char c : es) {
        const unsigned char value = values[static_cast<unsigned char>(c)];
        if (value > 127)
            break;
        // At most six bits wait between bytes, so the ten kept bits are enough. bitCount runs 6,
        // 4, 2, 0: every four digits give three bytes, and a single trailing digit gives none.
        bits = ((bits & 0x3FF) << 6) | value;
        bitCount += 6;
        if (bitCount > 7) {
            bitCount -= 8;
            decoded.append(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    return decoded;
}
