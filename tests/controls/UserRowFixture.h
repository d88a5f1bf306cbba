/*
 * Test fixture that creates a nutzer table with one row and reads it into the user member through
 * a query, a provider and a client dataset. It also shows a window that holds a second line edit.
 * SetUp wires the pieces in order: the provider is set on the query and on the dataset before
 * user.open(), and the data source is attached after that.
 */
#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "tests/support/DbTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// A user's row with the refresh settings, read into a client dataset behind a data source, and
// a shown window with a second control to move the focus to.
class UserRowFixture : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        execAdmin(QStringLiteral("CREATE TABLE nutzer (Kuerzel varchar(10) NOT NULL PRIMARY KEY, "
                                 "Intervall tinyint DEFAULT 5, Aktualisierung tinyint DEFAULT 1);"
                                 "INSERT INTO nutzer VALUES ('ABC', 5, 1)"));
        connection.setParams(connectionParams(server, databaseName));
        query.setSql(QStringLiteral("SELECT Kuerzel, Intervall, Aktualisierung FROM nutzer"));
        provider.setDataSet(&query);
        user.setProvider(&provider);
        user.open();
        source.setDataSet(&user);
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 100, 22);
        window.resize(220, 90);
        window.show();
        QApplication::setActiveWindow(&window);
        // Tests that move the focus need the window active, so setup stops here if activation
        // never arrives.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    db::Field &field(const char16_t *name) { return user.fieldByName(name); }

    db::Connection connection;
    // Declared after connection, which it receives at construction.
    db::Query query{&connection};
    db::DataSetProvider provider;
    db::ClientDataSet user;
    db::DataSource source;
    QWidget window;
    QLineEdit *other = nullptr;
};
