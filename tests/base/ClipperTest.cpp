/*
 * Checks the Clipper helper routines against tables of inputs and expected results. The routines
 * cover trimming and padding text, searching from the right, integer and hex parsing, path and
 * version helpers, rounding, temporary files, shell starts and the message box routines.
 * MessageBoxRecorder captures every box shown while it lives, so expectations can cover a box's
 * text, type, buttons, caption, position and the answer it returns. FixedShellResult swaps in a
 * shell executor that returns a fixed code for as long as the object lives.
 */
#include "base/Clipper.h"
#include "platform/shell/Shell.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace forms;

namespace {

// Answers every shell start with a fixed result instead of starting anything.
class FixedShellResult
{
public:
    // Installs a lambda that ignores its three arguments and keeps the executor it replaced; the
    // destructor puts that one back, so the replacement lasts only for the object's scope.
    explicit FixedShellResult(int result)
        : m_previous(shell::setShellExecutor(
              [result](const QString &, const QString &, const QString &) { return result; }))
    {}
    ~FixedShellResult() { shell::setShellExecutor(std::move(m_previous)); }

private:
    shell::ShellExecutor m_previous;
};

} // namespace

TEST(ClipperTest, allTrimCutsBlanksLeftAndBlanksAndNulsRight)
{
    const QChar nul(0);
    // Blanks are cut on both sides and NULs after text on the right, as "ab" plus two NULs gives
    // "ab"; a lone NUL, or a blank followed by a NUL, is expected to keep the NUL.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("  a b  "), QStringLiteral("a b")},
        {QStringLiteral("ab") + nul + nul, QStringLiteral("ab")},
        {QStringLiteral(" ") + nul, QString(nul)},
        {QString(nul), QString(nul)},
        {QStringLiteral("x"), QStringLiteral("x")},
    };
    for (const auto &[text, trimmed] : cases)
        EXPECT_EQ(AllTrim(text), trimmed) << text.toStdString();
}

TEST(ClipperTest, rightPosFindsTheLastOccurrence)
{
    // Positions are 1-based and 0 means not found. The "." in "ZMB.ini.bak" is found at 8, the
    // second dot. An empty substring gives the length plus one, 4 for "abc". The search is
    // case-sensitive, so "A" is not found in "abc".
    const std::vector<std::tuple<QString, QString, int>> cases = {
        {QStringLiteral("."), QStringLiteral("ZMB.ini.bak"), 8},
        {QStringLiteral("x"), QStringLiteral("abc"), 0},
        {QStringLiteral("abcd"), QStringLiteral("abc"), 0},
        {QString(), QStringLiteral("abc"), 4},
        {QStringLiteral("ab"), QStringLiteral("abxab"), 4},
        {QStringLiteral("a"), QStringLiteral("abc"), 1},
        {QStringLiteral("A"), QStringLiteral("abc"), 0},
    };
    for (const auto &[sub, text, position] : cases)
        EXPECT_EQ(S_RightPos(sub, text), position)
            << sub.toStdString() << " in " << text.toStdString();
}

TEST(ClipperTest, textHelpers)
{
    // Left padding reaches the width but never truncates. DigitsOnly drops circled, superscript
    // and Arabic-Indic digits, and Upper leaves ß as it is instead of expanding it.
    EXPECT_EQ(S_FillUpL(QStringLiteral("7"), 2, QLatin1Char('0')), QStringLiteral("07"));
    EXPECT_EQ(S_FillUpL(QStringLiteral("123"), 2, QLatin1Char('0')), QStringLiteral("123"));
    EXPECT_EQ(S_FillUpL(QString(), 3, QLatin1Char('*')), QStringLiteral("***"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("Tel. 1-23")), QStringLiteral("123"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("①²٣")), QString());
    EXPECT_EQ(Upper(QStringLiteral("größe")), QStringLiteral("GRÖßE"));
}

TEST(ClipperTest, isIntegerAcceptsSignedDecimalIntegersOfThirtyTwoBitsWithoutAnyMessage)
{
    // The recorder lives through every call, so the final count of 0 shows no box was raised for
    // rejected input.
    MessageBoxRecorder boxes;
    // The range is exactly 32 bits: 2147483647 and -2147483648 pass, 2147483648 fails. A leading
    // plus is allowed, but a leading blank or a lone sign is not.
    const std::vector<std::pair<QString, bool>> cases = {
        {QString(), false},
        {QStringLiteral("1.5"), false},
        {QStringLiteral("-12"), true},
        {QStringLiteral("+7"), true},
        {QStringLiteral("2147483647"), true},
        {QStringLiteral("-2147483648"), true},
        {QStringLiteral("2147483648"), false},
        {QStringLiteral(" 1"), false},
        {QStringLiteral("12a"), false},
        {QStringLiteral("-"), false},
    };
    for (const auto &[text, integer] : cases)
        EXPECT_EQ(IsInteger(text), integer) << text.toStdString();
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ClipperTest, pathHelpers)
{
    // The name is taken after the last backslash, slash or drive colon and loses only its last
    // extension. "a.b.c" gives "a.b", while a dot in a folder name such as "a.b" is not taken as
    // an extension.
    const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("D:\\Programme\\prog.exe"), QStringLiteral("prog")},
        {QStringLiteral("D:\\a.b\\datei"), QStringLiteral("datei")},
        {QStringLiteral("a.b.c"), QStringLiteral("a.b")},
        {QStringLiteral(".ini"), QString()},
        {QStringLiteral("D:prog.exe"), QStringLiteral("prog")},
        {QStringLiteral("/opt/zmb.d/ZMB"), QStringLiteral("ZMB")},
    };
    for (const auto &[path, name] : names)
        EXPECT_EQ(ExtractFileNameOhneExt(path), name) << path.toStdString();

    // An empty path becomes "/"; a trailing slash is added only when the path ends in neither
    // slash nor backslash.
    EXPECT_EQ(fBackslashAnPfad(QString()), QStringLiteral("/"));
    EXPECT_EQ(fBackslashAnPfad(QStringLiteral("/var/log")), QStringLiteral("/var/log/"));
    EXPECT_EQ(fBackslashAnPfad(QStringLiteral("/var/log/")), QStringLiteral("/var/log/"));
    EXPECT_EQ(fBackslashAnPfad(QStringLiteral("D:\\")), QStringLiteral("D:\\"));
}

TEST(ClipperTest, auditFieldsAreRecognisedInAnyCase)
{
    // The four audit names are matched whole and in any case; a longer name like MODUSERX does not
    // match.
    EXPECT_FALSE(fbFieldIsNoMODField(QStringLiteral("modzeit")));
    EXPECT_FALSE(fbFieldIsNoMODField(QStringLiteral("ModIp")));
    EXPECT_FALSE(fbFieldIsNoMODField(QStringLiteral("MODPLATZ")));
    EXPECT_FALSE(fbFieldIsNoMODField(QStringLiteral("MODUSER")));
    EXPECT_TRUE(fbFieldIsNoMODField(QStringLiteral("MODUSERX")));
    EXPECT_TRUE(fbFieldIsNoMODField(QStringLiteral("Name")));
}

TEST(ClipperTest, roundExtendedRoundsTheWrittenDigitsHalfAwayFromZero)
{
    struct Case
    {
        long double value;
        quint8 decimals;
        long double rounded;
    };
    // Rounding works on the written decimal digits, half away from zero. So 2.675 gives 2.68 even
    // when passed as a double lying just below it, -2.5 gives -3, and 1e300 comes back unchanged.
    const std::vector<Case> cases = {
        {2.675L, 2, 2.68L},
        {1.005L, 2, 1.01L},
        {2.675, 2, 2.68L}, // a double holding 2.67499999999999982236431605997495353221893310546875
        {-0.5L, 0, -1.0L},
        {2.5L, 0, 3.0L},
        {-2.5L, 0, -3.0L},
        {1234.5678L, 0, 1235.0L},
        {0.0001L, 2, 0.0L},
        {0.005L, 2, 0.01L},
        {123456789012.345L, 2, 123456789012.35L},
        {1.0L / 3.0L, 20, 0.333333333333333L},
        {1e300L, 2, 1e300L},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundExtended(c.value, c.decimals), c.rounded)
            << static_cast<double>(c.value) << " to " << int(c.decimals);
}

TEST(ClipperTest, roundExtendedReportsAValueThatIsNoNumberAndReturnsItUnchanged)
{
    MessageBoxRecorder boxes;
    // Infinity is returned as it is, and exactly one error box with only an OK button names the
    // routine and the value.
    EXPECT_TRUE(std::isinf(RoundExtended(INFINITY, 2)));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Fehler in Routine Clipper.RoundExtended: 'INF' ist kein gültiger "
                             "Gleitkommawert"));
    EXPECT_EQ(boxes.last().type, mtError);
    EXPECT_EQ(boxes.last().buttons, TMsgDlgButtons{mbOK});
}

TEST(ClipperTest, hexBytes)
{
    // Judging by "1FF" giving 255 and "100" giving 0, only the last two characters count; lower
    // case is accepted, and the loop below round-trips every byte value.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"3F", 63}, {"3f", 63}, {"1FF", 255}, {"100", 0},  {"", 0},
        {"0A", 10}, {"G5", 85}, {"5G", 80},   {"FF", 255},
    };
    for (const auto &[hex, value] : cases)
        EXPECT_EQ(fHexStringToByte(hex), value) << hex.toStdString();
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(fHexStringToByte(fByteToHexString(quint8(value))), value);
    // Formatting is upper case with a leading zero, so 10 becomes "0A".
    EXPECT_EQ(fByteToHexString(63), QByteArray("3F"));
    EXPECT_EQ(fByteToHexString(10), QByteArray("0A"));
}

TEST(ClipperTest, versionParts)
{
    const std::vector<std::tuple<QString, int, QString>> firstParts = {
        {QStringLiteral("12.3"), 12, QStringLiteral("3")},
        {QStringLiteral("12"), 12, QString()},
        {QString(), 0, QString()},
        {QStringLiteral("x.5"), 0, QStringLiteral("5")},
    };
    // version is a by-value copy, which the call cuts down. It returns the first part and leaves
    // the text after the dot, and a non-numeric first part gives 0 but is still removed.
    for (auto [version, part, rest] : firstParts) {
        EXPECT_EQ(fiFirstVersionPartAsInteger(version), part);
        EXPECT_EQ(version, rest);
    }

    int a = -1, b = -1, c = -1, d = -1;
    // Missing parts become 0, and a non-numeric part becomes 0 while the later parts keep their
    // places.
    pGetFileVersionAsInteger(a, b, c, d, QStringLiteral("5.1.2.0"));
    EXPECT_EQ(std::tuple(a, b, c, d), std::tuple(5, 1, 2, 0));
    pGetFileVersionAsInteger(a, b, c, d, QStringLiteral("5.1"));
    EXPECT_EQ(std::tuple(a, b, c, d), std::tuple(5, 1, 0, 0));
    pGetFileVersionAsInteger(a, b, c, d, QStringLiteral("3.x.4.17"));
    EXPECT_EQ(std::tuple(a, b, c, d), std::tuple(3, 0, 4, 17));
}

TEST(ClipperTest, versionComparisonGoesPartByPart)
{
    // The first four numbers are compared with the second four part by part; the first differing
    // part decides, and equal versions count as greater or equal.
    EXPECT_TRUE(fbVersionGroesserGleich(5, 1, 2, 0, 5, 1, 2, 0));
    EXPECT_FALSE(fbVersionGroesserGleich(5, 1, 1, 9, 5, 1, 2, 0));
    EXPECT_TRUE(fbVersionGroesserGleich(6, 0, 0, 0, 5, 1, 2, 0));
    EXPECT_FALSE(fbVersionGroesserGleich(4, 9, 9, 9, 5, 1, 2, 0));
    EXPECT_TRUE(fbVersionGroesserGleich(5, 2, 0, 0, 5, 1, 2, 0));
    EXPECT_FALSE(fbVersionGroesserGleich(5, 1, 2, 0, 5, 1, 2, 1));
}

TEST(ClipperTest, shellRunReportsFailuresByTheShellsResult)
{
    const QString program = QStringLiteral("kamera.exe");
    // Results 2, 3 and 5 have their own texts, with the program named only for 2; other failing
    // results, here 31 and 0, get a generic text with the number. A fresh recorder and shell
    // result per case keep the box count at one.
    const std::vector<std::pair<int, QString>> failures = {
        {2, QStringLiteral("Fehler bei Shellrun ! - Datei kamera.exe nicht gefunden.")},
        {3, QStringLiteral("Fehler bei Shellrun ! - Pfad nicht gefunden.")},
        {5, QStringLiteral("Fehler bei Shellrun ! - Zugriff verweigert.")},
        {31, QStringLiteral("Programm kamera.exe konnte nicht ausgeführt werden.\n"
                            "Fehlernummer : 31  bei Shellrun.")},
        {0, QStringLiteral("Programm kamera.exe konnte nicht ausgeführt werden.\n"
                           "Fehlernummer : 0  bei Shellrun.")},
    };
    for (const auto &[result, text] : failures) {
        MessageBoxRecorder boxes;
        FixedShellResult shellAnswers(result);
        EXPECT_FALSE(S_ShellRun(program, QString(), QString()));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, text);
        EXPECT_EQ(boxes.last().type, mtError);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Fehler"));
    }

    MessageBoxRecorder boxes;
    FixedShellResult started(33);
    // With 33 the start is expected to succeed: true and no box.
    EXPECT_TRUE(S_ShellRun(program, QString(), QString()));
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ClipperTest, tempFileIsNewEmptyAndPrivate)
{
    // Two calls must give two different files, each existing, empty, directly in the temp folder
    // and unreadable by group and others; both are removed afterwards.
    const QString first = GetTempDatei();
    const QString second = GetTempDatei();
    const QFileInfo file(first);
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_NE(first, second);
    QFile::remove(first);
    QFile::remove(second);
}

TEST(ClipperTest, tempFileIsEmptyTextWhenTheTemporaryFolderIsMissing)
{
    // TMPDIR is pointed at a missing folder. A variable that was unset before is unset again, not
    // left empty, so later tests see the same environment.
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/zmb-temp");
    EXPECT_EQ(GetTempDatei(), QString());
    saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved);
}

TEST(ClipperTest, messageBoxRoutinesPassTheirArgumentsToTheBox)
{
    MessageBoxRecorder boxes;
    // The recorder returns the queued mrNo. The expectations show KolmMessageDlg sets no default
    // button, takes No as the escape button, takes "Bestätigen" as the confirmation caption and
    // passes -1, -1 as the position.
    boxes.answer(mrNo);
    EXPECT_EQ(KolmMessageDlg(QStringLiteral("Weiter?"), mtConfirmation, {mbYes, mbNo}, 7, 1, {}),
              mrNo);
    EXPECT_EQ(boxes.last().defaultButton, std::nullopt);
    EXPECT_EQ(boxes.last().escapeButton, mbNo);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Bestätigen"));
    EXPECT_EQ(boxes.last().helpContext, 7);
    EXPECT_EQ(std::pair(boxes.last().x, boxes.last().y), std::pair(-1, -1));

    boxes.answer(mrYes);
    // The DefaultButton variant passes mbNo as the default and uses the given caption instead of
    // the type's.
    EXPECT_EQ(KolmMessageDlgDefaultButton(QStringLiteral("Löschen?"), mtWarning, {mbYes, mbNo}, 0,
                                          mbNo, QStringLiteral("Gericht löschen")),
              mrYes);
    EXPECT_EQ(boxes.last().defaultButton, mbNo);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Gericht löschen"));

    // The PosHelp variant passes x and y straight through, -1 included, along with the help file
    // and the default button; its return value is not checked here.
    KolmMessageDlgPosHelp(QStringLiteral("x"), mtInformation, {mbOK}, 3, 10, -1,
                          QStringLiteral("hilfe.hlp"), mbOK, {});
    EXPECT_EQ(boxes.last().x, 10);
    EXPECT_EQ(boxes.last().y, -1);
    EXPECT_EQ(boxes.last().helpFileName, QStringLiteral("hilfe.hlp"));
    EXPECT_EQ(boxes.last().defaultButton, mbOK);
}
