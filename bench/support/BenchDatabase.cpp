/*
 * Creates a database with a fresh name on the server, opens a connection to it and drops it again
 * in the destructor. The add methods insert one row each through that connection and return the
 * new ID from LAST_INSERT_ID. fillOrderList builds on them: it seeds providers, dishes and users
 * only while the dish table is empty, then replaces all votes. Callers that add their own
 * providers must call fillOrderList first, or the seeding is skipped because dishes already exist.
 */
#include "bench/support/BenchDatabase.h"

#include "app/core/DMMain.h"

#include <QDate>
#include <QUuid>

namespace {

// 8 providers with 5 dishes each give the 40 seeded dishes; the votes cycle over the 60 users.
constexpr int providers = 8;
constexpr int dishesPerProvider = 5;
constexpr int users = 60;

// Pads the number to three digits, so 7 gives "U007" and 59 gives "U059".
QString userName(int i)
{
    return QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0'));
}

} // namespace

// The name takes the first 12 characters of a new UUID, so concurrent runs on one server get
// separate databases.
BenchDatabase::BenchDatabase(const BenchServer &server)
    : m_server(server),
      m_name(QStringLiteral("zmbbench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)))
{
    // The server-level connection has no DataBase line; it runs the statement that TDataModuleMain
    // builds for the new name.
    m_serverLevel.setParams(server.connectionParams(QString()));
    m_serverLevel.exec(TDataModuleMain::fsMakeSQLToSeachForDatabases(m_name));
    m_connection.setParams(server.connectionParams(m_name));
    m_connection.open();
}

// The own connection is closed before the drop, and nothing may leave the destructor.
BenchDatabase::~BenchDatabase()
{
    try {
        m_connection.close();
        m_serverLevel.exec(QStringLiteral("DROP DATABASE `%1`").arg(m_name));
    } catch (...) {
        // The server goes with the run that started it.
    }
}

// LAST_INSERT_ID is kept per connection, so it must run on m_connection right after the insert it
// reports on.
int BenchDatabase::lastInsertID()
{
    return int(m_connection.select(QStringLiteral("SELECT LAST_INSERT_ID()"))
                   .rows.at(0)
                   .at(0)
                   .toInteger());
}

int BenchDatabase::addProvider(const QString &name)
{
    db::Params params;
    params.add(QStringLiteral("Name")).setText(name);
    m_connection.exec(QStringLiteral("INSERT INTO anbieter (Name) VALUES (:Name)"), params);
    return lastInsertID();
}

int BenchDatabase::addDish(int anbieterID, const QString &name, const QString &preis,
                           const QByteArray &jpeg)
{
    db::Params params;
    params.add(QStringLiteral("Anbieter")).setInteger(anbieterID);
    params.add(QStringLiteral("Name")).setText(name);
    params.add(QStringLiteral("Preis")).setText(preis);
    params.add(QStringLiteral("Beschreibung")).setText(QStringLiteral("mit Salat und Brot"));
    // An empty picture is stored as NULL rather than an empty blob.
    if (jpeg.isEmpty())
        params.add(QStringLiteral("Bild")).setNull();
    else
        params.add(QStringLiteral("Bild")).setBlob(jpeg);
    m_connection.exec(
        QStringLiteral("INSERT INTO gerichte (Anbieter_ID, Gerichtname, Preis, Beschreibung, "
                       "Bild) VALUES (:Anbieter, :Name, :Preis, :Beschreibung, :Bild)"),
        params);
    return lastInsertID();
}

void BenchDatabase::addUser(const QString &kuerzel)
{
    db::Params params;
    params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
    // INSERT IGNORE skips a Kuerzel that already exists instead of failing, so repeated seeding is
    // harmless.
    m_connection.exec(QStringLiteral("INSERT IGNORE INTO nutzer (Kuerzel) VALUES (:Kuerzel)"),
                      params);
}

void BenchDatabase::fillOrderList(int iVotes)
{
    // Votes are always cleared, even when the seeding below is skipped.
    m_connection.exec(QStringLiteral("DELETE FROM vote"));
    QList<int> dishes;
    if (m_connection.select(QStringLiteral("SELECT COUNT(*) FROM gerichte"))
            .rows.at(0)
            .at(0)
            .toInteger() == 0) {
        for (int p = 0; p < providers; ++p) {
            const int anbieter = addProvider(QStringLiteral("Anbieter %1").arg(p + 1));
            for (int d = 0; d < dishesPerProvider; ++d)
                addDish(anbieter, QStringLiteral("Gericht %1.%2").arg(p + 1).arg(d + 1),
                        QStringLiteral("%1.50").arg(5 + d));
        }
        for (int u = 0; u < users; ++u)
            addUser(userName(u));
    }
    // Dish IDs come from every dish in the table, including dishes added before this call.
    for (const auto &row : m_connection.select(QStringLiteral("SELECT ID FROM gerichte")).rows)
        dishes << int(row.at(0).toInteger());

    // All votes go in one transaction and are committed together at the end.
    m_connection.startTransaction(db::IsolationLevel::ReadCommitted);
    for (int v = 0; v < iVotes; ++v) {
        db::Params params;
        // Anzahl alternates between 1 and 2. Options are set only on every third vote (v = 0, 3,
        // 6). Users cycle through U000 to U059. The dish is chosen by (v * 7) mod count; with 40
        // dishes, v = 6 picks index 42 mod 40 = 2.
        params.add(QStringLiteral("Anzahl")).setInteger(1 + v % 2);
        params.add(QStringLiteral("Optionen"))
            .setText(v % 3 ? QString() : QStringLiteral("ohne Zwiebeln"));
        params.add(QStringLiteral("Kuerzel")).setText(userName(v % users));
        params.add(QStringLiteral("Gericht")).setInteger(dishes.at((v * 7) % dishes.size()));
        params.add(QStringLiteral("Datum")).setDate(QDate::currentDate());
        m_connection.exec(QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, "
                                         "Gerichte_ID, Datum) VALUES (:Anzahl, :Optionen, "
                                         ":Kuerzel, :Gericht, :Datum)"),
                          params);
    }
    m_connection.commit();
}
