/*
 * Tests the way from a query through DataSetProvider into a ClientDataSet and back.
 * UpdateStatement turns each logged change into SQL against one table. applyUpdates sends the
 * change log, asks onReconcileError about rows that fail, and rolls back once the error limit is
 * passed. The first two tests check the statement builder alone. The fixture reads dishes through
 * a join on a live server, and the tests edit, delete and append rows, apply them, and meet
 * conflicts, error limits, aborts, lost connections, refresh, a union and a table-name hook.
 * Fields that must not reach the table are marked with setInUpdate(false), and a computed column
 * gets its origin by hand.
 */
#include "platform/db/ClientDataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateStatement.h"
#include "tests/support/DbTestSupport.h"

using namespace db;

TEST(UpdateStatementTest, theFirstTableOfTheSelectTakesTheChanges)
{
    // Each case pairs a select with the table expected from it. A FROM inside a string, a
    // backticked column, a subquery or a comment is passed over, and a schema prefix is stripped.
    // A text with no FROM outside a comment gives an empty name.
    const struct
    {
        const char *select;
        const char *table;
    } cases[] = {
        {"SELECT anbieter.Name AS Anbieter, vote.ID\r\nFROM vote\r\nJOIN nutzer ON (x)", "vote"},
        {" SELECT g.ID, (SELECT f.Favorit FROM favoriten f) AS favorit FROM gerichte g LEFT JOIN "
         "anbieter a",
         "gerichte"},
        {"SELECT 'FROM x', `from` FROM `zmb`.`anbieter` union (SELECT 0 FROM dual)", "anbieter"},
        {"select * from db1.Nutzer where Kuerzel = :Kuerzel", "Nutzer"},
        {"SELECT 1 -- FROM kommentar\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstTableOf(QString::fromUtf8(c.select)), QString::fromUtf8(c.table))
            << c.select;
}

TEST(UpdateStatementTest, findsTheRowByKeyAndTheChangedValuesAsRead)
{
    // ID is the key of gerichte, and GERICHTNAME maps to gerichte.Gerichtname. NAME comes from
    // anbieter, another table, and Rank is kept out of updates.
    Field id(QStringLiteral("ID"), FieldType::Int32);
    id.setOrigin(QStringLiteral("gerichte"), QStringLiteral("ID"), true);
    Field name(QStringLiteral("GERICHTNAME"), FieldType::String, 45);
    name.setOrigin(QStringLiteral("gerichte"), QStringLiteral("Gerichtname"), false);
    Field provider(QStringLiteral("NAME"), FieldType::String, 45);
    provider.setOrigin(QStringLiteral("anbieter"), QStringLiteral("Name"), false);
    Field rank(QStringLiteral("Rank"), FieldType::Int32);
    rank.setInUpdate(false);
    const std::vector<const Field *> fields{&id, &name, &provider, &rank};
    const RowValues before{Value(5), Value(QStringLiteral("Pizza")), Value(QStringLiteral("Luigi")),
                           Value(1)};
    const RowValues after{Value(5), Value(QStringLiteral("Calzone")),
                          Value(QStringLiteral("Mario")), Value(2)};

    // Only Gerichtname changes within gerichte, so SET has one column. The row is found by the key
    // and the changed column's old value, each compared with <=>, which also matches NULL to NULL.
    // Parameter names carry the field's position in the list, n for the new value and o for the
    // old one, so Gerichtname at position 1 gives :n1 and :o1.
    const UpdateStatement update = UpdateStatement::forChange(
        QStringLiteral("gerichte"), fields, {UpdateKind::Modify, &after, &before});
    EXPECT_EQ(update.sql, "UPDATE `gerichte` SET `Gerichtname` = :n1 WHERE `ID` <=> :o0 AND "
                          "`Gerichtname` <=> :o1");
    EXPECT_EQ(update.params.find(u"o1")->text(), "Pizza");

    // A delete finds the row by every field of the table, here ID and Gerichtname. NAME and Rank
    // stay out.
    const UpdateStatement remove = UpdateStatement::forChange(
        QStringLiteral("gerichte"), fields, {UpdateKind::Delete, &before, &before});
    EXPECT_EQ(remove.sql, "DELETE FROM `gerichte` WHERE `ID` <=> :o0 AND `Gerichtname` <=> :o1");

    // Only the non-null values of the table's fields are inserted. The key is left to the table,
    // and only Gerichtname at position 1 is written.
    const RowValues fresh{Value(), Value(QStringLiteral("Salat")), Value(), Value()};
    const UpdateStatement insert = UpdateStatement::forChange(QStringLiteral("gerichte"), fields,
                                                              {UpdateKind::Insert, &fresh, &fresh});
    EXPECT_EQ(insert.sql, "INSERT INTO `gerichte` (`Gerichtname`) VALUES (:n1)");

    // A modify whose two rows are equal builds no statement.
    EXPECT_TRUE(UpdateStatement::forChange(QStringLiteral("gerichte"), fields,
                                           {UpdateKind::Modify, &before, &before})
                    .sql.isEmpty());
    // No field of the list comes from vote, so no WHERE clause can be formed and forChange throws.
    EXPECT_THROW(UpdateStatement::forChange(QStringLiteral("vote"), fields,
                                            {UpdateKind::Delete, &before, &before}),
                 DatabaseError)
        << "no field of the table can find the row";
}

namespace {

// Dishes of providers, read through a join as the program's dish list does.
class DataSetProviderTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Three of the four dishes belong to provider 1, which is the value the data set's
        // parameter selects below.
        execAdmin(QStringLiteral(
            "CREATE TABLE anbieter (ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "Name varchar(45) NOT NULL DEFAULT 'neu') ENGINE=InnoDB DEFAULT CHARSET=utf8;"
            "CREATE TABLE gerichte (ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "Gerichtname varchar(45) NOT NULL DEFAULT 'neu', Beschreibung varchar(150) DEFAULT '', "
            "Preis decimal(5,2) NOT NULL DEFAULT '0.00', Anbieter_ID int NOT NULL DEFAULT '0', "
            "Bild longblob) ENGINE=InnoDB DEFAULT CHARSET=utf8;"
            "INSERT INTO anbieter (ID, Name) VALUES (1, 'Luigi'), (2, 'Ali');"
            "INSERT INTO gerichte (ID, Gerichtname, Beschreibung, Preis, Anbieter_ID) VALUES "
            "(1, 'Pizza', 'mit Käse', 7.50, 1), (2, 'Lasagne', '', 8.00, 1), "
            "(3, 'Calzone', 'groß', 9.00, 1), (4, 'Döner', '', 5.00, 2)"));
        connection.setParams(connectionParams(server, databaseName));
        // The select joins anbieter into the dish rows. Its first table, gerichte, takes the
        // changes, and its only parameter is Anbieter_ID.
        query.setSql(QStringLiteral(
            "SELECT g.ID, g.GERICHTNAME, g.BESCHREIBUNG, IFNULL(g.PREIS, 0) AS PREIS, "
            "g.ANBIETER_ID, a.NAME as NAME, cast(1 as decimal(2,0)) as favorit\r\n"
            "FROM gerichte g LEFT JOIN anbieter a on g.ANBIETER_ID = a.ID\r\n"
            "WHERE g.Anbieter_ID = :Anbieter_ID ORDER BY g.Gerichtname"));
        provider.setDataSet(&query);
        dishes.setProvider(&provider);
        // The query does not name Unbekannt, so fetchParams later drops it.
        dishes.params().add(QStringLiteral("Anbieter_ID")).setInteger(1);
        dishes.params().add(QStringLiteral("Unbekannt")).setText(QStringLiteral("egal"));
    }

    void openDishes()
    {
        dishes.open();
        // favorit is a constant of the select and must stay out of every statement.
        dishes.fieldByName(u"favorit").setInUpdate(false);
        // The computed price column comes from no table; the program names it.
        dishes.fieldByName(u"PREIS").setOrigin(QStringLiteral("gerichte"), QStringLiteral("Preis"),
                                               false);
    }

    QString dish(int id, const char *column)
    {
        // NULL comes back as the text NULL, so it can be told apart from an empty value.
        return queryAdminValue(
            QStringLiteral("SELECT IFNULL(%1, 'NULL') FROM gerichte WHERE ID = %2")
                .arg(QString::fromLatin1(column))
                .arg(id));
    }

    void changePrice(int id, const char *price)
    {
        ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {id}));
        dishes.edit();
        // Prices are typed with a decimal comma, as the data set shows them, and post logs the
        // change for applyUpdates.
        dishes.fieldByName(u"PREIS").setText(QString::fromLatin1(price));
        dishes.post();
    }

    Connection connection;
    Query query{&connection};
    DataSetProvider provider;
    ClientDataSet dishes;
};

TEST_F(DataSetProviderTest, fetchesAllRowsWithTheParametersTheQueryNames)
{
    QStringList events;
    dishes.afterScroll = [&](ClientDataSet &) { events.append(QStringLiteral("afterScroll")); };
    dishes.afterOpen = [&](ClientDataSet &) { events.append(QStringLiteral("afterOpen")); };
    dishes.beforeGetRecords = [&](ClientDataSet &) { events.append(QStringLiteral("fetch")); };
    openDishes();
    // Opening fetches first, then fires afterOpen, then afterScroll to the first row.
    EXPECT_EQ(events, (QStringList{"fetch", "afterOpen", "afterScroll"}));
    EXPECT_EQ(dishes.recordCount(), 3);
    // Ordered by Gerichtname, provider 1's dishes read Calzone, Lasagne and Pizza, so the first
    // row is Calzone.
    EXPECT_EQ(dishes.fieldByName(u"GERICHTNAME").text(), "Calzone");
    EXPECT_EQ(dishes.fieldByName(u"PREIS").text(), "9,00");
    EXPECT_TRUE(dishes.fieldByName(u"ID").isKey());

    // Rebuilds the parameter list from the query, which leaves only Anbieter_ID.
    dishes.fetchParams();
    EXPECT_EQ(dishes.params().size(), 1);
    EXPECT_EQ(dishes.params().byName(u"Anbieter_ID").toInteger(), 1);
}

TEST_F(DataSetProviderTest, editsOfAJoinGoToTheOneTableWithoutTheFlaggedFields)
{
    openDishes();
    changePrice(1, "7,90");
    dishes.edit();
    dishes.fieldByName(u"NAME").setText(QStringLiteral("Luigis"));
    // NAME belongs to anbieter and favorit is out of updates, so of this edit only BESCHREIBUNG
    // reaches gerichte.
    dishes.fieldByName(u"favorit").setInteger(0);
    dishes.fieldByName(u"BESCHREIBUNG").setText(QStringLiteral("mit Büffelmozzarella"));
    dishes.post();
    ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {2}));
    dishes.deleteRecord();
    dishes.append();
    dishes.fieldByName(u"PREIS").setText(QStringLiteral("4,50"));
    dishes.fieldByName(u"ANBIETER_ID").setInteger(1);
    dishes.post();
    // Both edits of dish 1 make one change. With the delete of dish 2 and the append, that gives
    // three.
    EXPECT_EQ(dishes.changeCount(), 3);

    // The argument is the error limit, and the result is the number of rows that failed.
    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(dishes.changeCount(), 0);
    EXPECT_EQ(dish(1, "Preis"), "7.90");
    EXPECT_EQ(dish(1, "Beschreibung"), "mit Büffelmozzarella");
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Name FROM anbieter WHERE ID = 1")), "Luigi");
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM gerichte WHERE ID = 2")), "0");
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Gerichtname FROM gerichte WHERE Preis = 4.5")),
              "neu")
        << "the table's default fills what the new row left empty";

    // After the refresh provider 1 has dish 1, dish 3 and the new dish: three rows.
    dishes.refresh();
    EXPECT_EQ(dishes.recordCount(), 3);
}

TEST_F(DataSetProviderTest, aConflictingEditEndsInTheReconcileHandlerAndOverwritesNothing)
{
    openDishes();
    // A second session changes dish 1's price and dish 3's description after the data set has read
    // them.
    execAdmin(QStringLiteral("UPDATE gerichte SET Preis = 9.99 WHERE ID = 1"));
    execAdmin(QStringLiteral("UPDATE gerichte SET Beschreibung = 'neu beschrieben' WHERE ID = 3"));
    changePrice(1, "7,90");
    changePrice(3, "9,50");

    QList<ClientDataSet::ReconcileError> seen;
    dishes.onReconcileError = [&](ClientDataSet &, const ClientDataSet::ReconcileError &error,
                                  ClientDataSet::ReconcileAction &action) {
        seen.append(error);
        EXPECT_EQ(action, ClientDataSet::ReconcileAction::Skip);
    };
    // With -1 the error on dish 1 does not roll back dish 3's change, so one error is returned.
    // The handler leaves the action at Skip.
    EXPECT_EQ(dishes.applyUpdates(-1), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].kind, UpdateKind::Modify);
    EXPECT_EQ(seen[0].message,
              "Der Datensatz wurde nicht gefunden oder von einem anderen Benutzer geändert.");
    // The refused row's bookmark still points into the data set, so a handler can go back to it.
    ASSERT_TRUE(dishes.bookmarkValid(seen[0].bookmark));

    EXPECT_EQ(dish(1, "Preis"), "9.99") << "the other workstation's price stays";
    EXPECT_EQ(dish(3, "Preis"), "9.50") << "a change of another column is no conflict";
    EXPECT_EQ(dish(3, "Beschreibung"), "neu beschrieben");
    EXPECT_EQ(dishes.changeCount(), 1) << "the refused change stays in the log";
    // A refresh is refused while the log holds changes. cancelUpdates empties the log, so the
    // refresh below reads the other workstation's price.
    EXPECT_THROW(dishes.refresh(), DatabaseError);

    dishes.cancelUpdates();
    dishes.refresh();
    ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {1}));
    EXPECT_EQ(dishes.fieldByName(u"PREIS").text(), "9,99");
}

TEST_F(DataSetProviderTest, theErrorLimitRollsBackAndRetryWritesTheCorrectedRow)
{
    openDishes();
    // Dish 2's price change is logged first. Dish 3 then gets a description of 200 characters for
    // a column of 150, and a Gerichtname equal to the one it had, which is no change.
    changePrice(2, "8,50");
    ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {3}));
    dishes.edit();
    dishes.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Calzone"));
    dishes.fieldByName(u"BESCHREIBUNG").setText(QString(200, u'x'));
    dishes.post();

    int calls = 0;
    dishes.onReconcileError = [&](ClientDataSet &data, const ClientDataSet::ReconcileError &error,
                                  ClientDataSet::ReconcileAction &action) {
        ++calls;
        // The first call leaves the action at Skip. The second call corrects the description
        // through the bookmark and asks for a retry.
        if (calls == 1)
            return; // skip
        data.gotoBookmark(error.bookmark);
        data.edit();
        data.fieldByName(u"BESCHREIBUNG").setText(QStringLiteral("kurz"));
        data.post();
        action = ClientDataSet::ReconcileAction::Retry;
    };
    // One failed row against a limit of 0 rolls the whole apply back.
    EXPECT_EQ(dishes.applyUpdates(0), 1);
    EXPECT_EQ(dish(2, "Preis"), "8.00") << "over the limit: the good change is rolled back too";
    EXPECT_EQ(dishes.changeCount(), 2);

    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dish(3, "Beschreibung"), "kurz");
    EXPECT_EQ(dishes.changeCount(), 1) << "the change after the failed one was not tried";

    // Only dish 2's price change is left in the log for this third apply.
    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(dish(2, "Preis"), "8.50");
    EXPECT_EQ(dishes.changeCount(), 0);
}

TEST_F(DataSetProviderTest, abortLeavesTheRemainingFailuresUnreported)
{
    openDishes();
    for (int id : {1, 3}) {
        ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {id}));
        dishes.edit();
        // Both rows get a description too long for the column, so both fail.
        dishes.fieldByName(u"BESCHREIBUNG").setText(QString(200, u'x'));
        dishes.post();
    }
    int calls = 0;
    dishes.onReconcileError = [&](ClientDataSet &, const ClientDataSet::ReconcileError &,
                                  ClientDataSet::ReconcileAction &action) {
        ++calls;
        action = ClientDataSet::ReconcileAction::Abort;
    };
    // The handler is asked only once, yet the result counts both rows, and neither change leaves
    // the log.
    EXPECT_EQ(dishes.applyUpdates(-1), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dishes.changeCount(), 2);
}

TEST_F(DataSetProviderTest, aLostConnectionDuringApplyRaisesAndKeepsTheChanges)
{
    openDishes();
    changePrice(1, "7,90");
    // Killing the data set's session makes the apply fail with EOleException, and nothing is
    // written or dropped from the log.
    execAdmin(QStringLiteral("KILL %1").arg(connection.sessionId()));
    EXPECT_THROW(dishes.applyUpdates(0), EOleException);
    EXPECT_EQ(dishes.changeCount(), 1);
    EXPECT_EQ(dish(1, "Preis"), "7.50");
}

TEST_F(DataSetProviderTest, refreshKeepsTheCurrentRowAndItsBookmark)
{
    openDishes();
    ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {1}));
    const ClientDataSet::Bookmark pizza = dishes.bookmark();
    // Pizza is third after Calzone and Lasagne. Antipasti sorts ahead of all three, so after the
    // refresh Pizza is fourth of four.
    EXPECT_EQ(dishes.recNo(), 3);
    execAdmin(QStringLiteral("INSERT INTO gerichte (ID, Gerichtname, Anbieter_ID) VALUES "
                             "(5, 'Antipasti', 1)"));
    execAdmin(QStringLiteral("UPDATE gerichte SET Preis = 7.70 WHERE ID = 1"));

    dishes.refresh();
    EXPECT_EQ(dishes.recordCount(), 4);
    EXPECT_EQ(dishes.fieldByName(u"ID").toInteger(), 1);
    EXPECT_EQ(dishes.recNo(), 4);
    EXPECT_EQ(dishes.fieldByName(u"PREIS").text(), "7,70");
    EXPECT_TRUE(dishes.bookmarkValid(pizza));

    // Once dish 1 is gone its bookmark is no longer valid, and the cursor stays at position 3, the
    // last of the three rows left.
    execAdmin(QStringLiteral("DELETE FROM gerichte WHERE ID = 1"));
    dishes.refresh();
    EXPECT_FALSE(dishes.bookmarkValid(pizza));
    EXPECT_EQ(dishes.recNo(), 3);
}

TEST_F(DataSetProviderTest, aUnionUpdatesItsFirstTableByTheValuesAsRead)
{
    // The union's first table is anbieter. The FAVORITEN row has Rank 0 and sorts first.
    query.setSql(QStringLiteral("SELECT 1 as Rank, ID, NAME FROM anbieter\r\nunion (SELECT 0 as "
                                "Rank, 0 as ID, 'FAVORITEN' as NAME)\r\nORDER BY Rank, Name"));
    // This select names no parameter, so the fixture's parameters are cleared.
    dishes.params().clear();
    dishes.open();
    dishes.fieldByName(u"Rank").setInUpdate(false);
    EXPECT_EQ(dishes.fieldByName(u"NAME").text(), "FAVORITEN");
    ASSERT_TRUE(dishes.locate(QStringLiteral("NAME"), {QStringLiteral("Luigi")}));
    dishes.edit();
    dishes.fieldByName(u"NAME").setText(QStringLiteral("Luigis Pizzeria"));
    dishes.post();
    // The row is found by the values as read, so only Luigi's row changes and Ali's row stays.
    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Name FROM anbieter WHERE ID = 1")),
              "Luigis Pizzeria");
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Name FROM anbieter WHERE ID = 2")), "Ali");
}

TEST_F(DataSetProviderTest, aTableNameHookChoosesTheTable)
{
    // anbieter is the first table here, but the changed column lives in gerichte.
    query.setSql(QStringLiteral("SELECT a.ID AS AID, g.ID, g.Gerichtname FROM anbieter a JOIN "
                                "gerichte g ON g.Anbieter_ID = a.ID WHERE a.ID = :Anbieter_ID"));
    // The table the hook returns is used in place of the one firstTableOf would pick, so the
    // change goes to gerichte.
    provider.setOnGetTableName([] { return QStringLiteral("gerichte"); });
    dishes.open();
    ASSERT_TRUE(dishes.locate(QStringLiteral("ID"), {2}));
    dishes.edit();
    dishes.fieldByName(u"Gerichtname").setText(QStringLiteral("Lasagne al forno"));
    dishes.post();
    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(dish(2, "Gerichtname"), "Lasagne al forno");
}

} // namespace
