/*
 * Creates a three-row table and opens it through Query, DataSetProvider, ClientDataSet and
 * DataSource, for tests derived from this fixture. The order in SetUp matters. The table must
 * exist and the connection parameters must be set before votes.open runs the query through the
 * provider. The data source is attached only after the dataset is open.
 */
#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "tests/support/DbTestSupport.h"

// An order list in the test database, read into a client dataset behind a data source: three
// votes, the second one ordered. execAdmin stands for another workstation.
class VoteListFixture : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        execAdmin(QStringLiteral(
            "CREATE TABLE vote (ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "Anbieter varchar(45), Kuerzel varchar(10), Gericht varchar(45), "
            "Anzahl smallint, Preis decimal(5,2), Gedruckt tinyint NOT NULL DEFAULT 0);"
            "INSERT INTO vote VALUES (1, 'Pizzeria Roma', 'ABC', 'Calzone', 1, 7.50, 0), "
            "(2, 'Dönerhaus', 'XY', 'Dürüm', 2, 4.50, 1), "
            "(3, 'Pizzeria Roma', 'KLM', 'Margherita', 1, 6.00, 0)"));
        connection.setParams(connectionParams(server, databaseName));
        query.setSql(QStringLiteral("SELECT ID, Anbieter, Kuerzel, Gericht, Anzahl, Preis, "
                                    "Gedruckt FROM vote ORDER BY ID"));
        provider.setDataSet(&query);
        votes.setProvider(&provider);
        votes.open();
        source.setDataSet(&votes);
    }

    // Each member points to one declared above it, so it is constructed after that member and
    // destroyed before it.
    db::Connection connection;
    db::Query query{&connection};
    db::DataSetProvider provider;
    db::ClientDataSet votes;
    db::DataSource source;
};
