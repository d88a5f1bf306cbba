#pragma once

#include "base/KolmSQLConnection.h"
#include "bench/support/BenchServer.h"

#include <QByteArray>
#include <QString>

// A database of its own on the benchmark server, made by the program's creation script, with
// ways to fill it as other workstations would; dropped again at the end.
class BenchDatabase
{
public:
    explicit BenchDatabase(const BenchServer &server);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    const QString &name() const { return m_name; }
    TKolmSQLConnection &connection() { return m_connection; }

    int addProvider(const QString &name);
    int addDish(int anbieterID, const QString &name, const QString &preis,
                const QByteArray &jpeg = QByteArray());
    void addUser(const QString &kuerzel);
    // Replaces the order list with iVotes votes of today, spread over 8 providers, 40 dishes
    // and 60 users, as an office's list looks.
    void fillOrderList(int iVotes);

private:
    int lastInsertID();

    BenchServer m_server;
    QString m_name;
    TKolmSQLConnection m_serverLevel;
    TKolmSQLConnection m_connection;
};
