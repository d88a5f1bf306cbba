/*
 * Checks where locateTemplate looks for a template and what it reports when it finds none. The
 * fixture moves the process into an empty temporary current folder and works out the installed
 * path in share/zmb beside the program's folder. The tests create files in either place and
 * compare the returned path, or the error message.
 */
#include "platform/report/TemplateLocator.h"
#include "platform/report/ReportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

void touch(const QString &path)
{
    // QFile::open does not create missing parent folders, so they are made first; the empty file
    // is closed when `file` leaves scope.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Runs in a temporary current folder and puts the template into the installed data folder
// beside the test program's folder, removing it again afterwards.
class TemplateLocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousFolder = QDir::currentPath();
        // The temporary folder starts empty, so the only template found here is one the test
        // writes itself.
        QDir::setCurrent(current.path());
        // cleanPath folds the "..", so the path can be compared as a plain string with what
        // locateTemplate returns.
        installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../share/zmb/LocatorTest.qr2"));
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        // The installed file lies outside the temporary folder, so it must be removed by hand, or
        // the not-found test would find it.
        QFile::remove(installed);
    }

    QTemporaryDir current;
    QString previousFolder;
    QString installed;
};

} // namespace

TEST_F(TemplateLocatorTest, looksInTheCurrentFolderBeforeTheInstalledOne)
{
    touch(installed);
    EXPECT_EQ(locateTemplate(QStringLiteral("LocatorTest.qr2")), installed);
    touch(current.filePath(QStringLiteral("LocatorTest.qr2")));
    EXPECT_EQ(locateTemplate(QStringLiteral("LocatorTest.qr2")),
              QDir(current.path()).filePath(QStringLiteral("LocatorTest.qr2")));
    EXPECT_EQ(templateFolders().at(1), QCoreApplication::applicationDirPath());
}

TEST_F(TemplateLocatorTest, aTemplateFoundNowhereNamesTheFolders)
{
    try {
        locateTemplate(QStringLiteral("LocatorTest.qr2"));
        // Reached only when locateTemplate returns instead of throwing.
        FAIL();
    } catch (const ReportError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Die Berichtsvorlage \"LocatorTest.qr2\" wurde nicht gefunden. "
                                 "Gesucht in: %1")
                      .arg(templateFolders().join(", ")));
    }
}
