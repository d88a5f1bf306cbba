/*
 * Checks shell::shellExecute. A program name and one argument string are started in a working
 * folder, and a result above 32 means success. A missing program or folder gives the FileNotFound
 * or PathNotFound number, and a PhoneTo: target is opened as a tel URL through QDesktopServices.
 * The files made by the started program are polled for rather than assumed to exist when the call
 * returns.
 */
#include "platform/shell/Shell.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Checks every 10 ms until the file exists, and gives false once the deadline has passed, so a
// program that never runs fails the test after at most the given time.
bool appearsWithin(const QString &path, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the handler, in order.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(ShellTest, startsAProgramWithAnArgumentListInItsWorkingFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Quoting groups an argument; the separator and substitution reach the program verbatim.
    const int result = shell::shellExecute(QStringLiteral("touch"),
                                           QStringLiteral("\"a b\" 'x;y' $(z)"), folder.path());
    EXPECT_GT(result, 32);
    // The double quotes are dropped after grouping "a b", while the single quotes stay part of the
    // file name.
    for (const QString &name :
         {QStringLiteral("a b"), QStringLiteral("'x;y'"), QStringLiteral("$(z)")})
        EXPECT_TRUE(appearsWithin(folder.filePath(name), 5000)) << name.toStdString();
}

TEST(ShellTest, missingProgramOrFolderGiveTheShellsFailureNumbers)
{
    // An absolute path and a name found on no search path both count as a missing file. A missing
    // working folder gives the separate path number.
    EXPECT_EQ(shell::shellExecute(QStringLiteral("/nonexistent/prog"), {}, {}),
              shell::FileNotFound);
    EXPECT_EQ(shell::shellExecute(QStringLiteral("zmb-no-such-program"), {}, {}),
              shell::FileNotFound);
    EXPECT_EQ(shell::shellExecute(QStringLiteral("touch"), {}, QStringLiteral("/nonexistent/dir")),
              shell::PathNotFound);
}

TEST(ShellTest, phoneToOpensATelUrl)
{
    UrlCatcher catcher;
    // With a handler object registered for the tel scheme, QDesktopServices hands it the URL
    // instead of opening it. The handler is unset right after the call so later tests are not
    // affected.
    QDesktopServices::setUrlHandler(QStringLiteral("tel"), &catcher, "open");
    const int result = shell::shellExecute(QStringLiteral("PhoneTo:0621123"), {}, {});
    QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
    EXPECT_GT(result, 32);
    ASSERT_EQ(catcher.opened.size(), 1);
    // The PhoneTo: prefix is replaced by tel: and the number is kept as written.
    EXPECT_EQ(catcher.opened.front(), QUrl(QStringLiteral("tel:0621123")));
}

#include "ShellTest.moc"
