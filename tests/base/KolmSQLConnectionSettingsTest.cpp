/*
 * Tests how TKolmSQLConnection stores and loads its connection parameters in the registry store
 * and in INI files. The fixture points XDG_CONFIG_HOME at a temporary folder. It gives every test
 * six parameters, one a password with non-ASCII characters. The cases cover the slow-connection
 * flag with its three data-set thresholds, which values are written and read back, scrambled INI
 * sections, and the errors for missing keys and over-long stored values.
 */
#include "base/Crypter.h"
#include "base/KolmSQLConnection.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Backslash-separated registry path, which is also looked up in lower case below.
const QString key = QStringLiteral("Software\\Kolm\\ZMB");

// The registry store and the INI files live in a folder of their own for each test.
class KolmSQLConnectionSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The old value is kept so TearDown can restore it for later tests.
        previousConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        connection.setParams({QStringLiteral("DriverName=MariaDB"),
                              QStringLiteral("HostName=dbserver"), QStringLiteral("Port=3307"),
                              QStringLiteral("DataBase=essen"), QStringLiteral("User_Name=zmb"),
                              QStringLiteral("Password=Grüße€")});
    }

    void TearDown() override { qputenv("XDG_CONFIG_HOME", previousConfigHome); }

    // Opens the key, creating it when missing, and fails the test if that is refused.
    registry::Registry openedKey(const QString &path)
    {
        registry::Registry reg;
        EXPECT_TRUE(reg.openKey(path, true));
        return reg;
    }

    QString iniFile() const { return folder.filePath(QStringLiteral("ZMB.INI")); }

    QTemporaryDir folder;
    QByteArray previousConfigHome;
    TKolmSQLConnection connection;
};

TEST_F(KolmSQLConnectionSettingsTest, registryRoundTripKeepsFlagThresholdsAndTheFourValues)
{
    // The thresholds set here are stored as given, alongside the flag.
    connection.setDs_high(7);
    connection.setDs_middle(8);
    connection.setDs_low(9);
    connection.setBSlowConnection(true);
    EXPECT_EQ(connection.ds_high(), 7) << "without a registry read the flag changes no threshold";
    connection.SaveConnectionToRegistry(key);
    // Key lookup ignores case.
    EXPECT_TRUE(connection.fConnectionRegistryKeyExists(QStringLiteral("software\\kolm\\zmb")));

    registry::Registry params = openedKey(key + QStringLiteral("\\Params"));
    // Only host, database, user and password are written under Params.
    EXPECT_EQ(params.valueNames().size(), 4) << "the driver and the port are not stored";
    const QString stored = params.readString(QStringLiteral("Password"));
    // The stored password is scrambled into upper-case text rather than kept as given.
    EXPECT_EQ(stored, stored.toUpper());
    EXPECT_NE(stored, QStringLiteral("Grüße€"));

    TKolmSQLConnection loaded;
    loaded.setParams({QStringLiteral("DriverName=MariaDB")});
    // Reading keeps DriverName first and lists the stored values after it, in the order shown.
    loaded.ReadConnectionFromRegistry(key);
    EXPECT_TRUE(loaded.bSlowConnection());
    EXPECT_EQ(loaded.ds_high(), 7);
    EXPECT_EQ(loaded.ds_low(), 9);
    EXPECT_EQ(loaded.params(),
              (QStringList{"DriverName=MariaDB", "DataBase=essen", "HostName=dbserver",
                           "Password=Grüße€", "User_Name=zmb"}));
}

// With the slow flag set, missing, zero or negative thresholds fall back to 20, 50 and 100.
// Switching the flag off reloads the normal set from the key: 300 as stored, and 500 for the
// missing middle value. A non-numeric stored value then raises a registry exception.
TEST_F(KolmSQLConnectionSettingsTest, missingOrNonPositiveThresholdsReadAsTheirSetsDefaults)
{
    {
        registry::Registry reg = openedKey(key);
        reg.writeBool(QStringLiteral("LangsameVerbindung"), true);
        reg.writeInteger(QStringLiteral("DatenmengeHoch"), 300);
        reg.writeInteger(QStringLiteral("LangsameDatenmengeMittel"), 0);
        reg.writeInteger(QStringLiteral("LangsameDatenmengeNiedrig"), -4);
        openedKey(key + QStringLiteral("\\Params"));
    }
    connection.ReadConnectionFromRegistry(key);
    EXPECT_EQ(connection.ds_high(), 20);
    EXPECT_EQ(connection.ds_middle(), 50);
    EXPECT_EQ(connection.ds_low(), 100);

    connection.setBSlowConnection(false);
    EXPECT_EQ(connection.ds_high(), 300) << "the flag reloads the other set from the key";
    EXPECT_EQ(connection.ds_middle(), 500);

    openedKey(key).writeString(QStringLiteral("DatenmengeMittel"), QStringLiteral("viel"));
    EXPECT_THROW(connection.setBSlowConnection(false), registry::ERegistryException);
}

// Each Params value is matched by name without case to an existing parameter, keeping its place.
// New names such as ConnectTimeout are appended.
TEST_F(KolmSQLConnectionSettingsTest, theRegistryGivesEveryStoredValue)
{
    {
        registry::Registry reg = openedKey(key + QStringLiteral("\\Params"));
        reg.writeString(QStringLiteral("port"), QStringLiteral("3310"));
        reg.writeString(QStringLiteral("ConnectTimeout"), QStringLiteral("5"));
        reg.writeString(QStringLiteral("hostname"), QStringLiteral("neuer-server"));
    }
    connection.ReadConnectionFromRegistry(key);
    EXPECT_EQ(connection.params(), (QStringList{"DriverName=MariaDB", "HostName=neuer-server",
                                                "Port=3310", "DataBase=essen", "User_Name=zmb",
                                                "Password=Grüße€", "ConnectTimeout=5"}));
}

// The section name matches without case. Only host, database, user and password are read, so
// DriverName and LibraryName in the file are ignored.
TEST_F(KolmSQLConnectionSettingsTest, anIniSectionGivesOnlyTheFourValues)
{
    ini::IniFile ini(iniFile());
    ini.writeString(QStringLiteral("Verbindung"), QStringLiteral("DriverName"),
                    QStringLiteral("x"));
    ini.writeString(QStringLiteral("Verbindung"), QStringLiteral("LibraryName"),
                    QStringLiteral("y"));
    ini.writeString(QStringLiteral("Verbindung"), QStringLiteral("User_Name"),
                    QStringLiteral("max"));
    connection.ReadConnectionFromIni(iniFile(), QStringLiteral("verbindung"));
    EXPECT_EQ(connection.params(),
              (QStringList{"DriverName=MariaDB", "HostName=dbserver", "Port=3307", "DataBase=essen",
                           "User_Name=max", "Password=Grüße€"}));
}

// A missing key and a key without Params raise different messages. setBSlowConnection stores its
// flag before it reads the key.
TEST_F(KolmSQLConnectionSettingsTest, missingKeysRaiseAndTheKeyIsRememberedAnyway)
{
    try {
        connection.ReadConnectionFromRegistry(key);
        ADD_FAILURE();
    } catch (const core::Exception &error) {
        EXPECT_EQ(error.message(), "Keine SQLConnection-Konfiguration gefunden!");
    }
    EXPECT_THROW(connection.setBSlowConnection(true), core::Exception);
    EXPECT_TRUE(connection.bSlowConnection()) << "the flag is stored before the key is looked for";

    openedKey(key);
    try {
        connection.ReadConnectionFromRegistry(key);
        ADD_FAILURE();
    } catch (const core::Exception &error) {
        EXPECT_EQ(error.message(), "Keine SQLConnection-Parameter gefunden!");
    }
}

// Plain sections hold the four values in a fixed order, keeping an empty password. The encoded
// variant scrambles every value with fCodepasswort, not only the password. Reading a missing
// section leaves the parameters as they were.
TEST_F(KolmSQLConnectionSettingsTest, iniSectionsHoldTheFourValuesInOrderScrambledAsAsked)
{
    connection.setParamValue(QStringLiteral("Password"), QString());
    connection.SaveConnectionToIni(iniFile(), QStringLiteral("Database"));
    QFile file(iniFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Database]\nHostName=dbserver\nDataBase=essen\n"
                                         "User_Name=zmb\nPassword=\n"));
    file.close();

    ini::IniFile ini(iniFile());
    connection.setParamValue(QStringLiteral("Password"), QStringLiteral("geheim"));
    connection.SaveConnectionToIniEncode(ini, QStringLiteral("Kodiert"));
    EXPECT_EQ(ini.readString(QStringLiteral("Kodiert"), QStringLiteral("HostName"), {}),
              QString::fromLatin1(fCodepasswort("dbserver")));

    TKolmSQLConnection loaded;
    loaded.ReadConnectionFromIniDecode(ini, QStringLiteral("Kodiert"));
    EXPECT_EQ(loaded.params(), (QStringList{"HostName=dbserver", "DataBase=essen", "User_Name=zmb",
                                            "Password=geheim"}));
    loaded.ReadConnectionFromIni(iniFile(), QStringLiteral("Database"));
    EXPECT_EQ(loaded.paramValue(u"Password"), QString());
    loaded.ReadConnectionFromIni(iniFile(), QStringLiteral("Fehlt"));
    EXPECT_EQ(loaded.params().size(), 4);
}

// An over-long stored password raises EPasswordError. The host read from the same section is not
// applied.
TEST_F(KolmSQLConnectionSettingsTest, anOverLongStoredValueIsRefused)
{
    ini::IniFile ini(iniFile());
    ini.writeString(QStringLiteral("Database"), QStringLiteral("HostName"), QStringLiteral("neu"));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Password"), QString(168, u'A'));
    EXPECT_THROW(connection.ReadConnectionFromIni(iniFile(), QStringLiteral("Database")),
                 EPasswordError);
    EXPECT_EQ(connection.paramValue(u"HostName"), "dbserver") << "nothing is taken over";

    openedKey(key);
    openedKey(key + QStringLiteral("\\Params"))
        .writeString(QStringLiteral("Password"), QString(170, u'0'));
    EXPECT_THROW(connection.ReadConnectionFromRegistry(key), EPasswordError);
}

} // namespace
