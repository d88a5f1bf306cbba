#pragma once

#include <QByteArray>

namespace registry {
class Registry;
}

// The keys of the password scrambling. They are settings of the installation, in the current
// user's registry key "Software\Zambrino\Crypter" (integer "ScramblingKey" from 0 to 65535,
// string "KeyText" of 1 to 255 characters, integer "HexFormConstant" from 0 to 255); every
// workstation that shares stored passwords needs the same values. Where a value is not set, the
// long-standing one applies, so existing files stay readable.
struct TCrypterKeys
{
    int scramblingKey;
    QByteArray keyText;
    char hexFormConstant;

    // The settings of the current user, read once; a value out of its range raises
    // EPasswordError, since scrambling with it could not be undone elsewhere.
    static const TCrypterKeys &current();
    static TCrypterKeys fromRegistry(registry::Registry &store);
};
