#pragma once

#include <QString>

#include <optional>
#include <vector>

// Measuring and reporting: every benchmark prints one line per figure,
//     <name> <value> <unit>[  target <comparison> <limit>: met|MISSED]
namespace figures {

// CPU time used so far by the calling thread / the whole process, in microseconds.
double threadCpuMicros();
double processCpuMicros();
// Monotonic wall time in microseconds.
double wallMicros();
// The process's resident memory in MiB (VmRSS).
double residentMiB(long pid = 0);

// The value at the quantile q (0..1) of the samples, nearest rank; 0 without samples.
double quantile(std::vector<double> samples, double q);
inline double median(std::vector<double> samples)
{
    return quantile(std::move(samples), 0.5);
}

// Prints a figure; with a limit, also whether it is at most that limit.
void print(const QString &name, double value, const QString &unit,
           std::optional<double> atMost = std::nullopt);

} // namespace figures
