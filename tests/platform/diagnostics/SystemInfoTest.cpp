/*
 * Exercises the system report. Pure parsers read processor data from cpuinfo-style text and the
 * distribution name from os-release text. Live queries read the running machine's kernel version,
 * memory and loaded modules. The parser tests feed fixed strings, so their results are exact; the
 * live tests only check bounds that hold on any Linux host.
 */
#include "platform/diagnostics/SystemInfo.h"
#include "platform/diagnostics/ModuleList.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SystemInfoTest, readsProcessorDataOfTheFirstProcessorInTheReportsOrder)
{
    // Two processor blocks separated by a blank line; the second block's different vendor would
    // show if it leaked into the result.
    const QString cpuInfo = QStringLiteral("processor\t: 0\n"
                                           "vendor_id\t: AuthenticAMD\n"
                                           "model name\t: AMD Ryzen 7 5800X\n"
                                           "cpu MHz\t\t: 3799.512\n"
                                           "flags\t\t: fpu nx lm sse2 sse mmx pni 3dnowext xop "
                                           "sse4_1 ssse3 sse4a mmxext sse4_2 avx\n\n"
                                           "processor\t: 1\n"
                                           "vendor_id\t: Other\n");
    const diagnostics::Processor processor = diagnostics::processorFromCpuInfo(cpuInfo);
    EXPECT_EQ(processor.vendor, QStringLiteral("AuthenticAMD"));
    EXPECT_EQ(processor.name, QStringLiteral("AMD Ryzen 7 5800X"));
    // 3799.512 MHz is rounded to the nearest whole number, 3800, not cut off to 3799.
    EXPECT_EQ(processor.megahertz, 3800);
    // Features come out in a fixed order, not in the order of the flags line. Flags without a
    // mapping, such as fpu, are dropped; mapped flags are renamed, e.g. pni becomes SSE3, lm
    // becomes 64 bits and nx becomes DEP.
    EXPECT_EQ(processor.features,
              QStringList({"MMXex", "MMX", "SSE", "SSE2", "SSE3", "SSSE3", "SSE41", "SSE42",
                           "SSE4A", "SSE5", "3DNow!ex", "64 bits", "DEP"}));

    // A fdiv_bug line of yes puts a bracketed marker ahead of the flag features.
    const auto withBug =
        diagnostics::processorFromCpuInfo(QStringLiteral("fdiv_bug\t: yes\nflags\t\t: fpu mmx\n"));
    EXPECT_EQ(withBug.features, QStringList({"[FDIV Bug]", "MMX"}));
}

TEST(SystemInfoTest, takesThePrettyNameOfTheDistribution)
{
    EXPECT_EQ(diagnostics::prettyNameFromOsRelease(
                  QStringLiteral("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                 "(bookworm)\"\nID=debian\n")),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // Without any os-release text the name falls back to plain Linux.
    EXPECT_EQ(diagnostics::prettyNameFromOsRelease(QString()), QStringLiteral("Linux"));
}

TEST(SystemInfoTest, readsThisMachine)
{
    const auto system = diagnostics::operatingSystem();
    // Only bounds that any supported kernel meets, so no machine-specific value is assumed.
    EXPECT_GE(system.major, 3);
    EXPECT_TRUE(system.product.startsWith(QLatin1String("Linux")));
    const auto memory = diagnostics::physicalMemory();
    EXPECT_GT(memory.totalBytes, 0u);
    EXPECT_LE(memory.freeBytes, memory.totalBytes);
}

TEST(SystemInfoTest, listsTheLoadedModulesByAddressWithTheProgramItself)
{
    const auto modules = diagnostics::loadedModules();
    EXPECT_TRUE(std::is_sorted(modules.begin(), modules.end(),
                               [](const auto &a, const auto &b) { return a.base < b.base; }));
    // The running program must be among the modules, matched by its full file path.
    const auto program = std::find_if(modules.begin(), modules.end(), [](const auto &module) {
        return module.fileName == QCoreApplication::applicationFilePath();
    });
    ASSERT_NE(program, modules.end());
    EXPECT_NE(program->base, 0u);
    // The program links the Qt core library, so that module must be listed.
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const auto &module) {
        return module.fileName.contains(QLatin1String("libQt6Core"));
    }));
}

} // namespace
