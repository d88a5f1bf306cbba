/*
 * Runs TKolmSQLQuery against a live table that each SetUp recreates with three rows, and checks
 * the SQL text it builds, the parameters it binds and the rows it changes or finds. Insert and
 * update tests first open a statement on the table, so the query knows the field list to build
 * from. A log of commands, started and stopped around the calls, shows which statements the server
 * prepared. Admin queries read the table back separately from the query under test.
 */
#include "base/KolmSQLQuery.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/DbTestSupport.h"

using namespace db;

class KolmSQLQueryTest : public ServerLogFixture
{
protected:
    void SetUp() override
    {
        ServerLogFixture::SetUp();
        connection.setParams(connectionParams(server, databaseName));
        // MODUSER has a default, so inserts that skip it still store 'sys'. Bild is a blob for the
        // empty-blob rule, and rows 1 to 3 serve the search, count and update tests.
        execAdmin(QStringLiteral(
            "CREATE TABLE t (ID int, NAME varchar(10), MODUSER varchar(10) DEFAULT 'sys', "
            "Bild blob);"
            "INSERT INTO t (ID, NAME) VALUES (1, 'Anna'), (2, 'Anton'), (3, 'Berta')"));
    }

    std::string sql() const { return query.sqlText().toStdString(); }

    Connection connection;
    // Declared after connection, so the connection already exists when the query takes its
    // address.
    TKolmSQLQuery query{&connection};
};

TEST_F(KolmSQLQueryTest, insertsOverItsFieldsWithoutAuditFieldsAndEmptyBlobs)
{
    // The WHERE matches no row; opening only gives the query its four fields to build the insert
    // from.
    query.fbSetNewSQLOpen(QStringLiteral("SELECT ID, NAME, MODUSER, Bild FROM t WHERE ID = 0"));
    Params params;
    params.add(QStringLiteral("ID")).setInteger(4);
    params.add(QStringLiteral("NAME")).setText(QStringLiteral("Dora"));
    params.add(QStringLiteral("MODUSER")).setText(QStringLiteral("ich"));
    params.add(QStringLiteral("Bild")).setBlob({});

    // Opened before logging starts, so sessionId names the session whose Prepare commands are read
    // back below.
    connection.open();
    startGeneralLog();
    // MODUSER is left out even though a value is given, and the empty blob is dropped too, so only
    // ID and NAME are prepared.
    EXPECT_TRUE(query.CreateInsertSQL(QStringLiteral("t"), params, false));
    // Adding an existing name reuses that parameter, so the count stays 4 as checked below. The
    // two-byte blob now makes Bild part of the insert.
    params.add(QStringLiteral("Bild")).setBlob(QByteArray("\x01\x02", 2));
    params.byName(u"ID").setInteger(5);
    EXPECT_TRUE(query.CreateInsertSQL(QStringLiteral("t"), params, false));
    stopGeneralLog();

    // The log drops the blank that ends each statement.
    EXPECT_EQ(loggedCommands(connection.sessionId(), "Prepare"),
              "INSERT INTO `t` (`ID`, `NAME`) VALUES (?, ?)|"
              "INSERT INTO `t` (`ID`, `NAME`, `Bild`) VALUES (?, ?, ?)");
    EXPECT_EQ(params.size(), 4);
    // Both rows get MODUSER from the column default. Row 4 has a NULL blob, shown as '-', and row
    // 5 has the two bytes in hex.
    EXPECT_EQ(queryAdminValue(QStringLiteral(
                  "SELECT GROUP_CONCAT(ID, MODUSER, IFNULL(HEX(Bild), '-')) FROM t WHERE ID > 3")),
              "4sys-,5sys0102");
}

TEST_F(KolmSQLQueryTest, insertFillsEmptyNumbersWithZeroAndNullTextsWithEmptyOnRequest)
{
    query.fbSetNewSQLOpen(QStringLiteral("SELECT ID, NAME FROM t WHERE ID = 0"));
    Params params;
    params.add(QStringLiteral("ID"), FieldType::Int32);
    params.add(QStringLiteral("NAME"), FieldType::String);
    params[0].setNull();
    params[1].setNull();
    // With true, the null Int32 is stored as 0 and the null String as '', so the count below finds
    // exactly one row.
    EXPECT_TRUE(query.CreateInsertSQL(QStringLiteral("t"), params, true));
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM t WHERE ID = 0 AND NAME = ''")),
              "1");
    // A table name that is not a plain identifier ends in DatabaseError instead of being run.
    EXPECT_THROW(query.CreateInsertSQL(QStringLiteral("t; DROP TABLE t"), params, true),
                 DatabaseError);
}

TEST_F(KolmSQLQueryTest, buildsUpdateTextsAndParametersFromItsFields)
{
    query.fbSetNewSQLOpen(
        QStringLiteral("SELECT ID, NAME, MODUSER, 'x' AS modzeit FROM t WHERE ID = 1"));
    // The SET list covers only ID and NAME, since MODUSER and modzeit are left out; values appear
    // as named placeholders.
    EXPECT_EQ(query.CreateUpdateSQL(QStringLiteral("t")),
              "UPDATE `t` SET `ID` = :ID, `NAME` = :NAME");

    Params params;
    params.add(QStringLiteral("Vorher")).setInteger(9);
    // Parameters are appended after the existing one, typed from the fields and, with true, filled
    // from the current row with ID 1.
    EXPECT_TRUE(query.CreateParams(params, true));
    // Three, not five: fields left out of the update get no parameter either.
    ASSERT_EQ(params.size(), 3);
    EXPECT_EQ(params[1].name(), "ID");
    EXPECT_EQ(params[1].type(), FieldType::Int32);
    EXPECT_EQ(params[2].text(), "Anna");
    Params empty;
    // With false, the parameters are created but left unbound.
    query.CreateParams(empty, false);
    EXPECT_FALSE(empty[1].isBound());
}

TEST_F(KolmSQLQueryTest, searchesWithValuesAsParameters)
{
    // The table name is uppercased and backquoted, the value is bound with % appended, and rows
    // are ordered by the search field; Anna and Anton match 'An'.
    EXPECT_TRUE(
        query.FindLike(QStringLiteral("t"), {QStringLiteral("NAME")}, {QStringLiteral("An")}));
    EXPECT_EQ(sql(), "SELECT * FROM `T` WHERE `NAME` LIKE :NAME ORDER BY `NAME`");
    EXPECT_EQ(query.params()[0].text(), "An%");
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.fieldByName(u"NAME").text(), "Anna");

    // The first list names the selected columns and is uppercased. The second names the searched
    // columns, kept as written, and pairs with the values in order.
    EXPECT_TRUE(query.FindExactFields(QStringLiteral("t"),
                                      {QStringLiteral("id"), QStringLiteral("name")},
                                      {QStringLiteral("Name"), QStringLiteral("ID")},
                                      {QStringLiteral("Berta"), QStringLiteral("3")}));
    EXPECT_EQ(sql(), "SELECT `ID`, `NAME` FROM `T` WHERE `Name` = :Name AND `ID` = :ID ORDER BY "
                     "`Name`, `ID`");
    // The value is bound, not spliced into the text, so its quotes are compared literally; no row
    // matches and the result is false.
    EXPECT_FALSE(query.FindExact(QStringLiteral("t"), {QStringLiteral("NAME")},
                                 {QStringLiteral("x' OR '1'='1")}));

    // Only sets the text: the query stays closed and its parameter unbound.
    query.SetSQLFindExact(QStringLiteral("t"), {QStringLiteral("ID")});
    EXPECT_EQ(sql(), "SELECT * FROM `T` WHERE `ID` = :ID ORDER BY `ID`");
    EXPECT_FALSE(query.isActive());
    EXPECT_FALSE(query.params()[0].isBound());

    // An empty field list and a field name that is not an identifier both raise DatabaseError.
    EXPECT_THROW(query.FindExact(QStringLiteral("t"), {}, {}), DatabaseError);
    EXPECT_THROW(query.FindExact(QStringLiteral("t"), {QStringLiteral("NAME = NAME OR 1")},
                                 {QStringLiteral("x")}),
                 DatabaseError);
}

TEST_F(KolmSQLQueryTest, refusesUnpairedSearchListsWithTheirMessagesBeforeTouchingTheQuery)
{
    // The text set here is the baseline that each refused call must leave untouched.
    query.SetSQLFindExact(QStringLiteral("t"), {QStringLiteral("ID")});
    const std::string before = sql();
    const QStringList one{QStringLiteral("NAME")};
    const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
    const struct
    {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { query.FindExact(QStringLiteral("t"), one, two); },
         "TKolmSQLQuery.FindExact: Anzahl Feldnamen und Suchwerte stimmen nich überein"},
        {[&] { query.FindExactFields(QStringLiteral("t"), one, one, two); },
         "TKolmSQLQuery.FindExact: Anzahl Feldnamen und Suchwerte stimmen nicht überein"},
        {[&] { query.FindLike(QStringLiteral("t"), one, two); },
         "TKolmSQLQuery.FindLike: Anzahl Feldnamen und Suchwerte stimmen nich überein"},
        {[&] { query.FindLikeFields(QStringLiteral("t"), one, one, two); },
         "TKolmSQLQuery.FindExact: Anzahl Feldnamen und Suchwerte stimmen nich überein"},
    };
    // Each call passes one field name but two values. It must throw a core::Exception carrying
    // exactly its own message and leave the statement text as it was; ADD_FAILURE marks a call
    // that returned instead.
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const core::Exception &error) {
            EXPECT_EQ(error.className(), "Exception");
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
        EXPECT_EQ(sql(), before);
    }
}

TEST_F(KolmSQLQueryTest, cutsTheSelectPartOutOfItsStatement)
{
    // The two lines are joined, uppercased and cut before WHERE, and ORDER BY goes with the cut
    // part.
    query.setSql(QStringList{QStringLiteral("select ID, name"),
                             QStringLiteral("from t where ID > 1 order by name")});
    EXPECT_EQ(query.GetSelectSQL(), "SELECT ID, NAME FROM T");
    // With a table name, the FROM part is replaced by that name, uppercased and backquoted,
    // followed by a blank.
    EXPECT_EQ(query.GetSelectSQL(QStringLiteral("kopie")), "SELECT ID, NAME FROM `KOPIE` ");
    // A line comment ends with its line, so the WHERE on the next line is still found and cut,
    // while the comment stays in the result.
    query.setSql(
        QStringList{QStringLiteral("select ID from t -- alle"), QStringLiteral("where ID > 1")});
    EXPECT_EQ(query.GetSelectSQL(), "SELECT ID FROM T -- ALLE");
}

TEST_F(KolmSQLQueryTest, cutsOnlyAtKeywordsNotAtNamesQuotesOrComments)
{
    const struct
    {
        const char *statement;
        const char *select;
    } cases[] = {
        {"SELECT * FROM ORDERS", "SELECT * FROM ORDERS"},
        {"SELECT * FROM orders WHERE ID = 1 ORDER BY ID", "SELECT * FROM ORDERS"},
        {"SELECT NAME FROM t WHERE NAME = 'nowhere'", "SELECT NAME FROM T"},
        {"SELECT ORDER_NR, `ORDER` FROM t WHERE \"WHERE\" = 1", "SELECT ORDER_NR, `ORDER` FROM T"},
        {"SELECT A /* WHERE */ FROM t WHERE A = :WHERE", "SELECT A /* WHERE */ FROM T"},
        {"SELECT A FROM t # ORDER", "SELECT A FROM T # ORDER"},
        {"SELECT A FROM t WHERE B = 'it''s WHERE' ORDER BY A", "SELECT A FROM T"},
    };
    for (const auto &c : cases) {
        query.setSql(QString::fromUtf8(c.statement));
        EXPECT_EQ(query.GetSelectSQL().toStdString(), c.select) << c.statement;
    }
    // FROM inside FROMAGE and kaese_from is not taken for the keyword, so only the real FROM
    // clause is replaced.
    query.setSql(QStringLiteral("SELECT FROMAGE FROM kaese_from WHERE ID = 1"));
    EXPECT_EQ(query.GetSelectSQL(QStringLiteral("kopie")).toStdString(),
              "SELECT FROMAGE FROM `KOPIE` ");
}

TEST_F(KolmSQLQueryTest, countsRunsAndOpensReplacedStatements)
{
    Params ignored;
    ignored.add(QStringLiteral("x")).setInteger(1);
    // Without a placeholder in the WHERE part, the given parameters are not used: all three rows
    // count and the query keeps no parameters.
    EXPECT_EQ(query.flwCountRecords(QStringLiteral("t"), QString(), &ignored), 3u);
    EXPECT_EQ(query.params().size(), 0);
    Params limit;
    limit.add(QStringLiteral("Ab")).setInteger(2);
    // With :Ab = 2, rows 2 and 3 remain.
    EXPECT_EQ(query.flwCountRecords(QStringLiteral("t"), QStringLiteral("WHERE ID >= :Ab"), &limit),
              2u);

    // Returns the number of changed rows: IDs 1 and 2.
    EXPECT_EQ(query.flwSetNewSQLExecute(QStringLiteral("UPDATE t SET NAME = 'X' WHERE ID < 3")),
              2u);
    // The result tells whether the opened set is empty: two rows now have NAME 'X', giving false,
    // and none has 'Y', giving true.
    EXPECT_FALSE(query.fbSetNewSQLOpen(QStringLiteral("SELECT * FROM t WHERE NAME = 'X'")));
    EXPECT_TRUE(query.fbSetNewSQLOpen(QStringLiteral("SELECT * FROM t WHERE NAME = 'Y'")));
    query.Clear();
    EXPECT_TRUE(query.DatenmengeLeer());
    EXPECT_TRUE(query.sql().isEmpty());
}
