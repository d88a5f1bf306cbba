/*
 * Adds to the app database fixture a provider with two dishes, whose IDs are kept in pizza and
 * pasta, and helpers that write and read votes and favourite counters through the other
 * workstation's connection, so the data module under test meets them as another workstation's
 * rows. votes() and vote() build the same string form, which lets tests compare whole vote lists
 * as QStringLists.
 */
#pragma once

#include "tests/app/AppDatabaseFixture.h"
#include "tests/app/RecordingVoteDialog.h"

#include <QDate>
#include <QList>

// A provider with two dishes, and ways to arrange and read votes and counters as the database
// holds them, through the other workstation's connection.
class VotingFixture : public AppDatabaseFixture
{
protected:
    // Base setup runs first; after a fatal failure there, nothing is inserted.
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        const int anbieter = addProvider(QStringLiteral("Pizzeria"));
        pizza = addDish(anbieter, QStringLiteral("Margherita"), QStringLiteral("6.50"),
                        QStringLiteral("mit Basilikum"));
        pasta = addDish(anbieter, QStringLiteral("Penne"), QStringLiteral("7.20"));
    }

    // A vote stored daysAgo days before today; its ID.
    int addVote(const QString &kuerzel, int gerichtID, int anzahl, const QString &optionen,
                int daysAgo = 0)
    {
        // The voter's user row is added first, so the vote's Nutzer_Kuerzel has a row to refer to.
        addUser(kuerzel);
        db::Params params;
        params.add(QStringLiteral("Anzahl")).setInteger(anzahl);
        params.add(QStringLiteral("Optionen")).setText(optionen);
        params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
        params.add(QStringLiteral("Gericht")).setInteger(gerichtID);
        // Example: daysAgo 1 stores yesterday's date, which tests use for an outdated list.
        params.add(QStringLiteral("Datum")).setDate(QDate::currentDate().addDays(-daysAgo));
        otherWorkstation().exec(
            QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, "
                           "Datum) VALUES (:Anzahl, :Optionen, :Kuerzel, :Gericht, :Datum)"),
            params);
        // LAST_INSERT_ID is kept per session, so it works here only because value() reads on the
        // same connection that inserted.
        return int(value(QStringLiteral("SELECT LAST_INSERT_ID()")).toInteger());
    }

    db::Value value(const QString &sql, const db::Params &params = {})
    {
        const db::ResultSet result = otherWorkstation().select(sql, params);
        // An empty result gives a default db::Value; otherwise the first column of the first row.
        return result.rows.empty() ? db::Value() : result.rows.at(0).at(0);
    }

    // The user's counter for the dish (summed over rows), and how many rows hold it.
    qint64 counter(const QString &kuerzel, int gerichtID)
    {
        // SUM over all rows lets a duplicate counter row still show in the total, and IFNULL turns
        // "no row" into 0; counterRows shows whether duplicates exist.
        return value(QStringLiteral("SELECT IFNULL(SUM(Zaehler), 0) FROM favoriten WHERE ") +
                         QStringLiteral("Nutzer_Kuerzel = :Kuerzel AND Gerichte_ID = :Gericht"),
                     counterParams(kuerzel, gerichtID))
            .toInteger();
    }
    qint64 counterRows(const QString &kuerzel, int gerichtID)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM favoriten WHERE ") +
                         QStringLiteral("Nutzer_Kuerzel = :Kuerzel AND Gerichte_ID = :Gericht"),
                     counterParams(kuerzel, gerichtID))
            .toInteger();
    }

    // Every vote as "Kuerzel Gerichte_ID Anzahl Optionen Datum", by ID.
    QStringList votes()
    {
        QStringList rows;
        const db::ResultSet result = otherWorkstation().select(
            QStringLiteral("SELECT Nutzer_Kuerzel, Gerichte_ID, Anzahl, Optionen, "
                           "DATEDIFF(CURDATE(), Datum) FROM vote ORDER BY ID"));
        // Example: XYZ voting 1 pasta with "alt" yesterday gives "XYZ <pasta> 1 alt -1"; empty
        // remarks leave two spaces in a row.
        for (const auto &row : result.rows)
            rows << QStringLiteral("%1 %2 %3 %4 -%5")
                        .arg(row.at(0).toText())
                        .arg(row.at(1).toInteger())
                        .arg(row.at(2).toInteger())
                        .arg(row.at(3).toText())
                        .arg(row.at(4).toInteger());
        return rows;
    }
    // Builds an expected entry in the same format as votes(); daysAgo 0 gives "-0".
    QString vote(const QString &kuerzel, int gerichtID, int anzahl, const QString &optionen,
                 int daysAgo = 0)
    {
        return QStringLiteral("%1 %2 %3 %4 -%5")
            .arg(kuerzel)
            .arg(gerichtID)
            .arg(anzahl)
            .arg(optionen)
            .arg(daysAgo);
    }

    // Returns 0 for an empty table.
    qint64 maxVoteID()
    {
        return value(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM vote")).toInteger();
    }

    // Moves the data module's list to the vote of that ID.
    static void gotoVote(TDataModuleMain &dm, int voteID)
    {
        // A failed ASSERT here returns only from this helper, so the calling test goes on.
        ASSERT_TRUE(dm.ClientDataSetVote.locate(QStringLiteral("ID"), {db::Value(qint64(voteID))}));
    }

    // Both stay 0 until SetUp has added the dishes.
    int pizza = 0;
    int pasta = 0;

private:
    // counter and counterRows share these parameters, so both filter on the same user and dish.
    static db::Params counterParams(const QString &kuerzel, int gerichtID)
    {
        db::Params params;
        params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
        params.add(QStringLiteral("Gericht")).setInteger(gerichtID);
        return params;
    }
};
