// The vote page's refresh tick through the program's data module against the same two
// statements sent straight through libmariadb: client CPU time per tick, median of many ticks,
// with 10, 100 and 1000 votes on the list.
//
//   zmb_bench_tick [--smoke | --votes N [--ticks M]]   (server from ZMB_DB_*; bench/run tick
//                                                       starts one)
// --votes runs that one round alone, e.g. under a profiler.

#include "bench/support/BenchDatabase.h"
#include "bench/support/BenchWorkstation.h"
#include "bench/support/Figures.h"
#include "bench/support/StraightTick.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <optional>

namespace {

struct Round
{
    int votes;
    int ticks;
    std::optional<double> ratioTarget;
};

template <typename Tick> double cpuMicros(Tick &&tick)
{
    const double start = figures::threadCpuMicros();
    tick();
    return figures::threadCpuMicros() - start;
}

void runRound(const BenchServer &server, BenchDatabase &database, const Round &round)
{
    database.fillOrderList(round.votes);
    BenchWorkstation workstation(server, database.name(), QStringLiteral("U000"));
    StraightTick straight(server, database.name(), workstation.tickStatements());
    if (workstation.dm().ClientDataSetVote.recordCount() != round.votes)
        throw core::Exception(QStringLiteral("the order list holds %1 votes, not %2")
                                  .arg(workstation.dm().ClientDataSetVote.recordCount())
                                  .arg(round.votes));
    // Warm both up, then take turns so that both see the same server and caches.
    for (int i = 0; i < 10; ++i) {
        workstation.tick();
        straight.run();
    }
    std::vector<double> ours, bare;
    for (int i = 0; i < round.ticks; ++i) {
        ours.push_back(cpuMicros([&] { workstation.tick(); }));
        bare.push_back(cpuMicros([&] { straight.run(); }));
    }
    const QString prefix = QStringLiteral("tick.votes%1.").arg(round.votes);
    const double oursMedian = figures::median(ours), bareMedian = figures::median(bare);
    figures::print(prefix + QStringLiteral("ours"), oursMedian, QStringLiteral("us"));
    figures::print(prefix + QStringLiteral("straight"), bareMedian, QStringLiteral("us"));
    figures::print(prefix + QStringLiteral("ratio"), oursMedian / bareMedian, QStringLiteral("x"),
                   round.ratioTarget);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool smoke = arguments.contains(QStringLiteral("--smoke"));
    const qsizetype votesAt = arguments.indexOf(QStringLiteral("--votes"));
    const qsizetype ticksAt = arguments.indexOf(QStringLiteral("--ticks"));
    // The data module's user INI goes to a folder of this run.
    QTemporaryDir programData;
    qputenv("PROGRAMDATA", programData.path().toLocal8Bit());
    try {
        const BenchServer server = BenchServer::fromEnvironment();
        BenchDatabase database(server);
        std::vector<Round> rounds{{10, 1000, std::nullopt}, {100, 1000, 1.5}, {1000, 300, 2.0}};
        if (smoke)
            rounds = {{10, 5, std::nullopt}};
        else if (votesAt > 0)
            rounds = {{arguments.value(votesAt + 1).toInt(),
                       ticksAt > 0 ? arguments.value(ticksAt + 1).toInt() : 300, std::nullopt}};
        for (const Round &round : rounds)
            runRound(server, database, round);
    } catch (const core::Exception &error) {
        QTextStream(stderr) << "zmb_bench_tick: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
