/*
 * Replays every input kept from earlier fuzzer crashes through the reader that crashed on it. It
 * also checks that the crash folder holds no subfolder without a matching reader in the table.
 */
#include "fuzz/FuzzInputs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Every input that ever crashed a fuzzer in fuzz/ is kept in crashes/<fuzzer>/ by scripts/fuzz
// and must now pass the same reader without a fault.
struct Fuzzer
{
    const char *folder;
    std::function<void(const QByteArray &)> feed;
};

// Each folder name must match a subfolder of the crash directory; the second test fails for any
// subfolder left out of this table.
const Fuzzer fuzzers[] = {
    {"IniFile", fuzzinputs::feedIniFile},
    {"StoredPassword", fuzzinputs::feedStoredPassword},
    {"Base64", fuzzinputs::feedBase64},
    {"PictureReader", fuzzinputs::feedPicture},
    {"TemplateReader", fuzzinputs::feedReportTemplate},
};

TEST(FuzzCrashCases, EveryKeptInputNowPassesItsReader)
{
    const QDir crashes(QStringLiteral(ZMB_FUZZ_CRASHES_DIR));
    for (const Fuzzer &fuzzer : fuzzers) {
        const QDir folder(crashes.filePath(QString::fromLatin1(fuzzer.folder)));
        // A folder that does not exist lists no files, so a fuzzer with no kept crashes adds
        // nothing.
        for (const QString &name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE(folder.filePath(name).toStdString());
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            fuzzer.feed(file.readAll());
        }
    }
}

TEST(FuzzCrashCases, KeepsOnlyFoldersOfKnownFuzzers)
{
    const QDir crashes(QStringLiteral(ZMB_FUZZ_CRASHES_DIR));
    for (const QString &name : crashes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const bool known =
            std::any_of(std::begin(fuzzers), std::end(fuzzers),
                        [&](const Fuzzer &f) { return name == QLatin1String(f.folder); });
        EXPECT_TRUE(known) << name.toStdString();
    }
}

} // namespace
