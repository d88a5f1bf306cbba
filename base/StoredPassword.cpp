#include "base/StoredPassword.h"

#include "base/Crypter.h"
#include "base/Mem_Util.h"
#include "platform/core/CodePage.h"

#include <QStringList>

namespace {

QString unstorableCharacters(const QString &password)
{
    QStringList refused;
    for (char32_t codePoint : password.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (codePoint != 0 && codepage::fitsWindows1252(character))
            continue;
        const QString shown = QChar::isPrint(codePoint)
                                  ? character
                                  : QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0'));
        if (!refused.contains(shown))
            refused.append(shown);
    }
    return refused.join(QLatin1Char(' '));
}

} // namespace

QByteArray passwordToWindows1252(const QString &password)
{
    const QString refused = unstorableCharacters(password);
    if (!refused.isEmpty())
        throw EPasswordError(
            QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können: %1\n"
                           "Erlaubt sind nur Zeichen des westeuropäischen Zeichensatzes "
                           "(Windows-1252).")
                .arg(refused));
    return codepage::toWindows1252(password);
}

QString storedPasswordForm(const QString &password)
{
    return QString::fromLatin1(Base64EncStr(S_CRYPT(passwordToWindows1252(password))));
}

QString passwordFromStoredForm(const QString &stored)
{
    return codepage::fromWindows1252(S_CRYPT(Base64DecStr(codepage::toWindows1252(stored))));
}
