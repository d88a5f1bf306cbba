/*
 * Gathers operating system, processor, memory and screen facts for reports. The file-based readers
 * load /etc/os-release and /proc/cpuinfo as text and hand it to separate parsers, so tests can
 * feed those parsers fixed texts. A file that cannot be opened reads as empty text, and each
 * parser then falls back to a default name or to empty and zero values.
 */
#include "platform/diagnostics/SystemInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cmath>
#include <utility>

namespace diagnostics {

namespace {

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// "key: value" lines of the first processor in /proc/cpuinfo.
QString cpuInfoValue(const QString &text, const QString &key)
{
    // With multiline matching, match returns the first line that starts with the key. That line
    // belongs to the first processor block, and an absent key gives an empty string.
    const QRegularExpression line(QStringLiteral("^%1\\s*:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1).trimmed();
}

// The kernel's flag for each feature text of the report, in the report's order.
const std::pair<const char *, const char *> featureFlags[] = {
    {"fdiv_bug", "[FDIV Bug]"}, {"mmxext", "MMXex"}, {"mmx", "MMX"},     {"sse", "SSE"},
    {"sse2", "SSE2"},           {"pni", "SSE3"},     {"ssse3", "SSSE3"}, {"sse4_1", "SSE41"},
    {"sse4_2", "SSE42"},        {"sse4a", "SSE4A"},  {"xop", "SSE5"},    {"3dnowext", "3DNow!ex"},
    {"3dnow", "3DNow!"},        {"lm", "64 bits"},   {"nx", "DEP"},
};

} // namespace

QString prettyNameFromOsRelease(const QString &text)
{
    const QRegularExpression line(QStringLiteral("^PRETTY_NAME=\"?([^\"\\n]*)\"?$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    // Quotes around the value are optional; text without a PRETTY_NAME line, such as an unreadable
    // file, gives "Linux".
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Linux");
}

Processor processorFromCpuInfo(const QString &text)
{
    Processor result;
    result.vendor = cpuInfoValue(text, QStringLiteral("vendor_id"));
    result.name = cpuInfoValue(text, QStringLiteral("model name"));
    // The clock is rounded to whole megahertz: "2893.6" gives 2894, and a missing value converts
    // to 0.
    result.megahertz = int(std::lround(cpuInfoValue(text, QStringLiteral("cpu MHz")).toDouble()));
    const QStringList flags =
        cpuInfoValue(text, QStringLiteral("flags")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // fdiv_bug is a line of its own with a yes or no value rather than an entry in the flags list,
    // so it is checked separately.
    const bool fdivBug = cpuInfoValue(text, QStringLiteral("fdiv_bug")) == QLatin1String("yes");
    // Walking the table rather than the flags keeps the features in table order whatever order the
    // kernel lists them in.
    for (const auto &[flag, feature] : featureFlags) {
        const bool present = QLatin1String(flag) == QLatin1String("fdiv_bug")
                                 ? fdivBug
                                 : flags.contains(QLatin1String(flag));
        if (present)
            result.features << QLatin1String(feature);
    }
    return result;
}

OperatingSystem operatingSystem()
{
    OperatingSystem result;
    result.name = prettyNameFromOsRelease(readTextFile(QStringLiteral("/etc/os-release")));
    utsname names = {};
    // When uname fails, only the distribution name is filled and the kernel fields stay empty or
    // zero.
    if (uname(&names) != 0)
        return result;
    result.product = QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(names.sysname),
                                                 QString::fromLocal8Bit(names.machine));
    // Each dotted part is cut at its first dash before conversion: release "6.5.0-14-generic"
    // gives 6, 5 and 0, and missing parts give 0.
    const QStringList version = QString::fromLocal8Bit(names.release).split(QLatin1Char('.'));
    const auto number = [&](int i) {
        return i < version.size() ? version[i].section(QLatin1Char('-'), 0, 0).toInt() : 0;
    };
    result.major = number(0);
    result.minor = number(1);
    result.build = number(2);
    result.release = QString::fromLocal8Bit(names.version);
    return result;
}

Processor processor()
{
    return processorFromCpuInfo(readTextFile(QStringLiteral("/proc/cpuinfo")));
}

Memory physicalMemory()
{
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return {};
    // Counts are widened to 64 bits before multiplying by the unit size, so the product does not
    // overflow a 32-bit unsigned long.
    return {std::uint64_t(info.totalram) * info.mem_unit,
            std::uint64_t(info.freeram) * info.mem_unit};
}

Display primaryDisplay()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a GUI application or screen, all three values stay zero.
    if (!screen)
        return {};
    return {screen->size().width(), screen->size().height(), screen->depth()};
}

} // namespace diagnostics
