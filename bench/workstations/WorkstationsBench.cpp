// Many workstations on one server: N connections, each sending the refresh tick's two
// statements once a second for a bounded time, with 100 votes on the list. Prints the tick
// latency (from the moment the tick was due to its last row read) at p50 and p99, the ticks
// missed (not started before the next one was due, or failed) and the server's share of the
// machine's CPU.
//
//   zmb_bench_workstations [--seconds S] [--smoke | --workstations N]
//                            (server from ZMB_DB_*; bench/run starts one)
// --workstations runs that one round alone, e.g. under a profiler.

#include "bench/support/BenchDatabase.h"
#include "bench/support/BenchWorkstation.h"
#include "bench/support/Figures.h"
#include "bench/support/ServerProcess.h"
#include "bench/support/StraightTick.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// In the clock's own unit, so that a share of it (interval / count) is not cut to whole seconds.
constexpr Clock::duration interval = std::chrono::seconds(1);
constexpr int votes = 100;

struct WorkstationLog
{
    std::vector<double> latenciesMs;
    int missed = 0;
};

// Ticks until end; the first tick is due at start.
void runWorkstation(StraightTick &tick, Clock::time_point start, Clock::time_point end,
                    WorkstationLog &log)
{
    for (Clock::time_point due = start; due < end; due += interval) {
        if (Clock::now() >= due + interval) {
            ++log.missed;
            continue;
        }
        std::this_thread::sleep_until(due);
        try {
            tick.run();
            log.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        } catch (const core::Exception &) {
            ++log.missed;
        }
    }
}

void runRound(const BenchServer &server, BenchDatabase &database, ServerProcess &serverProcess,
              const QList<QByteArray> &statements, int count, std::chrono::seconds duration,
              bool withTargets)
{
    std::vector<std::unique_ptr<StraightTick>> ticks;
    for (int i = 0; i < count; ++i)
        ticks.push_back(std::make_unique<StraightTick>(server, database.name(), statements));
    std::vector<WorkstationLog> logs(count);
    // The workstations started at different moments: their ticks spread over the interval.
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(200);
    const Clock::time_point end = start + duration;
    const double cpuBefore = serverProcess.cpuSeconds();
    const double wallBefore = figures::wallMicros();
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back(
                [&, i] { runWorkstation(*ticks[i], start + i * interval / count, end, logs[i]); });
    }
    const double wallSeconds = (figures::wallMicros() - wallBefore) / 1e6;
    const double cpuShare = (serverProcess.cpuSeconds() - cpuBefore) / wallSeconds /
                            double(std::thread::hardware_concurrency()) * 100;

    std::vector<double> latencies;
    int missed = 0;
    for (const WorkstationLog &log : logs) {
        latencies.insert(latencies.end(), log.latenciesMs.begin(), log.latenciesMs.end());
        missed += log.missed;
    }
    const QString prefix = QStringLiteral("workstations.n%1.").arg(count);
    const auto target = [&](double limit) {
        return withTargets ? std::optional<double>(limit) : std::nullopt;
    };
    figures::print(prefix + QStringLiteral("p50"), figures::quantile(latencies, 0.5),
                   QStringLiteral("ms"));
    figures::print(prefix + QStringLiteral("p99"), figures::quantile(latencies, 0.99),
                   QStringLiteral("ms"), target(20));
    figures::print(prefix + QStringLiteral("missed"), missed, QStringLiteral("ticks"), target(0));
    figures::print(prefix + QStringLiteral("server_cpu"), cpuShare,
                   QStringLiteral("% of the machine"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool smoke = arguments.contains(QStringLiteral("--smoke"));
    const qsizetype secondsAt = arguments.indexOf(QStringLiteral("--seconds"));
    const std::chrono::seconds duration(secondsAt > 0 ? arguments.value(secondsAt + 1).toInt()
                                                      : (smoke ? 2 : 30));
    QTemporaryDir programData;
    qputenv("PROGRAMDATA", programData.path().toLocal8Bit());
    try {
        const BenchServer server = BenchServer::fromEnvironment();
        BenchDatabase database(server);
        database.fillOrderList(votes);
        const QList<QByteArray> statements =
            BenchWorkstation(server, database.name(), QStringLiteral("U000")).tickStatements();
        ServerProcess serverProcess(database.connection());
        const qsizetype countAt = arguments.indexOf(QStringLiteral("--workstations"));
        std::vector<int> counts{50, 200, 500};
        if (smoke)
            counts = {5};
        else if (countAt > 0)
            counts = {arguments.value(countAt + 1).toInt()};
        database.connection().exec(
            QStringLiteral("SET GLOBAL max_connections = %1").arg(counts.back() + 50));
        for (int count : counts)
            runRound(server, database, serverProcess, statements, count, duration, count == 500);
    } catch (const core::Exception &error) {
        QTextStream(stderr) << "zmb_bench_workstations: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
