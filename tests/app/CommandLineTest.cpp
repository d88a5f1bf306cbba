/*
 * Table and single-case tests of CommandLine's argument parsing: direct-login IDs, their length
 * check, and the switches.
 */
#include "app/core/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, DirectLoginTakesTheTextAfterIdAtMostTenCharacters)
{
    // "/id=" matches in any case and anywhere inside an argument, each such argument gives one ID,
    // at most ten characters are kept, and "/id=" alone gives an empty ID.
    const struct
    {
        QStringList arguments;
        QStringList ids;
    } cases[] = {
        {{"/ID=abc"}, {"abc"}},
        {{"/id=abcdefgh", "/id=xy"}, {"abcdefgh", "xy"}},
        {{"/id=abcdefghijklmno"}, {"abcdefghij"}},
        {{"/id="}, {""}},
        {{"x/id=ab"}, {"ab"}},
        {{"/admin", "/systray"}, {}},
    };
    // On a failure the case's arguments, joined by spaces, show which row broke.
    for (const auto &c : cases)
        EXPECT_EQ(CommandLine::fslDirectLoginIDs(c.arguments), c.ids)
            << c.arguments.join(' ').toStdString();
}

TEST(CommandLineTest, DirectLoginTakesOneToFiveCharacters)
{
    // Parsing keeps ten characters, but only one to five fit as a login.
    EXPECT_FALSE(CommandLine::fbDirectLoginFits(""));
    EXPECT_TRUE(CommandLine::fbDirectLoginFits("a"));
    EXPECT_TRUE(CommandLine::fbDirectLoginFits("abcde"));
    EXPECT_FALSE(CommandLine::fbDirectLoginFits("abcdef"));
}

TEST(CommandLineTest, SwitchesMatchWholeArgumentsHelpOnlyExactly)
{
    // Switches match whole arguments in any case: "/admin2" is not "/admin".
    EXPECT_TRUE(CommandLine::fbAdmin({"/ADMIN"}));
    EXPECT_FALSE(CommandLine::fbAdmin({"/admin2"}));
    EXPECT_TRUE(CommandLine::fbSystray({"/SysTray"}));
    EXPECT_TRUE(CommandLine::fbHilfe({"/id=ab", "/?"}));
    EXPECT_FALSE(CommandLine::fbHilfe({"/??"}));
}
