/*
 * Tests TVersInfo against the version record built into this test program itself. Each test names
 * the running executable. ReplacedOwnRecord registers a changed copy of that record for one scope,
 * so missing or altered parts can be tried, and restores the original when the scope ends. errorOf
 * turns an EVersInfoError into its message, so expected failure texts compare directly.
 */
#include "base/VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString ownExecutable()
{
    return QCoreApplication::applicationFilePath();
}

// Puts another record in place of this test program's own for the duration of a test.
class ReplacedOwnRecord
{
public:
    explicit ReplacedOwnRecord(const std::function<void(core::VersionResource &)> &change)
        : m_original(*core::readVersionResource(ownExecutable()))
    {
        core::VersionResource replaced = m_original;
        change(replaced);
        // TVersInfo reads this changed copy until the destructor registers the original again.
        core::registerOwnVersionResource(replaced);
    }
    ~ReplacedOwnRecord() { core::registerOwnVersionResource(m_original); }

private:
    core::VersionResource m_original;
};

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EVersInfoError &error) {
        return error.message();
    }
    // Marks a call that returned normally; other exception types are not caught here.
    return QStringLiteral("(no error)");
}

} // namespace

TEST(VersionInfoTest, readsTheCompiledInRecordOfItsOwnProgram)
{
    TVersInfo info;
    info.SetFileName(ownExecutable());
    // The dotted numbers come from the fixed part, while FileVersion is the string-table text with
    // commas. KolmVersionInfo gives major.minor with a two-digit minor part.
    EXPECT_EQ(info.ModuleVersionNumber(), QStringLiteral("5.1.2.0"));
    EXPECT_EQ(info.ModuleProductVersion(), QStringLiteral("5.1.2.0"));
    EXPECT_EQ(info.FileVersion(), QStringLiteral("5, 1, 2, 0"));
    EXPECT_EQ(info.KolmVersionInfo(), QStringLiteral("5.01"));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Zambrino Test"));
    EXPECT_EQ(info.Description(), QStringLiteral("Basistests"));
    EXPECT_EQ(info.Trademarks(), QString()) << "LegalTrademarks is not Trademarks";
    EXPECT_EQ(info.Comments(), QString());
    EXPECT_EQ(info.LanguageID(), 0x0407);
    EXPECT_EQ(info.CharSet(), 1252);
    EXPECT_EQ(info.LanguageName(), QStringLiteral("Deutsch (Deutschland)"));
    EXPECT_EQ(info.ModuleFlagsMask(), 0x3F);
    EXPECT_EQ(info.ModuleType(), 1);
}

TEST(VersionInfoTest, aBareNameIsFoundInTheProgramsFolder)
{
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // An empty current folder, so only a lookup in the program's own folder can find the bare
    // name.
    QDir::setCurrent(elsewhere.path());
    TVersInfo info;
    EXPECT_NO_THROW(info.SetFileName(QFileInfo(ownExecutable()).fileName()));
    QDir::setCurrent(previous);
    EXPECT_EQ(info.ProductName(), QStringLiteral("ZMB Tests"));
}

TEST(VersionInfoTest, failuresRaiseTheirEnglishTextsWithTheBareFileName)
{
    QTemporaryFile plainFile;
    ASSERT_TRUE(plainFile.open());
    const QString plainName = QFileInfo(plainFile.fileName()).fileName();

    TVersInfo info;
    // Only the part after the last path separator appears in the text, here after backslashes,
    // giving nix.dll.
    EXPECT_EQ(errorOf([&] { info.SetFileName(QStringLiteral("D:\\x\\nix.dll")); }),
              QStringLiteral("File nix.dll not found or not accessible"));
    // An empty name leaves two blanks in the message.
    EXPECT_EQ(errorOf([&] { info.SetFileName(QString()); }),
              QStringLiteral("File  not found or not accessible"));
    // After the empty name is set, reads report that no file is specified.
    EXPECT_EQ(errorOf([&] { info.FileVersion(); }), QStringLiteral("No file specified"));
    EXPECT_EQ(errorOf([&] { info.SetFileName(plainFile.fileName()); }),
              QStringLiteral("File %1 has no version information").arg(plainName));
}

TEST(VersionInfoTest, afterAFailedLoadEveryReadIsEmpty)
{
    TVersInfo info;
    info.SetFileName(ownExecutable());
    ASSERT_EQ(info.LanguageID(), 0x0407);
    // The failed name is kept, but every read then gives empty text or zero instead of the earlier
    // file's values, without throwing.
    EXPECT_THROW(info.SetFileName(QStringLiteral("/nonexistent/nix.dll")), EVersInfoError);
    EXPECT_EQ(info.FileName(), QStringLiteral("/nonexistent/nix.dll"));
    EXPECT_EQ(info.ModuleVersionNumber(), QString());
    EXPECT_EQ(info.KolmVersionInfo(), QString());
    EXPECT_EQ(info.ModuleFlags(), 0);
    EXPECT_EQ(info.FileVersion(), QString());
    EXPECT_EQ(info.LanguageName(), QString());
    EXPECT_EQ(info.LanguageID(), 0);
    EXPECT_TRUE(info.VersionInfo().isEmpty());
}

TEST(VersionInfoTest, listsCarryATitleLineOnlyWhenAsked)
{
    TVersInfo info;
    info.SetFileName(ownExecutable());
    // Ten keys, each spaced by AddSpace, so OriginalFileName reads Original File Name at index 6.
    EXPECT_EQ(info.VersionKeys().size(), 10);
    EXPECT_EQ(info.VersionKeys().at(6), QStringLiteral("Original File Name"));
    EXPECT_EQ(info.VersionInfo().size(), 10);

    // A title entry goes first in both lists and shifts each value one place, so index 3 holds
    // what was index 2.
    info.SetIncludeTitles(true);
    ASSERT_EQ(info.VersionKeys().size(), 11);
    EXPECT_EQ(info.VersionKeys().front(), QStringLiteral("Version Key"));
    ASSERT_EQ(info.VersionInfo().size(), 11);
    EXPECT_EQ(info.VersionInfo().front(), QStringLiteral("Version Description"));
    EXPECT_EQ(info.VersionInfo().at(3), QStringLiteral("5, 1, 2, 0"));

    // Turning titles off returns to ten entries starting at Company Name.
    info.SetIncludeTitles(false);
    EXPECT_EQ(info.VersionKeys().size(), 10);
    EXPECT_EQ(info.VersionKeys().front(), QStringLiteral("Company Name"));
}

TEST(VersionInfoTest, aRecordWithoutTranslationTableRaisesOnLanguageDependentReads)
{
    // Reads that depend on a language pair throw this text, while ModuleVersionNumber comes from
    // the fixed part and still works.
    ReplacedOwnRecord noTranslations([](core::VersionResource &r) { r.translations.clear(); });
    TVersInfo info;
    info.SetFileName(ownExecutable());
    const QString text = QStringLiteral("Cannot read translation table for file %1")
                             .arg(QFileInfo(ownExecutable()).fileName());
    EXPECT_EQ(errorOf([&] { info.FileVersion(); }), text);
    EXPECT_EQ(errorOf([&] { info.LanguageID(); }), text);
    EXPECT_EQ(errorOf([&] { info.VersionInfo(); }), text);
    EXPECT_EQ(info.ModuleVersionNumber(), QStringLiteral("5.1.2.0"));
}

TEST(VersionInfoTest, aRecordWithoutFixedPartGivesEmptyVersionsWithoutError)
{
    // Without the fixed part its values read as empty or zero, while FileVersion still comes from
    // the string table.
    ReplacedOwnRecord noFixedPart([](core::VersionResource &r) { r.fixedFileInfo.reset(); });
    TVersInfo info;
    info.SetFileName(ownExecutable());
    EXPECT_EQ(info.ModuleVersionNumber(), QString());
    EXPECT_EQ(info.KolmVersionInfo(), QString());
    EXPECT_EQ(info.ModuleType(), 0);
    EXPECT_EQ(info.FileVersion(), QStringLiteral("5, 1, 2, 0"));
}

TEST(VersionInfoTest, shortVersionPadsTheMinorPartToTwoDigits)
{
    const std::vector<std::pair<quint32, QString>> cases = {
        {0x00010005, QStringLiteral("1.05")},
        {0x0002000A, QStringLiteral("2.10")},
        {0x0002007B, QStringLiteral("2.123")},
    };
    // The high word of dwFileVersionMS is the major part and the low word the minor part.
    // 0x0002000A gives 2 and 10, so 2.10; 0x00010005 is padded to 1.05; 0x0002007B has three
    // digits, 123, and is not cut.
    for (const auto &[versionMS, text] : cases) {
        // Scoped inside the loop, so each case's record is restored before the next case.
        ReplacedOwnRecord version([versionMS](core::VersionResource &r) {
            r.fixedFileInfo->dwFileVersionMS = versionMS;
        });
        TVersInfo info;
        info.SetFileName(ownExecutable());
        EXPECT_EQ(info.KolmVersionInfo(), text);
    }
}

TEST(VersionInfoTest, addSpaceSeparatesWordsAtCapitals)
{
    // A blank goes before each capital after the first. A word with a single capital, and the
    // empty string, stay unchanged.
    EXPECT_EQ(TVersInfo::AddSpace(QStringLiteral("OriginalFileName")),
              QStringLiteral("Original File Name"));
    EXPECT_EQ(TVersInfo::AddSpace(QStringLiteral("Comments")), QStringLiteral("Comments"));
    EXPECT_EQ(TVersInfo::AddSpace(QString()), QString());
}
