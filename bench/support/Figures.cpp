/*
 * Reads Linux clocks and /proc memory figures and prints measured values in one fixed line format.
 * The three time functions share one helper that turns a clock's seconds and nanoseconds into
 * microseconds.
 */
#include "bench/support/Figures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace figures {

namespace {

double clockMicros(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    // 2 s and 500000 ns give 2000500 µs.
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

} // namespace

double threadCpuMicros()
{
    return clockMicros(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuMicros()
{
    return clockMicros(CLOCK_PROCESS_CPUTIME_ID);
}

double wallMicros()
{
    return clockMicros(CLOCK_MONOTONIC);
}

double residentMiB(long pid)
{
    // A pid of 0 reads the calling process's own status.
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid)
                     : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression rss(QStringLiteral("^VmRSS:\\s+(\\d+) kB"),
                                        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
    // VmRSS is given in kB, so 2048 kB come out as 2 MiB; a missing file or line gives 0.
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

double quantile(std::vector<double> samples, double q)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank: ceil(q·n), clamped to 1..n and taken 1-based; with 10 samples q = 0.99 gives
    // rank 10, the largest, q = 0.5 gives rank 5, and q = 0 is raised to rank 1.
    const auto rank = std::size_t(std::ceil(q * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

void print(const QString &name, double value, const QString &unit, std::optional<double> atMost)
{
    QTextStream out(stdout);
    // Values below 10 get three decimals and larger ones one, so 2.5 prints as 2.500 and 12 as
    // 12.0.
    out << name << ' ' << QString::number(value, 'f', value < 10 ? 3 : 1) << ' ' << unit;
    if (atMost)
        out << "  target <= " << *atMost << ": " << (value <= *atMost ? "met" : "MISSED");
    out << Qt::endl;
}

} // namespace figures
