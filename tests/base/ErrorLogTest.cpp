/*
 * Checks two ErrorLog helpers against real paths and files. folderFor maps a working directory to
 * the folder that holds error logs. appendEntry trims an oversized log to its newest lines, then
 * adds a framed, time-stamped entry.
 */
#include "base/ErrorLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In each case a path segment that starts with tolvan, in any case and even with more letters as
// in TOLVANX, is cut there and replaced by TOLVAN/WARTUNG, and the rest of the path is dropped. A
// segment that only contains tolvan, like mytolvan, keeps the full path.
TEST(ErrorLogTest, folderRuleFindsTolvanAnywhereInThePath)
{
    const struct
    {
        QString current;
        QString folder;
    } cases[] = {
        {"/srv/firma/tolvan/bin", "/srv/firma/TOLVAN/WARTUNG/ErrorLog/"},
        {"/srv/Mittag", "/srv/Mittag/ErrorLog/"},
        {"/srv/TOLVANX/a", "/srv/TOLVAN/WARTUNG/ErrorLog/"},
        {"/tolvan", "/TOLVAN/WARTUNG/ErrorLog/"},
        {"/srv/mytolvan/x", "/srv/mytolvan/x/ErrorLog/"},
        {"/", "/ErrorLog/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorLog::folderFor(c.current), c.folder) << c.current.toStdString();
}

TEST(ErrorLogTest, cutsTheLogToItsNewestLinesBeforeTheEntry)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("ZMB_PC_anna.log"));
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 60000 CRLF lines make the log longer than the 50000 lines kept, so the oldest 10000 must go.
    for (int line = 1; line <= 60000; ++line)
        old.write(QByteArray("Zeile ") + QByteArray::number(line) + "\r\n");
    old.close();

    ErrorLog::appendEntry(fileName, QStringLiteral("Fehler.\r\n\r\nDetailsMemo"));

    QFile log(fileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"));
    // The seven entry lines are: a blank line, a rule, the stamp, a rule, the message, its blank
    // line and its second paragraph.
    ASSERT_EQ(lines.size(), 50000 + 7 + 1); // the last line end opens no line
    EXPECT_EQ(lines[0], QStringLiteral("Zeile 10001"));
    EXPECT_EQ(lines[49999], QStringLiteral("Zeile 60000"));
    // The entry opens with an empty line and a 43-character rule.
    const QString rule(43, QLatin1Char('='));
    EXPECT_EQ(lines.mid(50000, 2), QStringList({QString(), rule}));
    // The stamp is matched by pattern, not compared, because appendEntry takes the current time.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
            .match(lines[50002])
            .hasMatch())
        << lines[50002].toStdString();
    // The message's CRLF breaks survive, so its blank line and DetailsMemo become separate log
    // lines after the closing rule.
    EXPECT_EQ(lines.mid(50003),
              QStringList({rule, "Fehler.", QString(), "DetailsMemo", QString()}));
}

} // namespace
