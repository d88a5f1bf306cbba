/*
 * Reads the password-scrambling keys from the current user's registry settings key, on top of
 * built-in defaults. current() builds them once through fromRegistry, which opens the key,
 * replaces each value found there after checking it, and closes the key again. A value that is
 * missing keeps its default, while a value that is present but invalid raises EPasswordError
 * through refuse.
 */
#include "base/CrypterKeys.h"

#include "base/Crypter.h"
#include "platform/core/CodePage.h"
#include "platform/registry/Registry.h"

namespace {

const QString settingsKey = QStringLiteral("Software\\Zambrino\\Crypter");

TCrypterKeys defaults()
{
    // The key text is this phrase followed by 58 spaces.
    return {57094, QByteArray("Quark_im_Kuehlschrank?:-(") + QByteArray(58, ' '), 0x5A};
}

[[noreturn]] void refuse(const QString &name)
{
    throw EPasswordError(
        QStringLiteral("Die Einstellung \"%1\" unter \"%2\" ist ungültig; Passwörter können so "
                       "nicht verschlüsselt werden.")
            .arg(name, settingsKey));
}

// An absent value returns the fallback unchecked; a present one outside the inclusive range
// low..high refuses, e.g. a HexFormConstant of 256 against high 0xFF.
int integerIn(const registry::Registry &store, const QString &name, int low, int high, int fallback)
{
    if (!store.valueExists(name))
        return fallback;
    const int value = store.readInteger(name);
    if (value < low || value > high)
        refuse(name);
    return value;
}

QByteArray keyTextIn(const registry::Registry &store, const QByteArray &fallback)
{
    if (!store.valueExists(QStringLiteral("KeyText")))
        return fallback;
    const QString text = store.readString(QStringLiteral("KeyText"));
    // The key text is refused when it is empty, longer than 255 characters, holds a NUL character,
    // or has a character outside Windows-1252.
    if (text.isEmpty() || text.size() > 255 || text.contains(QChar(0)) ||
        !codepage::fitsWindows1252(text))
        refuse(QStringLiteral("KeyText"));
    return codepage::toWindows1252(text);
}

} // namespace

const TCrypterKeys &TCrypterKeys::current()
{
    // A function-local static is initialized once; if fromRegistry throws, the next call tries
    // again.
    static const TCrypterKeys keys = [] {
        registry::Registry store;
        return fromRegistry(store);
    }();
    return keys;
}

TCrypterKeys TCrypterKeys::fromRegistry(registry::Registry &store)
{
    TCrypterKeys keys = defaults();
    // If the key cannot be opened, every default applies.
    if (!store.openKey(settingsKey, false))
        return keys;
    keys.scramblingKey =
        integerIn(store, QStringLiteral("ScramblingKey"), 0, 0xFFFF, keys.scramblingKey);
    keys.keyText = keyTextIn(store, keys.keyText);
    keys.hexFormConstant = static_cast<char>(
        integerIn(store, QStringLiteral("HexFormConstant"), 0, 0xFF, keys.hexFormConstant & 0xFF));
    store.closeKey();
    return keys;
}
