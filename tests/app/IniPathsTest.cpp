/*
 * Checks where TIniPaths puts the connection INI and the user INI, with temporary folders serving
 * as the program folder and as PROGRAMDATA. Also checks how TDBConnectionSetup and TDataModuleMain
 * write and read back the stored password. SetUp points PROGRAMDATA at the temporary folder and
 * TearDown restores the earlier value, so the tests never touch the real folder.
 */
#include "app/core/IniPaths.h"
#include "app/core/DBConnectionSetup.h"
#include "app/core/DMMain.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("PROGRAMDATA");
        qputenv("PROGRAMDATA", programData.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PROGRAMDATA", m_saved); }

    // The user INI lies in a fixed subfolder of PROGRAMDATA.
    QString userIni() const { return programData.filePath(QStringLiteral("Zambrino/ZMB.ini")); }

    QTemporaryDir programFolder;
    QTemporaryDir programData;

private:
    QByteArray m_saved;
};

} // namespace

TEST_F(IniPathsTest, WritableProgramFolderHoldsTheConnectionIniNamedLikeTheProgram)
{
    // Given the program path without an extension, the connection INI sits beside it as ZMB.INI.
    const TIniPaths paths(programFolder.filePath(QStringLiteral("ZMB")));
    EXPECT_EQ(paths.pGetINIPath(), programFolder.filePath(QStringLiteral("ZMB.INI")));
    // The chk.tmp file written to probe the folder is removed again.
    EXPECT_FALSE(QFile::exists(programFolder.filePath(QStringLiteral("chk.tmp"))));
    EXPECT_EQ(paths.fsUserIniPath(), userIni());
    // Asking for the user INI path creates its folder.
    EXPECT_TRUE(QDir(programData.filePath(QStringLiteral("Zambrino"))).exists());
}

TEST_F(IniPathsTest, FolderThatTakesNoFileSendsTheConnectionIniToTheUserIni)
{
    // Not even root may create a file in /proc.
    const TIniPaths paths(QStringLiteral("/proc/ZMB"));
    // The probe reports /proc as not writable, so the connection INI goes to the user INI path.
    EXPECT_FALSE(TIniPaths::IsDirectoryWriteable(QStringLiteral("/proc")));
    EXPECT_EQ(paths.pGetINIPath(), userIni());
}

TEST_F(IniPathsTest, LeftoverProbeFileMakesTheProbeFailAndStays)
{
    QFile leftover(programFolder.filePath(QStringLiteral("chk.tmp")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const TIniPaths paths(programFolder.filePath(QStringLiteral("ZMB")));
    // A chk.tmp already present makes the folder count as not writable, and the probe leaves that
    // file in place.
    EXPECT_EQ(paths.pGetINIPath(), userIni());
    EXPECT_TRUE(leftover.exists());
}

TEST_F(IniPathsTest, EmptyProgramDataFallsBackToTheConfigHome)
{
    qputenv("PROGRAMDATA", QByteArray());
    // With PROGRAMDATA empty, a folder is still found, and the user INI lies outside the temporary
    // one.
    EXPECT_NE(TIniPaths(QStringLiteral("/proc/ZMB")).fsProgramDataFolder(), QString());
    EXPECT_FALSE(
        TIniPaths(QStringLiteral("/proc/ZMB")).fsUserIniPath().startsWith(programData.path()));
}

TEST_F(IniPathsTest, StoredSettingsKeepThePasswordScrambledInAFileOnlyTheOwnerReads)
{
    TDataModuleMain dm(TIniPaths(programFolder.filePath(QStringLiteral("ZMB"))));
    TDBConnectionSetup setup(dm);
    setup.pSave({QStringLiteral("db.local"), QStringLiteral("zmb"), QStringLiteral("geheim"),
                 QStringLiteral("essen")});
    const QString file = dm.pGetINIPath();
    const ini::IniFile aIni(file);
    // The password is not stored as typed.
    EXPECT_NE(aIni.readString(QStringLiteral("Database"), QStringLiteral("Password"), QString()),
              QStringLiteral("geheim"));
    // Exactly these four keys are written, in this order.
    EXPECT_EQ(aIni.readSection(QStringLiteral("Database")),
              (QStringList{QStringLiteral("HostName"), QStringLiteral("User_Name"),
                           QStringLiteral("Password"), QStringLiteral("DataBase")}));
    // Neither the group nor others may read the file.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Reading the settings back unscrambles the password.
    EXPECT_EQ(setup.fStoredValues().Password, QStringLiteral("geheim"));
}

TEST_F(IniPathsTest, EmptyPasswordIsStoredAsAnEmptyValue)
{
    TDataModuleMain dm(TIniPaths(programFolder.filePath(QStringLiteral("ZMB"))));
    TDBConnectionSetup(dm).pSave(
        {QStringLiteral("h"), QStringLiteral("u"), QString(), QStringLiteral("d")});
    // The default "missing" tells an absent key apart from an empty value.
    EXPECT_EQ(ini::IniFile(dm.pGetINIPath())
                  .readString(QStringLiteral("Database"), QStringLiteral("Password"),
                              QStringLiteral("missing")),
              QString());
}

TEST_F(IniPathsTest, PasswordTheFileCannotHoldWritesNothing)
{
    TDataModuleMain dm(TIniPaths(programFolder.filePath(QStringLiteral("ZMB"))));
    EXPECT_ANY_THROW(TDBConnectionSetup(dm).pSave(
        {QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("\u4e2d"), QStringLiteral("d")}));
    // A password the file cannot hold aborts the save before any file is created.
    EXPECT_FALSE(QFile::exists(dm.pGetINIPath()));
}

TEST_F(IniPathsTest, DamagedStoredPasswordReadsAsEmpty)
{
    ini::IniFile aIni(programFolder.filePath(QStringLiteral("ZMB.INI")));
    aIni.writeString(QStringLiteral("Database"), QStringLiteral("Password"), QString(70000, u'A'));
    // An over-long stored password reads as empty instead of failing.
    EXPECT_EQ(TDataModuleMain::fsStoredPassword(aIni), QString());
}
