/*
 * Tests parseSql on its own, then runs Query against a live test database set up by
 * DatabaseFixture. parseSql replaces named markers with '?' and lists their names. Query binds
 * values through Params, opens result sets into Fields and moves between rows. Tables are created
 * and checked with execAdmin and queryAdminValue, apart from the Query under test. The last test
 * routes the connection through a TcpRelay that cuts the stream, to check how a lost connection is
 * reported.
 */
#include "platform/db/Query.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ParsedSql.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/TcpRelay.h"

#include <errmsg.h>

using namespace db;

// A marker is ':' followed by a name, and it counts only outside '...', "...", `...` and the three
// comment forms. A doubled quote or a backslash-escaped quote stays inside the literal. ":=", "::"
// and times inside quotes are not markers. An unclosed quote makes the rest of the text literal.
TEST(ParsedSqlTest, findsParametersOnlyOutsideQuotesNamesAndComments)
{
    const struct
    {
        const char *sql;
        const char *text;
        const char *markers;
    } cases[] = {
        {"SELECT * FROM t WHERE a = :A AND b = :b_2", "SELECT * FROM t WHERE a = ? AND b = ?",
         "A,b_2"},
        {"SELECT ':x', \":y\", `:z` FROM t WHERE c = :c",
         "SELECT ':x', \":y\", `:z` FROM t WHERE c = ?", "c"},
        {"SELECT 'it''s :no', 'a\\':no' , :yes", "SELECT 'it''s :no', 'a\\':no' , ?", "yes"},
        {"SELECT 1 -- :no\n, :a # :no\n/* :no */ , :a", "SELECT 1 -- :no\n, ? # :no\n/* :no */ , ?",
         "a,a"},
        {"SET @v := 1; SELECT '12:00:00', x:: FROM t", "SET @v := 1; SELECT '12:00:00', x:: FROM t",
         ""},
        {"SELECT 'open :no", "SELECT 'open :no", ""},
    };
    for (const auto &c : cases) {
        const ParsedSql parsed = parseSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(parsed.markers.join(u','), QString::fromUtf8(c.markers)) << c.sql;
    }
    // markers has one entry per '?' in order. names drops later spellings that differ only in
    // case, so ":A" after ":a" adds nothing.
    EXPECT_EQ(parseSql(QStringLiteral(":a, :B, :A")).names, QStringList({"a", "B"}));
}

class QueryTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        // The fixture runs first, so server and databaseName are set before connectionParams reads
        // them.
        DatabaseFixture::SetUp();
        connection.setParams(connectionParams(server, databaseName));
    }

    Connection connection;
    // Members are initialized in declaration order, so the connection exists before the query that
    // points to it and outlives it.
    Query query{&connection};
};

TEST_F(QueryTest, bindsAndReadsEveryTypeAlikeWithAndWithoutParameters)
{
    execAdmin(QStringLiteral(
        "CREATE TABLE t (i int, s varchar(20), d date, tm time, dt datetime, m decimal(7,2), "
        "b longblob, n int, u bigint unsigned, f double, tx text)"));
    // The lines are joined into one statement, so markers on the second line are found too.
    query.setSql(QStringList{QStringLiteral("INSERT INTO t VALUES"),
                             QStringLiteral("(:i, :s, :d, :tm, :dt, :m, :b, :n, :u, :f, :tx)")});
    Params &p = query.params();
    p.byName(u"i").setInteger(-42);
    p.byName(u"s").setText(QStringLiteral("Grüße '😀"));
    p.byName(u"d").setDate(QDate(2024, 2, 29));
    p.byName(u"tm").setTime(QTime(12, 30, 5));
    p.byName(u"dt").setDateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    p.byName(u"m").setDecimal(*Decimal::fromString(u"-12.35"));
    QByteArray picture(1000, '\0');
    // i * 7 truncated to char covers many byte values, including zeros, so a cut or altered blob
    // would show.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);
    p.byName(u"b").setBlob(picture);
    p.byName(u"n").setNull();
    // This is the largest bigint unsigned value, which does not fit a signed 64-bit integer, so it
    // is bound as a decimal.
    p.byName(u"u").setDecimal(*Decimal::fromString(u"18446744073709551615"));
    p.byName(u"f").setDouble(0.5);
    p.byName(u"tx").setText(QStringLiteral("lang"));
    EXPECT_EQ(query.exec(), 1u);

    // The entries follow the table's column order. The blob has nullptr because its text is not
    // compared; it is checked with toBlob below.
    const char *const expected[] = {"-42",
                                    "Grüße '😀",
                                    "29.02.2024",
                                    "12:30:05",
                                    "31.12.2023 23:59:58",
                                    "-12,35",
                                    nullptr,
                                    "",
                                    "18446744073709551615",
                                    "0,5",
                                    "lang"};
    // The same row is read once without parameters and once with one, so both ways of running a
    // statement are shown to decode alike.
    for (const QString &sql :
         {QStringLiteral("SELECT * FROM t"), QStringLiteral("SELECT * FROM t WHERE i = :i")}) {
        query.setSql(sql);
        if (!query.params().isEmpty())
            query.params()[0].setInteger(-42);
        query.open();
        ASSERT_EQ(query.recordCount(), 1) << sql.toStdString();
        for (int i = 0; i < query.fieldCount(); ++i) {
            if (expected[i]) {
                EXPECT_EQ(query.field(i).text().toStdString(), expected[i])
                    << sql.toStdString() << " field " << query.field(i).name().toStdString();
            }
        }
        // fieldByName ignores case, so "B" finds column b.
        EXPECT_EQ(query.fieldByName(u"B").toBlob(), picture) << sql.toStdString();
        EXPECT_EQ(query.fieldByName(u"m").type(), FieldType::Decimal);
        // decimal(7,2) becomes size 2 and precision 7, varchar(20) becomes size 20, and text
        // becomes a Memo field.
        EXPECT_EQ(query.fieldByName(u"m").size(), 2);
        EXPECT_EQ(query.fieldByName(u"m").precision(), 7);
        EXPECT_EQ(query.fieldByName(u"s").size(), 20);
        EXPECT_EQ(query.fieldByName(u"tx").type(), FieldType::Memo);
        EXPECT_TRUE(query.fieldByName(u"n").isNull());
    }
}

TEST_F(QueryTest, keepsExactDecimalsFromTheServerToTheScreen)
{
    // The server adds the two literals as exact decimals. The result is shown as "0,30" with no
    // floating-point step in between.
    query.setSql(QStringLiteral("SELECT 0.10 + 0.20 AS Summe"));
    query.open();
    EXPECT_EQ(query.field(0).displayText(), "0,30");

    execAdmin(QStringLiteral("CREATE TABLE p (Preis decimal(5,2))"));
    query.setSql(QStringLiteral("INSERT INTO p VALUES (:Preis)"));
    for (const char *price : {"0.10", "0.20", "999.99"}) {
        // The one parameter is reused, and each setDecimal replaces the value before the next
        // exec.
        query.params()[0].setDecimal(*Decimal::fromString(QString::fromLatin1(price)));
        query.exec();
    }
    // With the limit 1, 999.99 is excluded, so the sum is 0.10 + 0.20 = 0.30, with scale 2.
    query.setSql(QStringLiteral("SELECT SUM(Preis) FROM p WHERE Preis < :Grenze"));
    query.params()[0].setDecimal(*Decimal::fromString(u"1"));
    query.open();
    EXPECT_EQ(query.field(0).text(), "0,30");
    EXPECT_EQ(query.field(0).toDecimal().toString(), "0.30");
}

TEST_F(QueryTest, replacingTheTextCarriesOverParametersOfTheSameName)
{
    execAdmin(QStringLiteral("CREATE TABLE fav (Kuerzel varchar(5), Gerichte_ID int, Zaehler int);"
                             "INSERT INTO fav VALUES ('ABC', 7, 1)"));
    query.setSql(QStringLiteral(
        " SELECT ID FROM fav WHERE Gerichte_ID = :Gerichte_ID AND Kuerzel = :Kuerzel AND :Alt"));
    query.params().byName(u"Gerichte_ID").setInteger(7);
    query.params().byName(u"Kuerzel").setText(QStringLiteral("ABC"));
    query.params().byName(u"Alt").setInteger(1);

    // setSql keeps the values of parameters whose names match without regard to case, and takes
    // the new spelling (KUERZEL). It drops names no longer used (Alt) and leaves new ones
    // (AddZaehler) unbound.
    query.setSql(QStringLiteral(" UPDATE fav SET Zaehler = Zaehler + :AddZaehler WHERE "
                                "Gerichte_ID = :Gerichte_ID AND Kuerzel = :KUERZEL"));
    const Params &params = query.params();
    ASSERT_EQ(params.size(), 3);
    EXPECT_FALSE(params[0].isBound());
    EXPECT_EQ(params[1].type(), FieldType::Int32);
    EXPECT_EQ(params[1].toInteger(), 7);
    EXPECT_EQ(params[2].name(), "KUERZEL");
    EXPECT_EQ(params[2].text(), "ABC");
    EXPECT_EQ(params.find(u"Alt"), nullptr);

    try {
        // exec refuses while any parameter is unbound and names the first such parameter.
        query.exec();
        FAIL() << "an unset parameter must not run";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), "Für den Parameter 'AddZaehler' wurde kein Wert gesetzt");
    }
    query.params().byName(u"AddZaehler").setInteger(3);
    EXPECT_EQ(query.exec(), 1u);
    // The counter was 1, and adding the bound 3 gives 4.
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Zaehler FROM fav")), "4");
}

TEST_F(QueryTest, valuesStayValuesWhateverTheyHold)
{
    execAdmin(QStringLiteral("CREATE TABLE t (s varchar(50))"));
    // The text contains a quote, a semicolon, a comment and a marker. Because it is bound as a
    // value, none of these is parsed, and it is stored unchanged.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; -- :s");
    query.setSql(QStringLiteral("INSERT INTO t VALUES (:s)"));
    query.params()[0].setText(hostile);
    query.exec();
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT s FROM t")), hostile);
}

TEST_F(QueryTest, walksTheRowsWithBeginningAndEndFlags)
{
    query.setSql(QStringLiteral("SELECT 1 AS n UNION SELECT 2"));
    // After open the query is on the first row, with bof set.
    query.open();
    EXPECT_TRUE(query.bof());
    EXPECT_FALSE(query.eof());
    query.next();
    EXPECT_EQ(query.fieldByName(u"N").toInteger(), 2);
    // next on the last row sets eof but keeps that row's values, so field 0 still reads 2.
    query.next();
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.field(0).toInteger(), 2);
    query.prior();
    query.prior();
    EXPECT_TRUE(query.bof());
    EXPECT_EQ(query.field(0).toInteger(), 1);
    EXPECT_THROW(query.fieldByName(u"missing"), DatabaseError);

    // With no rows, bof and eof are both set and the fields read as null.
    query.setSql(QStringLiteral("SELECT 1 FROM DUAL WHERE 1 = 0"));
    query.open();
    EXPECT_TRUE(query.bof() && query.eof());
    EXPECT_TRUE(query.field(0).isNull());
    // DO produces no result set, so open throws.
    query.setSql(QStringLiteral("DO 1"));
    EXPECT_THROW(query.open(), DatabaseError);
}

TEST_F(QueryTest, readsZeroDatesAsNullAndKeepsMillisecondsAlongBothWays)
{
    // An empty sql_mode lets the server accept the zero date. Query then reads that date as null.
    execAdmin(QStringLiteral("SET SESSION sql_mode = ''; CREATE TABLE z (d date, tf time(6));"
                             "INSERT INTO z VALUES ('0000-00-00', '12:30:05.123456')"));
    for (const QString &sql : {QStringLiteral("SELECT d, tf FROM z"),
                               QStringLiteral("SELECT d, tf FROM z WHERE :Alle")}) {
        query.setSql(sql);
        if (!query.params().isEmpty())
            query.params()[0].setInteger(1);
        query.open();
        EXPECT_TRUE(query.field(0).isNull()) << sql.toStdString();
        // time(6) keeps microseconds, but QTime holds milliseconds, so .123456 arrives as 123.
        EXPECT_EQ(query.field(1).toTime(), QTime(12, 30, 5, 123)) << sql.toStdString();
    }
}

// The server's connection ends in the middle of a result, after the relay has passed part of
// it: that is the lost connection, on the road without parameters and on the one with them,
// never a statement without a result. A statement that truly has none still says so.
TEST_F(QueryTest, aConnectionLostInTheMiddleOfAResultIsTheLostConnection)
{
    TcpRelay relay(server.host, server.port);
    // The test stops here if the relay has no port, since the connection would have nowhere to go.
    ASSERT_NE(relay.port(), 0u);
    // The connection now goes through the relay instead of straight to the server.
    connection.setParamValue(QStringLiteral("HostName"),
                             QStringLiteral("127.0.0.1:%1").arg(relay.port()));
    // Column definitions of some kB, rows of some 300 kB.
    QStringList columns;
    // Forty copies of seq over 2000 rows make a result large enough for a cut to land inside it.
    for (int i = 1; i <= 40; ++i)
        columns << QStringLiteral("seq AS c%1").arg(i);
    const QString big = QStringLiteral("SELECT %1 FROM seq_1_to_2000").arg(columns.join(u','));
    const struct
    {
        const char *cutIn;
        QString withoutResult;
        QString cutResult;
        qint64 passedBytes;
    } cases[] = {
        {"the rows", QStringLiteral("DO 1"), big, 20000},
        {"the column definitions of the second result", QStringLiteral("DO 1; DO 2"),
         QStringLiteral("DO 1; ") + big, 1000},
        {"the rows, with parameters", QStringLiteral("DO :From"),
         big + QStringLiteral(" WHERE seq >= :From"), 20000},
    };
    // What opening the statement raised: its class, code and message.
    const auto raisedBy = [&](const QString &sql) {
        query.setSql(sql);
        // Only the parameter case has a From marker.
        if (!query.params().isEmpty())
            query.params().byName(u"From").setInteger(1);
        try {
            query.open();
        } catch (const DatabaseError &error) {
            return QStringLiteral("%1 %2: %3")
                .arg(error.className())
                .arg(error.code())
                .arg(error.message());
        }
        return QStringLiteral("nothing");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cutIn);
        // On the intact connection, a statement that truly has no result still raises the plain
        // no-result error, with code 0.
        EXPECT_EQ(raisedBy(c.withoutResult),
                  "DatabaseError 0: Die Anweisung liefert keine Datenmenge");
        // The cut is armed before the big statement, so that statement's result is the one cut
        // off.
        relay.cutAfter(c.passedBytes);
        const QString lost = raisedBy(c.cutResult);
        // The cut must be reported as EOleException with the client library's CR_SERVER_LOST code,
        // not as a statement without a result.
        EXPECT_TRUE(lost.startsWith(QStringLiteral("EOleException %1: ").arg(CR_SERVER_LOST)))
            << lost.toStdString();
        EXPECT_FALSE(query.isActive());
        // Closing the connection lets the next case connect anew through the relay.
        connection.close();
    }
}
