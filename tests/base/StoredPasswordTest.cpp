/*
 * Checks the conversion between a password and its stored text form: fixed values, round trips,
 * refusal of characters that Windows-1252 cannot hold, and lenient reading of damaged stored text.
 */
#include "base/StoredPassword.h"
#include "base/Crypter.h"

#include <gtest/gtest.h>

TEST(StoredPasswordTest, fixedVectorsInWindows1252)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QString()},
        {QStringLiteral("password"), QStringLiteral("86CTg48TzLs=")},
        {QStringLiteral("Grüße€"), QStringLiteral("xLMcL538")},
    };
    for (const auto &[password, stored] : cases) {
        // Both directions are checked, and an empty password maps to an empty stored form.
        EXPECT_EQ(storedPasswordForm(password), stored);
        EXPECT_EQ(passwordFromStoredForm(stored), password);
    }
}

TEST(StoredPasswordTest, passwordsRoundTrip)
{
    // ƒ round-trips while U+0083 is refused below, so characters are mapped through the code page
    // rather than by their numeric value.
    for (const QString &password :
         {QStringLiteral("a"), QStringLiteral("Kühlschrank 2026!"), QStringLiteral("€‰ŸœÿÀ"),
          QStringLiteral("ƒa"), QStringLiteral(" leer ")})
        EXPECT_EQ(passwordFromStoredForm(storedPasswordForm(password)), password);
}

TEST(StoredPasswordTest, aPasswordOutsideTheCodePageIsRefusedWithoutShowingIt)
{
    for (const QString &password :
         {QStringLiteral("Łódź😀Ł"), QStringLiteral("ab") + QChar(0), QStringLiteral("ab\u0083")}) {
        try {
            storedPasswordForm(password);
            FAIL() << "no refusal";
        } catch (const EPasswordError &error) {
            // The message names the allowed character set but never the refused password.
            EXPECT_EQ(error.message(),
                      QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden "
                                     "können.\nErlaubt sind nur Zeichen des westeuropäischen "
                                     "Zeichensatzes (Windows-1252)."));
        }
    }
}

TEST(StoredPasswordTest, aDamagedValueReadsBackAsAnotherPasswordWithoutError)
{
    // A blank inside the stored form gives a different password, and characters outside its
    // alphabet give an empty one, both without an exception.
    EXPECT_NE(passwordFromStoredForm(QStringLiteral("86CT g48TzLs=")), QStringLiteral("password"));
    EXPECT_EQ(passwordFromStoredForm(QStringLiteral("äöü")), QString());
}
