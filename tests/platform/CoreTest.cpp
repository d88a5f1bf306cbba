/*
 * Tests the Windows-1252 conversion helpers and the class names and messages of exceptions.
 */
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(CodePageTest, euroSignAndUmlautsUseWindows1252Bytes)
{
    const QString text = QStringLiteral("€ äÖß ‰ Ÿ");
    ASSERT_TRUE(codepage::fitsWindows1252(text));
    EXPECT_EQ(codepage::toWindows1252(text), QByteArray("\x80 \xE4\xD6\xDF \x89 \x9F"));
    EXPECT_EQ(codepage::fromWindows1252(codepage::toWindows1252(text)), text);
}

TEST(CodePageTest, everyByteRoundTrips)
{
    QByteArray all;
    // All 256 byte values are used, so every code page position must survive the trip to a string
    // and back.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(codepage::toWindows1252(codepage::fromWindows1252(all)), all);
}

TEST(CodePageTest, charactersOutsideTheCodePageAreDetected)
{
    EXPECT_FALSE(codepage::fitsWindows1252(QStringLiteral("Łódź")));
    // A character outside the code page becomes a question mark when converted.
    EXPECT_EQ(codepage::toWindows1252(QStringLiteral("Ł")), QByteArray("?"));
}

namespace {
// Declared through the project's macro, with core::Exception as the second argument.
ZMB_DECLARE_EXCEPTION(EProbeError, core::Exception);
}

TEST(ExceptionTest, classNamesOfOwnAndForeignExceptions)
{
    EXPECT_EQ(core::classNameOf(EProbeError(QStringLiteral("x"))), QStringLiteral("EProbeError"));
    EXPECT_EQ(core::classNameOf(std::runtime_error("x")), QStringLiteral("std::runtime_error"));
    EXPECT_STREQ(EProbeError(QStringLiteral("Größe")).what(), "Größe");
}
