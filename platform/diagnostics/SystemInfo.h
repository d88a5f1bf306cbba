#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace diagnostics {

struct OperatingSystem
{
    QString name;    // the distribution's pretty name
    QString product; // kernel name and machine
    int major = 0;   // kernel version
    int minor = 0;
    int build = 0;
    QString release; // the kernel's build text
};

struct Processor
{
    QString vendor;
    QString name;
    int megahertz = 0;
    QStringList features; // in the report's order
};

struct Memory
{
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};

struct Display
{
    int width = 0;
    int height = 0;
    int depth = 0;
};

OperatingSystem operatingSystem();
Processor processor();
Memory physicalMemory();
Display primaryDisplay();

// The parsers behind the readers, for texts in the formats of /etc/os-release and /proc/cpuinfo.
QString prettyNameFromOsRelease(const QString &text);
Processor processorFromCpuInfo(const QString &text);

} // namespace diagnostics
