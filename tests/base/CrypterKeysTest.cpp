/*
 * Checks that TCrypterKeys::fromRegistry takes the scrambling key, key text and hex-form constant
 * from a settings store, keeps the built-in value for each one not stored, and throws
 * EPasswordError for a value it cannot use. The fixture hands out a new JSON-backed store on each
 * call, filled under the Crypter key by an optional callback before it is returned.
 */
#include "base/CrypterKeys.h"
#include "base/Crypter.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CrypterKeysTest : public ::testing::Test
{
protected:
    // Stores are numbered from 1 inside one temporary folder. The callback runs between openKey,
    // which creates the key, and closeKey, so the key is closed again before fromRegistry reads
    // it.
    registry::Registry settings(const std::function<void(registry::Registry &)> &write = {})
    {
        // A store of its own for each call, so that no setting carries over.
        registry::Registry store(folder.filePath(QStringLiteral("Registry%1.json").arg(++stores)));
        if (write) {
            store.openKey(QStringLiteral("Software\\Zambrino\\Crypter"), true);
            write(store);
            store.closeKey();
        }
        return store;
    }

    QTemporaryDir folder;
    int stores = 0;
};

} // namespace

TEST_F(CrypterKeysTest, withoutSettingsTheLongStandingKeysApply)
{
    registry::Registry store = settings();
    const TCrypterKeys keys = TCrypterKeys::fromRegistry(store);
    EXPECT_EQ(keys.scramblingKey, 57094);
    // 25 characters plus 58 spaces make 83 bytes, the longest password the hex form accepts.
    EXPECT_EQ(keys.keyText, QByteArray("Quark_im_Kuehlschrank?:-(") + QByteArray(58, ' '));
    EXPECT_EQ(keys.hexFormConstant, 0x5A);
}

TEST_F(CrypterKeysTest, settingsReplaceTheKeysOneByOne)
{
    registry::Registry store = settings([](registry::Registry &crypter) {
        crypter.writeInteger(QStringLiteral("ScramblingKey"), 4711);
        crypter.writeString(QStringLiteral("KeyText"), QStringLiteral("Käse"));
    });
    const TCrypterKeys keys = TCrypterKeys::fromRegistry(store);
    EXPECT_EQ(keys.scramblingKey, 4711);
    // The stored string comes back as Latin-1 bytes, so ä becomes the single byte E4.
    EXPECT_EQ(keys.keyText, QByteArray("K\xE4se"));
    EXPECT_EQ(keys.hexFormConstant, 0x5A) << "not set, so unchanged";
}

TEST_F(CrypterKeysTest, aValueOutOfItsRangeIsRefused)
{
    const std::vector<std::function<void(registry::Registry &)>> invalid = {
        [](auto &s) { s.writeInteger(QStringLiteral("ScramblingKey"), 65536); },
        [](auto &s) { s.writeInteger(QStringLiteral("HexFormConstant"), -1); },
        [](auto &s) { s.writeString(QStringLiteral("KeyText"), QString()); },
        [](auto &s) { s.writeString(QStringLiteral("KeyText"), QStringLiteral("Łódź")); },
    };
    // Each invalid value gets a store of its own, so exactly one value is wrong per call.
    for (const auto &write : invalid) {
        registry::Registry store = settings(write);
        EXPECT_THROW(TCrypterKeys::fromRegistry(store), EPasswordError);
    }
}
