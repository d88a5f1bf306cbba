/*
 * Checks the ini file wrapper against real files in a fresh temporary folder. Each test writes raw
 * bytes through the fixture, or starts with no file, then drives an ini::IniFile. It compares what
 * the object reads back, or the exact bytes left on disk. Beyond reading and writing, the tests
 * cover case-blind names, where new keys and sections go, number parsing, file creation and
 * permissions, the text encoding, refused names, a second object writing the same file, and how
 * long a large section takes.
 */
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <sys/stat.h>

namespace {

// Gives the permission bits of a file or folder, or 0 when stat fails, so a missing file never
// matches an expected mode such as 0600.
unsigned modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class IniFileTest : public ::testing::Test
{
protected:
    // Every test uses the same file name in its own temporary folder, so tests cannot see each
    // other's files.
    QString path(const QString &name = QStringLiteral("ZMB.INI")) const
    {
        return dir.filePath(name);
    }

    // The ASSERT only stops this helper, so a test that needs the file must not go on to rely on
    // bytes that were never written.
    void writeFile(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // An unreadable or missing file gives an empty array, which makes a byte comparison fail
    // rather than crash.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, namesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    writeFile("[Database]\nHostName=server1\n");
    ini::IniFile ini(path());

    EXPECT_EQ(ini.readString(QStringLiteral("DATABASE"), QStringLiteral("hostname"), {}),
              QStringLiteral("server1"));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("database")));

    // The write is matched to the existing section and key whatever their case, and the file keeps
    // the spelling it already had rather than taking the caller's.
    ini.writeString(QStringLiteral("dataBASE"), QStringLiteral("HOSTNAME"),
                    QStringLiteral("server2"));
    EXPECT_EQ(fileBytes(), QByteArray("[Database]\nHostName=server2\n"));
}

TEST_F(IniFileTest, newKeysJoinTheEndOfTheirSectionAndNewSectionsTheEndOfTheFile)
{
    writeFile("; Verbindung\n[Database]\nHostName=a\n\n[FormMain]\nX=1\n");
    ini::IniFile ini(path());

    // The new key goes right after the last key of its section, before the blank line that ends
    // it, and the leading comment line is kept.
    ini.writeString(QStringLiteral("Database"), QStringLiteral("User_Name"), QStringLiteral("b"));
    // An unknown section is added at the end of the file, after a separating blank line.
    ini.writeInteger(QStringLiteral("Sortierung"), QStringLiteral("ABC"), 2);
    // An empty value is still written, as "Password=" with nothing after the sign.
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Password"), QString());

    EXPECT_EQ(fileBytes(), QByteArray("; Verbindung\n[Database]\nHostName=a\nUser_Name=b\n"
                                      "Password=\n\n[FormMain]\nX=1\n\n[Sortierung]\nABC=2\n"));
    // Key names come back in file order with their stored spelling, and the section name is
    // matched whatever its case.
    EXPECT_EQ(ini.readSection(QStringLiteral("database")),
              (QStringList{QStringLiteral("HostName"), QStringLiteral("User_Name"),
                           QStringLiteral("Password")}));
    EXPECT_EQ(ini.readSectionValues(QStringLiteral("Database")),
              (QStringList{QStringLiteral("HostName=a"), QStringLiteral("User_Name=b"),
                           QStringLiteral("Password=")}));
}

TEST_F(IniFileTest, valuesAreReadAsTheProfileRulesSay)
{
    // The first key line has spaces around the name and value and quotes around the value; a later
    // line repeats the key, and one line is commented out with a semicolon.
    writeFile("[S]\n  Key = \" padded \" \nEq=a=b\nKey=second\n;Hidden=1\nEmpty=\n");
    ini::IniFile ini(path());

    // The spaces around the sign and the outer quotes are removed, while the spaces inside the
    // quotes stay.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("key"), {}),
              QStringLiteral(" padded "));
    // Only the first equals sign splits key from value, so the value keeps the second one.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("Eq"), {}), QStringLiteral("a=b"));
    // A semicolon line is a comment, so its key is missing and the default comes back.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("Hidden"), QStringLiteral("d")),
              QStringLiteral("d"));
    // A key that is present but empty reads as an empty string, not as the default.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("Empty"), QStringLiteral("d")),
              QString());
    // Three names, Key, Eq and Empty: the repeated Key counts once and the comment line not at
    // all.
    EXPECT_EQ(ini.readSection(QStringLiteral("S")).size(), 3);
}

TEST_F(IniFileTest, integersAndBooleans)
{
    ini::IniFile ini(path());
    ini.writeBool(QStringLiteral("FormMain"), QStringLiteral("An"), true);
    ini.writeBool(QStringLiteral("FormMain"), QStringLiteral("Aus"), false);
    // Booleans are stored as 1 and 0.
    EXPECT_EQ(fileBytes(), QByteArray("[FormMain]\nAn=1\nAus=0\n"));

    struct Case
    {
        const char *stored;
        int expected;
    };
    // Decimal, a leading minus, hex with "$" or "0x", and 0xFFFFFFFF wrapping to -1. Text, an
    // empty value, a number too large for an int and a fraction all give the default 99.
    const Case cases[] = {{"42", 42},   {"-7", -7},          {"$1F", 31},
                          {"0x1f", 31}, {"0xFFFFFFFF", -1},  {"abc", 99},
                          {"", 99},     {"99999999999", 99}, {"1.5", 99}};
    for (const Case &c : cases) {
        ini.writeString(QStringLiteral("N"), QStringLiteral("V"), QString::fromLatin1(c.stored));
        EXPECT_EQ(ini.readInteger(QStringLiteral("N"), QStringLiteral("V"), 99), c.expected)
            << c.stored;
    }

    // Only numbers count as booleans: "true" is not one and gives false here, while any number
    // other than zero, such as 2, is true.
    ini.writeString(QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("true"));
    EXPECT_FALSE(ini.readBool(QStringLiteral("N"), QStringLiteral("B"), false));
    ini.writeString(QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("N"), QStringLiteral("B"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("N"), QStringLiteral("Missing"), true));
}

// Reading a missing file only gives defaults. The file comes into being on the first write,
// readable and writable by its owner alone.
TEST_F(IniFileTest, aMissingFileReadsDefaultsAndIsCreatedForItsOwnerOnly)
{
    ini::IniFile ini(path());
    EXPECT_EQ(
        ini.readString(QStringLiteral("Database"), QStringLiteral("HostName"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Database")));
    EXPECT_TRUE(ini.readSection(QStringLiteral("Database")).isEmpty());
    EXPECT_FALSE(QFile::exists(path()));

    ini.writeString(QStringLiteral("Database"), QStringLiteral("Password"), QStringLiteral("x"));
    EXPECT_EQ(modeOf(path()), 0600u);

    // The parent folder does not exist, so the write cannot create the file and must throw.
    ini::IniFile nowhere(dir.filePath(QStringLiteral("fehlt/ZMB.INI")));
    EXPECT_THROW(nowhere.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")),
                 ini::EIniFileException);
}

TEST_F(IniFileTest, anExistingFileKeepsItsPermissionsAndLineEnds)
{
    // Lines end in CR LF, and the group and others get read access.
    writeFile("[S]\r\nA=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);

    // A temporary object writes once and is destroyed. The new line must take the file's CR LF
    // ending, and the mode must stay 0644.
    ini::IniFile(path()).writeString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2"));

    EXPECT_EQ(fileBytes(), QByteArray("[S]\r\nA=1\r\nB=2\r\n"));
    EXPECT_EQ(modeOf(path()), 0644u);
}

TEST_F(IniFileTest, textIsStoredInWindows1252AndWhatItCannotHoldIsRefused)
{
    ini::IniFile ini(path());
    // The expected bytes hold both the key and the value in Windows-1252, one byte per character,
    // and reading them back with a different case gives the original text.
    ini.writeString(QStringLiteral("Sortierung"), QStringLiteral("MÜL"), QStringLiteral("5 €"));
    EXPECT_EQ(fileBytes(), QByteArray("[Sortierung]\nM\xDCL=5 \x80\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("sortierung"), QStringLiteral("mÜl"), {}),
              QStringLiteral("5 €"));

    // All four refused writes below must leave these bytes as they are.
    const QByteArray before = fileBytes();
    // The first character of this key has no Windows-1252 form.
    EXPECT_THROW(ini.writeString(QStringLiteral("Sortierung"), QStringLiteral("Łukasz"),
                                 QStringLiteral("1")),
                 ini::EIniFileException);
    // The write is refused because a line break would split the value, an equals sign would split
    // the key, and a closing bracket would end the section header early.
    EXPECT_THROW(ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\nb")),
                 ini::EIniFileException);
    EXPECT_THROW(ini.writeString(QStringLiteral("S"), QStringLiteral("K=1"), QStringLiteral("a")),
                 ini::EIniFileException);
    EXPECT_THROW(ini.writeString(QStringLiteral("S]"), QStringLiteral("K"), QStringLiteral("a")),
                 ini::EIniFileException);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IniFileTest, aWriteKeepsWhatAnotherWriterStoredMeanwhile)
{
    // Two objects on one file, as if two programs shared it. Each write loads the file again, so
    // first's second write keeps the section that second added in between, and each object reads
    // the other's values.
    ini::IniFile first(path());
    ini::IniFile second(path());
    first.writeString(QStringLiteral("Database"), QStringLiteral("HostName"), QStringLiteral("a"));
    second.writeString(QStringLiteral("FormMain"), QStringLiteral("X"), QStringLiteral("1"));
    first.writeString(QStringLiteral("Database"), QStringLiteral("DataBase"), QStringLiteral("b"));

    EXPECT_EQ(second.readString(QStringLiteral("Database"), QStringLiteral("DataBase"), {}),
              QStringLiteral("b"));
    EXPECT_EQ(first.readString(QStringLiteral("FormMain"), QStringLiteral("X"), {}),
              QStringLiteral("1"));
}

// Every read loads the file again, so each must take time in proportion to the file's size; a
// bloated section must not freeze the program's start.
TEST_F(IniFileTest, aHugeSectionIsReadAndWrittenInLinearTime)
{
    // 32000 keys make a file of over 300 KB, big enough that work growing with the square of the
    // line count would overrun the 250 ms limit.
    constexpr int keys = 32000;
    QByteArray bytes("[Database]\nHostName=a\n\n[Gross]\n");
    for (int i = 0; i < keys; ++i)
        bytes += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i % 10) + "\n";
    // KEY17 repeats Key17 in another case and with another value, after the last numbered key.
    bytes += "KEY17=doppelt\n\n[Ende]\nX=1\n";
    writeFile(bytes);
    ASSERT_GT(bytes.size(), 300000);
    ini::IniFile ini(path());
    const QString section = QStringLiteral("GROSS");

    // CPU time of this thread, so that a loaded machine does not make a linear read look slow.
    const auto cpuMilliseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    // Runs one operation and fails with its label if it used more than 250 ms of this thread's CPU
    // time.
    const auto timed = [&](const char *what, const auto &operation) {
        const qint64 start = cpuMilliseconds();
        operation();
        EXPECT_LT(cpuMilliseconds() - start, 250) << what;
    };
    timed("last key", [&] {
        EXPECT_EQ(ini.readString(section, QStringLiteral("kEy31999"), {}), QStringLiteral("9"));
    });
    timed("missing key", [&] { EXPECT_EQ(ini.readInteger(section, QStringLiteral("K"), 7), 7); });
    timed("keys", [&] {
        const QStringList names = ini.readSection(section);
        // 32000 names although the section has 32001 key lines, because KEY17 is the same key as
        // Key17.
        ASSERT_EQ(names.size(), keys) << "a key's second line counts once";
        EXPECT_EQ(names.back(), QStringLiteral("Key31999"));
    });
    timed("values", [&] {
        const QStringList values = ini.readSectionValues(section);
        ASSERT_EQ(values.size(), keys);
        // Key17 holds 17 % 10, which is 7, so the value from the first line wins over "doppelt".
        EXPECT_EQ(values[17], QStringLiteral("Key17=7")) << "the first line of a key counts";
    });
    timed("section", [&] { EXPECT_TRUE(ini.sectionExists(QStringLiteral("ende"))); });
    timed("new key", [&] { ini.writeString(section, QStringLiteral("Neu"), QStringLiteral("1")); });
    // The new key follows the section's last line, the repeated KEY17, and comes before the blank
    // line and the next section.
    EXPECT_TRUE(fileBytes().endsWith("KEY17=doppelt\nNeu=1\n\n[Ende]\nX=1\n"));
}

} // namespace
