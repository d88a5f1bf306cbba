/*
 * Converts a password to and from its stored form. Storing takes the Windows-1252 bytes, applies
 * S_CRYPT, then Base64; reading undoes these steps in reverse order.
 */
#include "base/StoredPassword.h"

#include "base/Crypter.h"
#include "base/Mem_Util.h"
#include "platform/core/CodePage.h"

namespace {

bool isStorable(const QString &password)
{
    // A #0 is refused as well as any character outside the code page.
    return !password.contains(QChar(0)) && codepage::fitsWindows1252(password);
}

} // namespace

QByteArray passwordToWindows1252(const QString &password)
{
    // The message names no character: it may end up in an error report or log.
    if (!isStorable(password))
        throw EPasswordError(
            QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können.\n"
                           "Erlaubt sind nur Zeichen des westeuropäischen Zeichensatzes "
                           "(Windows-1252)."));
    return codepage::toWindows1252(password);
}

QString storedPasswordForm(const QString &password)
{
    return QString::fromLatin1(Base64EncStr(S_CRYPT(passwordToWindows1252(password))));
}

QString passwordFromStoredForm(const QString &stored)
{
    // The stored text is Base64, which Windows-1252 holds byte for byte, so toWindows1252 gives
    // back the encoded bytes.
    return codepage::fromWindows1252(S_CRYPT(Base64DecStr(codepage::toWindows1252(stored))));
}
