/*
 * Tests TKolmProtokoll, which writes each message as a CRLF-ended line to a log file, optionally
 * prefixed with date and time. Each fixture logger writes into a fresh temporary folder with both
 * prefixes off, so content compares byte for byte. On its first enabled call an instance either
 * empties the file or, with DeleteOldFile off, cuts it to its newest MaxLines lines; later calls
 * only append. A file-size limit makes a cut fail, to show the old log survives.
 */
#include "base/Protokoll.h"
#include "platform/core/InOutError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

class ProtokollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist, since the log file name is built inside it.
        ASSERT_TRUE(folder.isValid());
        logger.pSetFileName(fileName);
        logger.pSetDatum(false);
        logger.pSetUhrzeit(false);
    }

    void writeLines(int count)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            file.write(QByteArray("Zeile ") + QByteArray::number(i) + "\r\n");
    }

    QByteArray content() const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<QByteArray> lines() const
    {
        QList<QByteArray> all = content().split('\n');
        // Splitting on '\n' leaves '\r' at the end of each line.
        all.removeLast(); // after the last line end
        return all;
    }

    QTemporaryDir folder;
    // Initialised after folder, because it is declared later, so the path lies inside the
    // temporary folder.
    const QString fileName = folder.filePath(QStringLiteral("Fehler.log"));
    TKolmProtokoll logger;
};

// Files may grow only up to `bytes` while it lives; a write beyond fails instead of signalling.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ is ignored, so a write past the limit returns an error to the logger instead of
        // ending the test process.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Only the soft limit changes; the hard limit stays as it was.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

TEST_F(ProtokollTest, defaultsAfterCreation)
{
    const TKolmProtokoll fresh;
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_TRUE(fresh.Datum());
    EXPECT_TRUE(fresh.Uhrzeit());
    EXPECT_TRUE(fresh.DeleteOldFile());
    EXPECT_EQ(fresh.FileName(), QStringLiteral("Protokoll.txt"));
    EXPECT_EQ(fresh.MaxLines(), 5000);
}

TEST_F(ProtokollTest, firstCallKeepsTheNewestLinesOnceThenAppends)
{
    writeLines(5003);
    logger.pSetDeleteOldFile(false);
    logger.Protokoll(QStringLiteral("neu"));
    ASSERT_EQ(lines().size(), 5001);
    EXPECT_EQ(lines().front(), QByteArray("Zeile 4\r"));
    EXPECT_EQ(lines().back(), QByteArray("neu\r"));

    // The cut happens once per instance, so this call only appends.
    logger.Protokoll(QStringLiteral("noch einer"));
    EXPECT_EQ(lines().size(), 5002);

    TKolmProtokoll next;
    next.pSetFileName(fileName);
    next.pSetDeleteOldFile(false);
    next.pSetMaxLines(3);
    next.Protokoll(QStringLiteral("x"));
    EXPECT_EQ(lines().size(), 4) << "a new instance cuts again";
}

TEST_F(ProtokollTest, aLogWithinTheLimitIsAppendedToInPlace)
{
    writeLines(10);
    QFile follower(fileName);
    ASSERT_TRUE(follower.open(QIODevice::ReadOnly));
    // The follower now sits at the file's end. If it sees only the new line, the file was appended
    // in place rather than rewritten.
    follower.readAll();
    logger.pSetDeleteOldFile(false);
    logger.pSetMaxLines(10);
    logger.Protokoll(QStringLiteral("neu"));
    EXPECT_EQ(follower.readAll(), QByteArray("neu\r\n")) << "the log was replaced, not appended to";
}

TEST_F(ProtokollTest, noCutWithoutMaxLines)
{
    writeLines(10);
    logger.pSetDeleteOldFile(false);
    // Zero switches the cut off, so all ten lines remain.
    logger.pSetMaxLines(0);
    logger.Protokoll(QStringLiteral("neu"));
    EXPECT_EQ(lines().size(), 11);
}

TEST_F(ProtokollTest, cutUnderstandsEveryLineEndAndWritesCrLf)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\nb\r\nc\rd");
    file.close();
    logger.pSetDeleteOldFile(false);
    // The four lines end in LF, CRLF, CR and nothing. The newest three are kept and all are
    // rewritten with CRLF.
    logger.pSetMaxLines(3);
    logger.Protokoll(QStringLiteral("e"));
    EXPECT_EQ(content(), QByteArray("b\r\nc\r\nd\r\ne\r\n"));
}

TEST_F(ProtokollTest, deleteOldFileStartsEachInstanceAfresh)
{
    writeLines(10);
    // DeleteOldFile is on by default, so the ten old lines are gone after the first call.
    logger.Protokoll(QStringLiteral("erste"));
    logger.Protokoll(QStringLiteral("zweite"));
    EXPECT_EQ(content(), QByteArray("erste\r\nzweite\r\n"));

    TKolmProtokoll next;
    next.pSetFileName(fileName);
    next.pSetDatum(false);
    next.pSetUhrzeit(false);
    next.Protokoll(QStringLiteral("dritte"));
    EXPECT_EQ(content(), QByteArray("dritte\r\n"));
}

TEST_F(ProtokollTest, disabledDoesNothingAndTheFirstCallWaits)
{
    logger.pSetEnabled(false);
    logger.Protokoll(QStringLiteral("still"));
    EXPECT_FALSE(QFile::exists(fileName));

    // While disabled nothing counts as the first call, so the cut waits until the next enabled
    // call keeps three lines and appends one.
    writeLines(10);
    logger.pSetDeleteOldFile(false);
    logger.pSetMaxLines(3);
    logger.Protokoll(QStringLiteral("still"));
    EXPECT_EQ(lines().size(), 10);

    logger.pSetEnabled(true);
    logger.Protokoll(QStringLiteral("laut"));
    EXPECT_EQ(lines().size(), 4);
}

TEST_F(ProtokollTest, lineFormatWithPrefixesInWindows1252)
{
    const QString date = QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}");
    const QString time = QStringLiteral("\\d\\d:\\d\\d:\\d\\d");
    struct Case
    {
        bool datum;
        bool uhrzeit;
        QString pattern;
    };
    const std::vector<Case> cases = {
        {true, true, date + ' ' + time + QStringLiteral(" Text\r\n")},
        {true, false, date + QStringLiteral(" Text\r\n")},
        {false, true, time + QStringLiteral(" Text\r\n")},
        {false, false, QStringLiteral("Text\r\n")},
    };
    for (const Case &c : cases) {
        // A fresh instance per case, so each first call empties the file and leaves one line to
        // match.
        TKolmProtokoll line;
        line.pSetFileName(fileName);
        line.pSetDatum(c.datum);
        line.pSetUhrzeit(c.uhrzeit);
        line.Protokoll(QStringLiteral("Text"));
        const QRegularExpression whole(QRegularExpression::anchoredPattern(c.pattern));
        EXPECT_TRUE(whole.match(QString::fromLatin1(content())).hasMatch()) << content().data();
    }

    // The fixture logger's first call empties the file again; an empty message gives a bare line
    // end.
    logger.Protokoll(QString());
    // The text is written in Windows-1252, so each of these characters becomes a single byte.
    logger.Protokoll(QStringLiteral("Grüße € ‰"));
    EXPECT_EQ(content(), QByteArray("\r\nGr\xFC\xDF"
                                    "e \x80 \x89\r\n"));
}

TEST_F(ProtokollTest, aCutFailingHalfWayKeepsTheLogAndIsTriedAgain)
{
    writeLines(5003);
    const QByteArray before = content();
    logger.pSetDeleteOldFile(false);
    {
        // 1024 bytes is far less than the 5003 lines, so writing the cut copy fails part way.
        FileSizeLimit tooSmall(1024);
        EXPECT_THROW(logger.Protokoll(QStringLiteral("verloren")), core::EInOutError);
    }
    EXPECT_EQ(content(), before);
    EXPECT_EQ(folder.path() + QStringLiteral("/Fehler.log"), fileName);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Fehler.log")})
        << "no half-written file is left behind";

    // The failed call did not use up the first-call cut: this call cuts to 5000 lines and appends
    // one.
    logger.Protokoll(QStringLiteral("neu"));
    EXPECT_EQ(lines().size(), 5001);
}

TEST_F(ProtokollTest, theCutKeepsTheFilesPermissions)
{
    writeLines(10);
    // Owner-only rights; the rewritten file must not gain group or other access.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
    logger.pSetDeleteOldFile(false);
    logger.pSetMaxLines(5);
    logger.Protokoll(QStringLiteral("neu"));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(fileName) & others, QFile::Permissions());
}

TEST_F(ProtokollTest, aFileThatCannotBeWrittenRaisesAndTheLoggerStaysUsable)
{
    // The folder fehlt does not exist, so opening fails with ENOENT, and the message carries the
    // error number and the path.
    logger.pSetFileName(folder.filePath(QStringLiteral("fehlt/Fehler.log")));
    try {
        logger.Protokoll(QStringLiteral("weg"));
        FAIL() << "no error";
    } catch (const core::EInOutError &error) {
        EXPECT_EQ(error.errorCode(), ENOENT);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("E/A-Fehler 2: ")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("fehlt/Fehler.log")));
    }
    logger.pSetFileName(fileName);
    logger.Protokoll(QStringLiteral("da"));
    EXPECT_EQ(content(), QByteArray("da\r\n"));
}
