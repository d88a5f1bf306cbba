/*
 * Tests the registry store, which keeps backslash-separated keys and their typed values in a JSON
 * file under a temporary folder. A Registry opens or creates one key at a time, and value calls
 * act on the open key. Each test starts from no store file, or from one it writes itself. Besides
 * reading and writing values, the tests check case-blind paths, values kept across objects, file
 * and folder permissions, a damaged store, and calls made without an open key.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

unsigned modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class RegistryTest : public ::testing::Test
{
protected:
    // The store file sits in a subfolder that does not exist yet, so creating it must also create
    // the folder.
    QString storeFile() const { return dir.filePath(QStringLiteral("Zambrino/Registry.json")); }

    QTemporaryDir dir;
};

TEST_F(RegistryTest, keysAreOpenedOrCreatedByPathWithoutRegardToCase)
{
    registry::Registry reg(storeFile());
    // Opening without create fails on a missing key and leaves no store file behind.
    EXPECT_FALSE(reg.openKey(QStringLiteral("Software\\Kolm\\ZMB"), false));
    EXPECT_FALSE(QFile::exists(storeFile()));

    // Creating a deep key also creates every key above it, so the shorter path exists afterwards.
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Kolm\\ZMB\\Params"), true));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("software\\KOLM\\zmb")));
    // Leading and trailing backslashes are ignored, while a longer name such as ZMB2 is not
    // matched by its prefix.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("\\Software\\Kolm\\ZMB\\Params\\")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("Software\\Kolm\\ZMB2")));
    EXPECT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\kolm\\Zmb"), false));
}

TEST_F(RegistryTest, valuesAreTypedAndSurviveInTheStoreFile)
{
    {
        registry::Registry reg(storeFile());
        ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\ZMB"), true));
        reg.writeString(QStringLiteral("HostName"), QStringLiteral("dbserver"));
        reg.writeInteger(QStringLiteral("DatenmengeHoch"), -5);
        reg.writeBool(QStringLiteral("LangsameVerbindung"), true);
        // A name that differs only in case replaces the HostName value, and the stored spelling
        // stays.
        reg.writeString(QStringLiteral("HOSTNAME"), QStringLiteral("Größe €"));
    }
    registry::Registry reg(storeFile());
    ASSERT_TRUE(reg.openKey(QStringLiteral("software\\zmb"), false));
    // The names come back sorted rather than in the order written.
    EXPECT_EQ(reg.valueNames(),
              (QStringList{QStringLiteral("DatenmengeHoch"), QStringLiteral("HostName"),
                           QStringLiteral("LangsameVerbindung")}));
    EXPECT_EQ(reg.readString(QStringLiteral("hostname")), QStringLiteral("Größe €"));
    EXPECT_EQ(reg.readInteger(QStringLiteral("DatenmengeHoch")), -5);
    EXPECT_TRUE(reg.readBool(QStringLiteral("LangsameVerbindung")));
    // A boolean reads as the integer 1.
    EXPECT_EQ(reg.readInteger(QStringLiteral("LangsameVerbindung")), 1);
    EXPECT_TRUE(reg.valueExists(QStringLiteral("langsameverbindung")));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("DatenmengeMittel")));

    // A value of the wrong type throws, and so does reading a missing value as an integer, while a
    // missing string reads as empty.
    EXPECT_THROW(reg.readString(QStringLiteral("DatenmengeHoch")), registry::ERegistryException);
    EXPECT_THROW(reg.readInteger(QStringLiteral("HostName")), registry::ERegistryException);
    EXPECT_THROW(reg.readInteger(QStringLiteral("DatenmengeMittel")), registry::ERegistryException);
    EXPECT_EQ(reg.readString(QStringLiteral("User_Name")), QString());
}

TEST_F(RegistryTest, theStoreIsReadableByItsOwnerOnly)
{
    registry::Registry reg(storeFile());
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\ZMB\\Params"), true));
    reg.writeString(QStringLiteral("Password"), QStringLiteral("4A5B"));
    EXPECT_EQ(modeOf(storeFile()), 0600u);
    // The folder is made 0700 and the file 0600, so other users cannot read the stored password.
    EXPECT_EQ(modeOf(QFileInfo(storeFile()).absolutePath()), 0700u);
}

TEST_F(RegistryTest, aDamagedStoreIsReportedAndLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(storeFile()).absolutePath()));
    QFile file(storeFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ kaputt");
    file.close();

    registry::Registry reg(storeFile());
    // Text that is not valid JSON makes openKey throw even with create set, and the check below
    // shows the file was not overwritten.
    EXPECT_THROW(reg.openKey(QStringLiteral("Software\\ZMB"), true), registry::ERegistryException);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{ kaputt"));
}

TEST_F(RegistryTest, valuesNeedAnOpenKey)
{
    registry::Registry reg(storeFile());
    // A write with no key opened throws, and after closeKey the value calls throw again.
    EXPECT_THROW(reg.writeString(QStringLiteral("A"), QStringLiteral("b")),
                 registry::ERegistryException);
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\ZMB"), true));
    reg.closeKey();
    EXPECT_THROW(reg.valueNames(), registry::ERegistryException);
}

} // namespace
