#include "base/ErrorLog.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
