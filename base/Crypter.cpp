/*
 * Scrambles bytes with masks from the current key set, which is fetched on every call. S_CRYPT
 * runs encode over the text up to its first #0. The two password functions combine each byte with
 * the key text byte at the same position and a fixed constant, then write or read it as two
 * hexadecimal digits through the Clipper helpers.
 */
#include "base/Crypter.h"

#include "base/Clipper.h"
#include "base/CrypterKeys.h"

namespace {

const QByteArray &keyText()
{
    return TCrypterKeys::current().keyText;
}

// Combined with every byte of the hexadecimal form, besides the key text.
char hexFormConstant()
{
    return TCrypterKeys::current().hexFormConstant;
}

unsigned char maskFor(int liKey, int shift, bool right)
{
    // Shifts the key and keeps the low byte: shift 3 to the right of 0x1234 gives 0x46.
    return static_cast<unsigned char>((right ? liKey >> shift : liKey << shift) & 0xFF);
}

} // namespace

void encode(const char *b, char *b1, int count, int liKey)
{
    int shift = 1;
    bool right = true;
    for (int i = 0; i < count; ++i) {
        const auto candidate = static_cast<unsigned char>(static_cast<unsigned char>(b[i]) ^
                                                          maskFor(liKey, shift, right));
        // A byte that would become #0 stays as it is and the masks do not move on, so that
        // scrambling the result again meets the same masks.
        if (candidate == 0)
            continue;
        b1[i] = static_cast<char>(candidate);
        // Shifts run from 1 to 8, then the direction turns, so the masks repeat every 16 written
        // bytes.
        if (++shift == 9) {
            shift = 1;
            right = !right;
        }
    }
}

QByteArray S_CRYPT(const QByteArray &sTxt)
{
    // Bytes from the first #0 on are dropped.
    const qsizetype nul = sTxt.indexOf('\0');
    QByteArray scrambled = nul < 0 ? sTxt : sTxt.left(nul);
    char *bytes = scrambled.data();
    encode(bytes, bytes, static_cast<int>(scrambled.size()), TCrypterKeys::current().scramblingKey);
    return scrambled;
}

QByteArray fCodepasswort(const QByteArray &sPasswort)
{
    // Each byte needs its own key text byte, so the password may not be longer than the key text.
    if (sPasswort.size() > keyText().size())
        throw EPasswordError(QStringLiteral("Das Passwort ist zu lang: höchstens %1 Zeichen.")
                                 .arg(keyText().size()));
    QByteArray hex;
    for (qsizetype i = 0; i < sPasswort.size(); ++i)
        hex += fByteToHexString(
            static_cast<quint8>(sPasswort.at(i) ^ keyText().at(i) ^ hexFormConstant()));
    return hex;
}

QByteArray fDeCodepasswort(const QByteArray &sPasswort)
{
    // Integer division drops an odd last digit.
    const qsizetype length = sPasswort.size() / 2;
    if (length > keyText().size())
        throw EPasswordError(
            QStringLiteral("Das verschlüsselte Passwort ist zu lang: höchstens %1 Zeichen.")
                .arg(2 * keyText().size()));
    QByteArray password;
    for (qsizetype k = 0; k < length; ++k)
        password.append(static_cast<char>(fHexStringToByte(sPasswort.mid(2 * k, 2)) ^
                                          keyText().at(k) ^ hexFormConstant()));
    return password;
}
