/*
 * Tests ErrorReport, which builds a crash report as a list of text lines plus a short user message
 * from shortText. Each add call appends one block, and block separators use the delimiter given to
 * the constructor. lines() returns the blocks in the order they were added, and the whole-text
 * comparisons below rely on that order.
 */
#include "base/ErrorReport.h"

#include <gtest/gtest.h>

namespace {

// Whole texts compare with a readable difference.
QString text(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// Uses one fixed database-error class, so only the message varies between cases.
diagnostics::ExceptionInfo exceptionWith(const QString &message)
{
    diagnostics::ExceptionInfo info;
    info.className = QStringLiteral("EDatabaseError");
    info.message = message;
    return info;
}

// Leaves the message empty, so the cases show what is printed when only a class is known.
diagnostics::ExceptionInfo objectOfClass(const QString &className)
{
    diagnostics::ExceptionInfo info;
    info.className = className;
    return info;
}

// A blank or whitespace-only lead is dropped. Otherwise lead and message are joined by an empty
// CRLF line, and lone LF breaks become CRLF. A dot is added unless the text already ends in one,
// so x! becomes x!. An object of class int prints its class name, while an exception with an empty
// message leaves only the dot.
TEST(ErrorReportTest, shortTextPutsTheLeadAndAFinalDot)
{
    const struct
    {
        QString lead;
        diagnostics::ExceptionInfo error;
        QString expected;
    } cases[] = {
        {"", exceptionWith("kaputt"), "kaputt."},
        {"   ", exceptionWith("schon fertig."), "schon fertig."},
        {"Fehler", exceptionWith("x!"), "Fehler\r\n\r\nx!."},
        {"Fehler beim\nSpeichern", exceptionWith("Zeile 1\r\nZeile 2\nZeile 3"),
         "Fehler beim\r\nSpeichern\r\n\r\nZeile 1\r\nZeile 2\r\nZeile 3."},
        {"", objectOfClass("int"), "int."},
        {"", exceptionWith(""), "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorReport::shortText(c.lead, c.error), c.expected) << c.expected.toStdString();
}

TEST(ErrorReportTest, headerNamesClassMessageAndOrigin)
{
    const QString delimiter(78, QLatin1Char('-'));
    // A fixed time makes the stamp comparable: dd.MM.yyyy hh:mm:ss with zero-padded fields, as
    // 08:05:55 shows.
    const QDateTime generated(QDate(2026, 12, 11), QTime(8, 5, 55));
    const QString stamp = ErrorReport::timeStamp(generated);
    EXPECT_EQ(stamp, QStringLiteral("11.12.2026 08:05:55"));

    ErrorReport fromMain(delimiter);
    // No tracked thread gives no Thread line. The address 0xBEEF is printed as 16 upper-case hex
    // digits.
    fromMain.addHeader(exceptionWith("weg"), {std::nullopt, 0xBEEF}, generated, "ZMB",
                       "/opt/zmb/ZMB");
    EXPECT_EQ(text(fromMain.lines()),
              text({delimiter, "Exception log with detailed tech info. Generated on " + stamp + ".",
                    "You may send it to the application vendor, helping him to understand "
                    "what had happened.",
                    " Application title: ZMB", " Application file: /opt/zmb/ZMB", delimiter,
                    "Exception class: EDatabaseError", "Exception message: weg.",
                    "Exception address: 000000000000BEEF", delimiter}));

    ErrorReport fromThread(delimiter);
    // With a tracked thread the header gains a Thread: Worker line. An address of zero drops the
    // address line, and an object without a message prints no message line.
    fromThread.addHeader(objectOfClass("QString"),
                         {diagnostics::TrackedThread{77, "Import", "Worker"}, 0}, generated, "ZMB",
                         "/opt/zmb/ZMB");
    const QStringList lines = fromThread.lines();
    EXPECT_EQ(text(lines.mid(6)), text({"Exception class: QString", "Thread: Worker", delimiter}));
}

TEST(ErrorReportTest, systemModulesAndFocusBlocks)
{
    ErrorReport report(QStringLiteral("---"));
    report.addThreadIds(100, 107);
    // Memory is given in bytes and shown in whole MiB rounded down: 3 GiB plus 5 bytes gives 3072,
    // and 1 GiB minus 1 byte gives 1023. The build number 170 appears as AA, its hexadecimal form.
    report.addSystem({"Debian GNU/Linux 12 (bookworm)", "Linux x86_64", 6, 1, 170, "#1 SMP"},
                     {"GenuineIntel", "Intel(R) Xeon(R)", 2995, {"MMX", "SSE", "64 bits"}},
                     {3ull * 1024 * 1024 * 1024 + 5, 1024ull * 1024 * 1024 - 1}, {1920, 1080, 24});
    diagnostics::LoadedModule movable{0x555500000000, "/opt/zmb/ZMB", 0, true};
    diagnostics::LoadedModule moved{0x7F0000000000, "/usr/lib/libalt.so", 0x40000000, true};
    // The lookup knows only the executable, so the other module gets the fallback text. Its
    // non-zero third value is printed in angle brackets.
    report.addModules({movable, moved}, [](const QString &fileName) {
        return fileName == QLatin1String("/opt/zmb/ZMB")
                   ? std::optional(ErrorReport::ModuleVersion{"1.0.0.0", "1.0", "Mittag"})
                   : std::nullopt;
    });
    // Focus entries are pairs of class and object name, printed in the order given.
    report.addFocusChain({{"QLineEdit", "EditName"}, {"TErrorBoxDialog", "ErrorBoxDialog"}});

    EXPECT_EQ(text(report.lines()),
              text({"Main thread ID = 100", "Exception thread ID = 107", "---",
                    "System   : Debian GNU/Linux 12 (bookworm) Linux x86_64, Version: 6.1, "
                    "Build: AA, \"#1 SMP\"",
                    "Processor: GenuineIntel, Intel(R) Xeon(R), 2995 MHz MMX SSE 64 bits",
                    "Memory: 3072; free 1023", "Display  : 1920x1080 pixels, 24 bpp", "---",
                    "List of loaded modules:", "[0000555500000000] /opt/zmb/ZMB",
                    "           1.0.0.0 - 1.0", "           Mittag",
                    "[00007F0000000000] /usr/lib/libalt.so",
                    "<0000000040000000> (no module version info)", "---",
                    "Active Controls hierarchy:", "QLineEdit \"EditName\"",
                    "TErrorBoxDialog \"ErrorBoxDialog\"", "---"}));
}

} // namespace
