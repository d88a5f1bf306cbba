/*
 * Sets up a small menu and yesterday's votes, then starts each simulated workstation as a child
 * process of this same test binary, passing its configuration through the environment. It can kill
 * one cluster server halfway through, then collects every workstation's JSON-lines log as events.
 * TSimModel and TSimMenuModel replay those events against the vote rows read before the run and
 * compare them with a snapshot of the database read afterwards. Any fault they name fails the
 * test, together with the line needed to replay the seed. On failure, TearDown keeps the logs and
 * writes out every server's rows.
 */
#include "platform/core/Exception.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/app/simulation/SimMenuModel.h"
#include "tests/app/simulation/SimModel.h"
#include "tests/app/simulation/SimWorkstation.h"
#include "tests/support/ClusterNodes.h"
#include "tests/support/DbTestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

// Several workstations, each a process of its own with one data module, run the program's
// operations on one order list and one menu at the same time; afterwards the database must
// agree with what they did. ZMB_SIM_SECONDS (default 3) sets how long they run, ZMB_SIM_SEED
// replays a seed, ZMB_SIM_WORKSTATIONS sets how many there are (default 5; the fourth shares the
// third's short name, the second is an administrator) and ZMB_SIM_SERVERS ("host:port,host:port")
// spreads them over several servers of one database in turn. ZMB_SIM_KILL_NODE=n (with
// ZMB_CLUSTER_DIR from scripts/cluster) kills the n-th of those servers halfway through: its
// workstations must end with the lost connection, the others go on.

namespace {

// Each workstation's own short name; only the third and the fourth share one.
QString shortName(int ws)
{
    // Indices 2 and 3 both give CARL, so two workstations act for one user, and ANNA, CARL and
    // DORA meet the old votes set up in SetUp; past the list, names are generated, e.g.
    // workstation 9 becomes WS9.
    static const QStringList names = {QStringLiteral("ANNA"), QStringLiteral("BERT"),
                                      QStringLiteral("CARL"), QStringLiteral("CARL"),
                                      QStringLiteral("DORA"), QStringLiteral("EMIL"),
                                      QStringLiteral("FRED"), QStringLiteral("GRET")};
    return ws < names.size() ? names.at(ws) : QStringLiteral("WS%1").arg(ws);
}

// An unset or non-numeric variable gives the fallback, so an unset ZMB_SIM_KILL_NODE yields 0,
// which means no server is killed.
int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

class WorkstationSimulation : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        // If the base fixture failed fatally, none of the rows below are inserted.
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Two provider rows carry the same name Pizzeria; Calzone belongs to the second one, so
        // provider names alone do not tell the two rows apart.
        const int pizzeria = addProvider(QStringLiteral("Pizzeria"));
        const int filiale = addProvider(QStringLiteral("Pizzeria"));
        const int wok = addProvider(QStringLiteral("Wok"));
        const int margherita =
            addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.00"));
        const int calzone = addDish(filiale, QStringLiteral("Calzone"), QStringLiteral("8.50"));
        const int ente = addDish(wok, QStringLiteral("Ente"), QStringLiteral("9.90"));
        addDish(wok, QStringLiteral("Nudeln"), QStringLiteral("5.50"));
        // Yesterday's list, still there: the first vote asks whether to empty it.
        addOldVote(QStringLiteral("ANNA"), margherita);
        addOldVote(QStringLiteral("CARL"), calzone);
        addOldVote(QStringLiteral("DORA"), ente);
    }

    // A failure that does not come again is looked into through every workstation's log and
    // every server's rows, also after an error ended the test (a server lost while it read the
    // database), before the database is dropped.
    void TearDown() override
    {
        // Only a failed run keeps anything: setAutoRemove(false) leaves the temporary folder with
        // the workstation logs in place after the fixture is gone.
        if (HasFailure()) {
            m_logs.setAutoRemove(false);
            std::cout << "workstation logs kept in " << m_logs.path().toStdString() << std::endl;
            writeServerRows();
        }
        AppDatabaseFixture::TearDown();
    }

    void addOldVote(const QString &kuerzel, int dish)
    {
        // The user row is added first, then the vote goes in through the fixture's second
        // connection, dated the day before today.
        addUser(kuerzel);
        db::Params params;
        params.add(QStringLiteral("K")).setText(kuerzel);
        params.add(QStringLiteral("D")).setInteger(dish);
        params.add(QStringLiteral("Datum")).setDate(QDate::currentDate().addDays(-1));
        otherWorkstation().exec(QStringLiteral("INSERT INTO vote (Anzahl, Optionen, "
                                               "Nutzer_Kuerzel, Gerichte_ID, Datum) VALUES (1, "
                                               "'gestern', :K, :D, :Datum)"),
                                params);
    }

    // Reads every vote row ordered by ID, with NULL options turned into empty text. It is used
    // once before the run as the seeded state and again inside snapshot() afterwards.
    QList<TSimVoteRow> votes()
    {
        QList<TSimVoteRow> rows;
        for (const auto &row :
             otherWorkstation()
                 .select(QStringLiteral("SELECT ID, Nutzer_Kuerzel, Gerichte_ID, Anzahl, "
                                        "IFNULL(Optionen, ''), Gedruckt FROM vote ORDER BY ID"))
                 .rows)
            rows << TSimVoteRow{row.at(0).toInteger(), row.at(1).toText(),
                                row.at(2).toInteger(), row.at(3).toInteger(),
                                row.at(4).toText(),    int(row.at(5).toInteger())};
        return rows;
    }

    // Builds the database state the models check. Favourites are summed per user and dish with
    // their row count, so two rows for one pair show a count of 2. Dish and provider fields are
    // keyed by table, ID and upper-case field name. Each dangling-reference query that found rows
    // is described.
    TSimSnapshot snapshot()
    {
        TSimSnapshot s;
        s.votes = votes();
        for (const auto &row :
             otherWorkstation()
                 .select(QStringLiteral("SELECT Nutzer_Kuerzel, Gerichte_ID, IFNULL(SUM(Zaehler), "
                                        "0), COUNT(*) FROM favoriten GROUP BY Nutzer_Kuerzel, "
                                        "Gerichte_ID"))
                 .rows)
            s.favourites[{row.at(0).toText(), row.at(1).toInteger()}] = {
                row.at(2).toInteger(), int(row.at(3).toInteger())};
        const QString gerichte = QStringLiteral("gerichte");
        for (const auto &row :
             otherWorkstation()
                 .select(QStringLiteral("SELECT g.ID, a.Name, g.Gerichtname, CAST(g.Preis AS "
                                        "CHAR), IFNULL(g.Beschreibung, '') FROM gerichte g LEFT "
                                        "JOIN anbieter a ON a.ID = g.Anbieter_ID"))
                 .rows) {
            const qint64 id = row.at(0).toInteger();
            s.dishes.insert(id);
            s.providerOfDish[id] = row.at(1).toText();
            s.menu[{gerichte, id, QStringLiteral("GERICHTNAME")}] = row.at(2).toText();
            // Price and delivery minimum are cast to CHAR on the server, so the snapshot holds the
            // stored text rather than a number converted on the client.
            s.menu[{gerichte, id, QStringLiteral("PREIS")}] = row.at(3).toText();
            s.menu[{gerichte, id, QStringLiteral("BESCHREIBUNG")}] = row.at(4).toText();
        }
        const QString anbieter = QStringLiteral("anbieter");
        for (const auto &row :
             otherWorkstation()
                 .select(QStringLiteral("SELECT ID, IFNULL(TelNr, ''), CAST(IFNULL(Lieferminimum, "
                                        "0) AS CHAR) FROM anbieter"))
                 .rows) {
            const qint64 id = row.at(0).toInteger();
            s.providers.insert(id);
            s.menu[{anbieter, id, QStringLiteral("TELNR")}] = row.at(1).toText();
            s.menu[{anbieter, id, QStringLiteral("LIEFERMINIMUM")}] = row.at(2).toText();
        }
        const QStringList danglingChecks = {
            QStringLiteral("SELECT COUNT(*) FROM vote WHERE Gerichte_ID NOT IN (SELECT ID FROM "
                           "gerichte)"),
            QStringLiteral("SELECT COUNT(*) FROM favoriten WHERE Gerichte_ID NOT IN (SELECT ID "
                           "FROM gerichte)"),
            QStringLiteral("SELECT COUNT(*) FROM gerichte WHERE Anbieter_ID NOT IN (SELECT ID "
                           "FROM anbieter)")};
        // Only queries that found rows are recorded; two votes pointing at a deleted dish would
        // give "2 rows: SELECT ...".
        for (const QString &sql : danglingChecks)
            if (const qint64 n = otherWorkstation().select(sql).rows.at(0).at(0).toInteger())
                s.dangling << QStringLiteral("%1 rows: %2").arg(n).arg(sql);
        return s;
    }

    QStringList servers() const
    {
        // Without ZMB_SIM_SERVERS, every workstation uses the fixture's own server written as
        // host:port; otherwise the list is split on commas and empty entries are dropped.
        const QString list = qEnvironmentVariable("ZMB_SIM_SERVERS");
        if (list.isEmpty())
            return {QStringLiteral("%1:%2").arg(server.host).arg(server.port)};
        return list.split(u',', Qt::SkipEmptyParts);
    }

    // The server of each workstation, as an index into servers().
    QMap<int, int> serverOf(int count) const
    {
        // Round-robin, the same rule runWorkstations uses to pick a host: with 5 workstations and
        // 2 servers, workstations 0, 2 and 4 get index 0, and 1 and 3 get index 1.
        QMap<int, int> servers;
        for (int ws = 0; ws < count; ++ws)
            servers[ws] = ws % int(this->servers().size());
        return servers;
    }

    // Waits until every server holds the database and the dishes made on the first: the other
    // servers of a cluster make and apply them a moment later.
    void waitForEveryServer()
    {
        // The dish count on the fixture's own connection is the target each server must reach.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM gerichte");
        const qint64 dishes = otherWorkstation().select(count).rows.at(0).at(0).toInteger();
        for (const QString &host : servers()) {
            TestServer other = server;
            // Each entry is split at the colon; an entry without a port leaves an empty section,
            // whose toUInt gives 0.
            other.host = host.section(u':', 0, 0);
            other.port = host.section(u':', 1).toUInt();
            awaitDatabase(server, other, databaseName);
            // An ASSERT in a void helper only returns from the helper, so the caller has to check
            // HasFatalFailure itself, as runWorkstations does.
            ASSERT_FALSE(HasFatalFailure());
            const std::unique_ptr<TKolmSQLConnection> connection = connectionTo(host);
            // Polls every 20 ms for at most 10 seconds; if the dishes never arrive, the loop just
            // ends without a failure here.
            QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired() &&
                   connection->select(count).rows.at(0).at(0).toInteger() < dishes)
                QThread::msleep(20);
        }
    }

    // A connection to the test database on one of servers(), opened on first use.
    std::unique_ptr<TKolmSQLConnection> connectionTo(const QString &host) const
    {
        auto connection = std::make_unique<TKolmSQLConnection>();
        connection->setParams({QStringLiteral("DataBase=") + databaseName,
                               QStringLiteral("HostName=") + host,
                               QStringLiteral("User_Name=") + server.user,
                               QStringLiteral("Password=") + server.password});
        return connection;
    }

    // The server's favourites and votes, a row a line.
    QString serverRows(const QString &host) const
    {
        // Each row becomes one space-separated line with NULLs spelled out and options quoted, so
        // two servers' dumps compare as plain text.
        const QStringList queries = {
            QStringLiteral("SELECT CONCAT_WS(' ', 'favoriten', ID, Nutzer_Kuerzel, Gerichte_ID, "
                           "IFNULL(Zaehler, 'NULL'), IFNULL(Favorit, 'NULL')) FROM favoriten "
                           "ORDER BY ID"),
            QStringLiteral("SELECT CONCAT_WS(' ', 'vote', ID, Nutzer_Kuerzel, Gerichte_ID, "
                           "IFNULL(Anzahl, 'NULL'), IFNULL(Gedruckt, 'NULL'), Datum, "
                           "QUOTE(Optionen)) FROM vote ORDER BY ID")};
        const std::unique_ptr<TKolmSQLConnection> connection = connectionTo(host);
        QString rows;
        for (const QString &sql : queries)
            for (const auto &row : connection->select(sql).rows)
                rows += row.at(0).toText() + u'\n';
        return rows;
    }

    // Writes every server's favourites and votes beside the workstations' logs and says
    // whether the servers agree: servers that hold different rows point at the cluster, servers
    // that agree with a fault found point at the program or the model.
    void writeServerRows()
    {
        const QStringList hosts = servers();
        QStringList verdicts;
        QString firstRows;
        // first is the index of the first server that could be read; every later server is
        // compared with it, not with each other. With three servers where only the third differs,
        // the verdict names server 3 against server 1.
        qsizetype first = -1;
        bool agree = true;
        for (qsizetype i = 0; i < hosts.size(); ++i) {
            QString rows;
            try {
                rows = serverRows(hosts.at(i));
            } catch (const core::Exception &error) {
                verdicts << QStringLiteral("server %1 (%2) could not be read: %3")
                                .arg(i + 1)
                                .arg(hosts.at(i), error.message());
                continue;
            }
            QFile file(m_logs.filePath(QStringLiteral("server%1.txt").arg(i + 1)));
            if (file.open(QIODevice::WriteOnly))
                file.write(rows.toUtf8());
            if (first < 0) {
                first = i;
                firstRows = rows;
            } else if (rows != firstRows) {
                agree = false;
                verdicts
                    << QStringLiteral("server %1 differs from server %2").arg(i + 1).arg(first + 1);
            }
        }
        // The summary goes first; "agree" only means no readable server differed from the first
        // one read.
        verdicts.prepend(agree ? QStringLiteral("the servers that could be read agree")
                               : QStringLiteral("the servers disagree"));
        std::cout << "every server's favourites and votes written to "
                  << m_logs.path().toStdString() << "/server<n>.txt; "
                  << verdicts.join(QStringLiteral("; ")).toStdString() << std::endl;
    }

    // Starts every workstation, waits for all of them and returns their events.
    QList<TSimEvent> runWorkstations(quint64 seed, int milliseconds, int count)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        const QStringList hosts = servers();
        // No workstation starts before every server holds the database and the dishes made in
        // SetUp.
        waitForEveryServer();
        if (HasFatalFailure())
            return {};
        for (int ws = 0; ws < count; ++ws) {
            // Workstation 1 is the administrator. Each workstation gets the seed plus its number,
            // so seed 100 gives seeds 100 to 104 for five workstations, and each gets its own log
            // file in the temporary folder.
            TSimWorkstationConfig config{
                ws,           shortName(ws),
                ws == 1,      hosts.at(ws % hosts.size()),
                server.user,  server.password,
                databaseName, seed + quint64(ws),
                milliseconds, m_logs.filePath(QStringLiteral("ws%1.log").arg(ws))};
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            config.addTo(environment);
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            // Merged channels let one readAll show the child's standard output and error together
            // in the failure message.
            process->setProcessChannelMode(QProcess::MergedChannels);
            // The child is this same test executable, filtered to the disabled process test below,
            // which reads the configuration back from the environment.
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_also_run_disabled_tests"),
                            QStringLiteral("--gtest_filter=WorkstationSimulationProcess.*")});
            processes.push_back(std::move(process));
        }
        // After half the run time (1500 ms for 3 seconds) node n is killed; the test later expects
        // exactly the workstations on server index n-1 to lose their connection.
        if (const int node = environmentNumber("ZMB_SIM_KILL_NODE", 0)) {
            QThread::msleep(ulong(milliseconds / 2));
            killClusterNode(node);
        }
        QList<TSimEvent> events;
        for (int ws = 0; ws < count; ++ws) {
            QProcess &process = *processes.at(ws);
            // Each process gets the run time plus two minutes to finish.
            const bool finished = process.waitForFinished(milliseconds + 120000);
            const QByteArray output = process.readAll();
            // A timeout, crash or non-zero exit is a non-fatal failure showing the last 4000 bytes
            // of output; the workstation's log is still read, so its events still take part in the
            // check.
            EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit &&
                        process.exitCode() == 0)
                << "workstation " << ws << " failed:\n"
                << output.right(4000).toStdString();
            QFile log(m_logs.filePath(QStringLiteral("ws%1.log").arg(ws)));
            // A workstation that never wrote its log contributes no events.
            if (!log.open(QIODevice::ReadOnly))
                continue;
            // One JSON object per line; empty lines, including the one after the final newline,
            // are skipped.
            for (const QByteArray &line : log.readAll().split('\n'))
                if (!line.isEmpty())
                    events << TSimEvent::fromJson(QJsonDocument::fromJson(line).object());
        }
        return events;
    }

private:
    QTemporaryDir m_logs;
};

TEST_F(WorkstationSimulation, TheDatabaseAgreesWithWhatEveryWorkstationDid)
{
    // A random seed unless one is given; the replay text carries it, so a failing run can be
    // repeated exactly.
    const quint64 seed = qEnvironmentVariableIsSet("ZMB_SIM_SEED")
                             ? qEnvironmentVariable("ZMB_SIM_SEED").toULongLong()
                             : QRandomGenerator::global()->generate();
    const int seconds = environmentNumber("ZMB_SIM_SECONDS", 3);
    const int count = environmentNumber("ZMB_SIM_WORKSTATIONS", 5);
    const QString replay =
        QStringLiteral("replay with ZMB_SIM_SEED=%1 ZMB_SIM_SECONDS=%2 ZMB_SIM_WORKSTATIONS=%3")
            .arg(seed)
            .arg(seconds)
            .arg(count);
    // Read before the run, so the model starts from the seeded rows, yesterday's votes included.
    const QList<TSimVoteRow> seeded = votes();
    const QList<TSimEvent> events = runWorkstations(seed, seconds * 1000, count);
    ASSERT_FALSE(HasFatalFailure());

    TSimModel model(seeded, events);
    model.setServers(serverOf(count));
    TSimMenuModel menu(events);
    const TSimSnapshot database = snapshot();
    const QStringList faults = model.check(database) + menu.check(database);
    const int killed = environmentNumber("ZMB_SIM_KILL_NODE", 0);
    QSet<int> lost;
    // A workstation counts as lost if any of its events has an error starting with "lost: ".
    for (const TSimEvent &event : events)
        if (event.error.startsWith(QStringLiteral("lost: ")))
            lost.insert(event.ws);
    // Exactly the workstations on the killed server must be lost. Without a kill, killed - 1 is
    // -1, which matches no server index, so none may be lost.
    for (int ws = 0; ws < count; ++ws)
        EXPECT_EQ(lost.contains(ws), serverOf(count).value(ws) == killed - 1)
            << "workstation " << ws << (lost.contains(ws) ? " lost" : " kept")
            << " its connection; " << replay.toStdString();
    int operations = 0, errors = 0;
    QSet<QString> errorTexts;
    for (const TSimEvent &event : events) {
        // The anzahl of each "done" event is added up as the number of operations run.
        if (event.op == QStringLiteral("done"))
            operations += int(event.anzahl);
        if (event.maybe)
            ++errors;
        // A set, so each distinct operation and error text is printed once however often it
        // occurred.
        if (!event.error.isEmpty())
            errorTexts.insert(event.op + QStringLiteral(": ") + event.error);
    }
    for (const QString &text : errorTexts)
        std::cout << "reported: " << text.toStdString() << std::endl;
    std::cout << "simulation: " << count << " workstations, " << operations << " operations, "
              << events.size() << " writes logged, " << errors << " errors, " << lost.size()
              << " workstations ended by a lost server, " << model.checkedPairs
              << " counters checked, " << model.unverifiedPairs << " not verifiable; "
              << replay.toStdString() << std::endl;
    std::cout << "menu: " << menu.typed << " edits typed, " << menu.accepted << " saved, "
              << menu.refusedDeleted << " refused as the row was deleted, " << menu.refusedChanged
              << " refused as the field was changed elsewhere, " << menu.refusedLocked
              << " refused as the row was locked, " << menu.stoppedAsDeleted
              << " told on the click that the row is gone; " << menu.sameFieldOverlaps
              << " overlapping edits of one field of a row, " << menu.otherFieldOverlaps
              << " of different fields" << std::endl;
    // More than ten operations per workstation are required, e.g. over 50 for five, so a run that
    // barely did anything fails even with no faults.
    EXPECT_GT(operations, count * 10) << replay.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString() << '\n'
                                  << replay.toStdString();
}

// One workstation of the simulation, run in its own process by the test above.
TEST(WorkstationSimulationProcess, DISABLED_Workstation)
{
    // Disabled, so a normal run skips it; it runs only when started with the configuration in the
    // environment, as runWorkstations does, and fails otherwise.
    ASSERT_TRUE(TSimWorkstationConfig::inEnvironment());
    TSimWorkstation(TSimWorkstationConfig::fromEnvironment()).run();
}

} // namespace
