/*
 * Checks db::ClientDataSet, a table held in memory. It has a current row moved by first, next,
 * prior, last and setRecNo, Browse, Edit and Insert states, and handlers run before and after each
 * operation. It also keeps a change log, searches by locate or a key index, and saves to and loads
 * from binary and XML packets. DataPacket is also written directly to make damaged or unfitting
 * content, and each refused load must leave the dataset's rows as they were.
 */
#include "platform/db/ClientDataSet.h"
#include "platform/core/Abort.h"
#include "platform/db/DatabaseError.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>

using namespace db;

namespace {

// A dataset of dishes held in memory: ID, NAME, PREIS, DATUM.
class ClientDataSetTest : public ::testing::Test
{
protected:
    // Fields can be added only before createDataSet opens the dataset, which is why later tests
    // close it before changing field settings.
    void SetUp() override
    {
        data.addField(QStringLiteral("ID"), FieldType::Int32).setKey(true);
        data.addField(QStringLiteral("NAME"), FieldType::String, 45);
        data.addField(QStringLiteral("PREIS"), FieldType::Decimal, 2, 7);
        data.addField(QStringLiteral("DATUM"), FieldType::Date);
        data.createDataSet();
    }

    // Prices are parsed with a decimal point, as in "7.50", but text() shows them with a comma, as
    // in "6,20". DATUM is left null.
    void addRow(int id, const QString &name, const char *price = "1.00")
    {
        data.append();
        data.fieldByName(u"ID").setInteger(id);
        data.fieldByName(u"NAME").setText(name);
        data.fieldByName(u"PREIS").setDecimal(*Decimal::fromString(QString::fromLatin1(price)));
        data.post();
    }

    void addDishes()
    {
        addRow(1, QStringLiteral("Pizza"), "7.50");
        addRow(2, QStringLiteral("Döner"), "5.00");
        addRow(3, QStringLiteral("Curry"), "6.20");
    }

    QStringList names()
    {
        QStringList seen;
        // The bookmark lets the walk through all rows end on the row the caller had. On an empty
        // dataset the bookmark is 0, so bookmarkValid fails and no jump is made.
        const ClientDataSet::Bookmark here = data.bookmark();
        for (data.first(); !data.eof(); data.next())
            seen.append(data.fieldByName(u"NAME").text());
        if (data.bookmarkValid(here))
            data.gotoBookmark(here);
        return seen;
    }

    // Records the name of every event in the order it fires.
    void recordEvents()
    {
        // Makes one handler per event name that appends that name to events, so a test can compare
        // the order in which handlers fired.
        const auto record = [this](const char *name) {
            return [this, name](ClientDataSet &) { events.append(QString::fromLatin1(name)); };
        };
        data.beforeScroll = record("beforeScroll");
        data.afterScroll = record("afterScroll");
        data.beforeEdit = record("beforeEdit");
        data.afterEdit = record("afterEdit");
        data.beforeInsert = record("beforeInsert");
        data.afterInsert = record("afterInsert");
        data.onNewRecord = record("onNewRecord");
        data.beforePost = record("beforePost");
        data.afterPost = record("afterPost");
        data.beforeCancel = record("beforeCancel");
        data.afterCancel = record("afterCancel");
        data.beforeDelete = record("beforeDelete");
        data.afterDelete = record("afterDelete");
        data.beforeOpen = record("beforeOpen");
        data.afterOpen = record("afterOpen");
    }

    ClientDataSet data;
    QStringList events;
};

TEST_F(ClientDataSetTest, movesBetweenRowsWithEndAndStart)
{
    // A dataset with no rows is at its end and its start at once.
    EXPECT_TRUE(data.eof() && data.bof());
    addDishes();
    data.first();
    EXPECT_TRUE(data.bof());
    EXPECT_FALSE(data.eof());
    // recNo counts from 1.
    EXPECT_EQ(data.recNo(), 1);
    data.next();
    data.next();
    EXPECT_EQ(data.fieldByName(u"NAME").text(), "Curry");
    EXPECT_FALSE(data.eof());
    data.next();
    // eof turns true only with a step past the last row, and recNo stays on that row, 3.
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.recNo(), 3);
    data.prior();
    EXPECT_EQ(data.recNo(), 2);
    data.last();
    // last also sets eof.
    EXPECT_TRUE(data.eof());
    data.setRecNo(2);
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 2);
    // A row number past the end is ignored, so the dataset stays on row 2.
    data.setRecNo(9);
    EXPECT_EQ(data.recNo(), 2);
    EXPECT_EQ(data.recordCount(), 3);
}

TEST_F(ClientDataSetTest, anEmptyDatasetReadsAsZeroAndEmptyWithoutRaising)
{
    // Reading fields of an empty dataset gives 0, an empty string or an invalid date instead of
    // throwing. Deleting is the operation that throws.
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 0);
    EXPECT_EQ(data.fieldByName(u"NAME").text(), QString());
    EXPECT_FALSE(data.fieldByName(u"DATUM").toDate().isValid());
    EXPECT_EQ(data.fieldByName(u"DATUM").text(), QString());
    EXPECT_EQ(data.recNo(), 0);
    EXPECT_EQ(data.bookmark(), 0u);
    EXPECT_THROW(data.deleteRecord(), DatabaseError);
}

TEST_F(ClientDataSetTest, aNewRowCancelledInAnEmptyDatasetLeavesItEmpty)
{
    data.insert();
    data.cancel();
    EXPECT_TRUE(data.isEmpty() && data.eof() && data.bof());
    // On an empty dataset edit switches to Insert, since there is no row to edit.
    data.edit();
    EXPECT_EQ(data.state(), DataSetState::Insert) << "editing an empty dataset inserts";
    data.fieldByName(u"ID").setInteger(1);
    data.post();
    // cancelUpdates reverts the row posted just before, so the dataset is empty again.
    data.cancelUpdates();
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 0);
}

TEST_F(ClientDataSetTest, fieldsChangeOnlyWhileEditing)
{
    addDishes();
    // The dataset is in Browse state, so setting a value throws.
    EXPECT_THROW(data.fieldByName(u"NAME").setText(QStringLiteral("x")), DatabaseError);
    data.fieldByName(u"ID").setReadOnly(true);
    data.edit();
    // A read-only field refuses a value even in Edit state.
    EXPECT_THROW(data.fieldByName(u"ID").setInteger(9), DatabaseError);
    data.cancel();
    data.setReadOnly(true);
    // A read-only dataset refuses to enter Edit.
    EXPECT_THROW(data.edit(), DatabaseError);
}

TEST_F(ClientDataSetTest, eventsFireInThePlatformsOrder)
{
    addDishes();
    recordEvents();

    data.edit();
    data.fieldByName(u"NAME").setText(QStringLiteral("Pasta"));
    data.post();
    EXPECT_EQ(events, (QStringList{"beforeEdit", "afterEdit", "beforePost", "afterPost"}));

    events.clear();
    data.insert();
    data.cancel();
    // Insert moves to a new row, so scroll handlers wrap onNewRecord and afterInsert. The cancel
    // then fires only its own pair.
    EXPECT_EQ(events, (QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert",
                                   "afterScroll", "beforeCancel", "afterCancel"}));

    events.clear();
    data.deleteRecord();
    EXPECT_EQ(events, (QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));

    events.clear();
    data.close();
    data.createDataSet();
    // Reopening an empty dataset fires only the open pair, with no scroll pair.
    EXPECT_EQ(events, (QStringList{"beforeOpen", "afterOpen"})) << "no after-scroll when empty";
}

TEST_F(ClientDataSetTest, aRefusingHandlerStopsTheOperation)
{
    addDishes();
    // A throwing beforeEdit handler passes its exception to the caller, and the dataset never
    // leaves Browse.
    data.beforeEdit = [](ClientDataSet &) { throw core::EAbort(QString()); };
    EXPECT_THROW(data.edit(), core::EAbort);
    EXPECT_EQ(data.state(), DataSetState::Browse);

    data.beforePost = [](ClientDataSet &) { throw DatabaseError(QStringLiteral("nein")); };
    data.insert();
    data.fieldByName(u"ID").setInteger(4);
    EXPECT_THROW(data.post(), DatabaseError);
    // A refused post keeps the new row being inserted, so it is not counted and can still be fixed
    // or cancelled.
    EXPECT_EQ(data.state(), DataSetState::Insert);
    EXPECT_EQ(data.recordCount(), 3);
}

TEST_F(ClientDataSetTest, newRowsStartWithDefaultsAndAreCheckedForRequiredFields)
{
    data.close();
    // Defaults and the required flag are set while the dataset is closed, then take effect from
    // createDataSet on.
    data.fieldByName(u"PREIS").setDefaultValue(Decimal(0));
    data.fieldByName(u"NAME").setRequired(true);
    data.createDataSet();

    data.append();
    // append fills in the default at once. The required NAME stays null, so post throws until it
    // gets a value.
    EXPECT_EQ(data.fieldByName(u"PREIS").text(), "0,00");
    EXPECT_TRUE(data.fieldByName(u"NAME").isNull());
    EXPECT_THROW(data.post(), DatabaseError);
    data.fieldByName(u"NAME").setText(QStringLiteral("Salat"));
    data.post();
    EXPECT_EQ(data.recordCount(), 1);
}

TEST_F(ClientDataSetTest, movingAwayPostsAChangedRowAndDropsAnUntouchedNewOne)
{
    addDishes();
    data.first();
    data.edit();
    data.fieldByName(u"NAME").setText(QStringLiteral("Calzone"));
    // Moving away posts the pending change, so the state goes back to Browse and the first row
    // reads Calzone.
    data.next();
    EXPECT_EQ(data.state(), DataSetState::Browse);
    EXPECT_EQ(names().front(), "Calzone");

    data.insert();
    // A new row with no value set is dropped, not posted, so the count stays 3.
    data.last();
    EXPECT_EQ(data.recordCount(), 3);
}

TEST_F(ClientDataSetTest, insertGoesBeforeTheCurrentRowAndAppendAfterTheLast)
{
    addDishes();
    data.setRecNo(2);
    data.insert();
    data.fieldByName(u"NAME").setText(QStringLiteral("Suppe"));
    data.post();
    // The new row takes row 2, and Döner and Curry move down by one.
    EXPECT_EQ(data.recNo(), 2);
    EXPECT_EQ(names(), (QStringList{"Pizza", "Suppe", "Döner", "Curry"}));
}

TEST_F(ClientDataSetTest, deleteKeepsTheFollowingRowCurrent)
{
    addDishes();
    data.setRecNo(2);
    data.deleteRecord();
    // Deleting row 2 (Döner) makes the next row, Curry, current.
    EXPECT_EQ(data.fieldByName(u"NAME").text(), "Curry");
    data.deleteRecord();
    // Curry is then the last row, so the row before it, Pizza, becomes current.
    EXPECT_EQ(data.fieldByName(u"NAME").text(), "Pizza");
    EXPECT_FALSE(data.eof());
}

TEST_F(ClientDataSetTest, theChangeLogCountsAndCancelsEveryKindOfChange)
{
    addDishes();
    // Each posted new row is one entry in the change log.
    EXPECT_EQ(data.changeCount(), 3);
    data.first();
    data.deleteRecord();
    // Deleting a row that was inserted in this dataset removes its insert entry instead of adding
    // a delete.
    EXPECT_EQ(data.changeCount(), 2) << "a row inserted and deleted here leaves no trace";
    data.edit();
    data.fieldByName(u"NAME").setText(QStringLiteral("Pho"));
    data.post();
    // An edit of a row that is still an insert stays one entry.
    EXPECT_EQ(data.changeCount(), 2);

    data.cancelUpdates();
    EXPECT_EQ(data.changeCount(), 0);
    // All rows were inserts, so undoing the log leaves nothing.
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(ClientDataSetTest, locateFindsByOneOrMoreFields)
{
    addDishes();
    data.first();
    EXPECT_TRUE(
        data.locate(QStringLiteral("NAME"), {QStringLiteral("döner")}, {.caseInsensitive = true}));
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 2);
    // Several fields are named with ';' and given one value each. With partialKey, "Cu" is a
    // prefix of Curry and "6,2" a prefix of the price's text "6,20".
    EXPECT_TRUE(data.locate(QStringLiteral("NAME;PREIS"),
                            {QStringLiteral("Cu"), QStringLiteral("6,2")}, {.partialKey = true}));
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 3);
    EXPECT_FALSE(data.locate(QStringLiteral("NAME"), {QStringLiteral("döner")}));
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 3) << "stays where it was";
    EXPECT_TRUE(data.locate(QStringLiteral("ID"), {2}));
    // An unknown field name throws instead of returning false.
    EXPECT_THROW(data.locate(QStringLiteral("GIBTSNICHT"), {1}), DatabaseError);
}

TEST_F(ClientDataSetTest, otherRowsAreReadWithoutMovingAndTheEditedRowAsEdited)
{
    addDishes();
    data.setRecNo(2);
    int scrolls = 0;
    data.beforeScroll = [&](ClientDataSet &) { ++scrolls; };
    data.edit();
    data.fieldByName(u"NAME").setText(QStringLiteral("Dürüm"));

    // rowValue takes a 1-based row and a 0-based column: column 1 is NAME and column 2 is PREIS.
    // The row being edited shows its pending value, Dürüm.
    EXPECT_EQ(data.rowValue(1, 1).toText(), "Pizza");
    EXPECT_EQ(data.rowValue(2, 1).toText(), "Dürüm");
    EXPECT_EQ(data.rowValue(3, 2).toText(), "6,20");
    // Rows 0 and 4 lie outside 1 to 3 and read as null. rowBookmark gives 0 for them.
    EXPECT_TRUE(data.rowValue(0, 1).isNull());
    EXPECT_TRUE(data.rowValue(4, 1).isNull());
    EXPECT_EQ(data.rowBookmark(2), data.bookmark());
    EXPECT_NE(data.rowBookmark(1), data.rowBookmark(3));
    EXPECT_EQ(data.rowBookmark(4), 0u);
    // Reading other rows fires no scroll handler and leaves the edit open.
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(data.state(), DataSetState::Edit);
}

TEST_F(ClientDataSetTest, otherRowsAreReadAroundARowBeingInserted)
{
    addDishes();
    data.setRecNo(2);
    data.insert();
    data.fieldByName(u"NAME").setText(QStringLiteral("Neu"));

    // rowValue counts the stored rows only, so the pending new row does not shift Döner or Curry.
    EXPECT_EQ(data.rowValue(1, 1).toText(), "Pizza");
    EXPECT_EQ(data.rowValue(2, 1).toText(), "Döner");
    EXPECT_EQ(data.rowValue(3, 1).toText(), "Curry");
    EXPECT_EQ(data.valueAt(1, 1).toText(), "Neu") << "where a view shows the new row";
}

TEST_F(ClientDataSetTest, anIndexSortsAndSearchesByKey)
{
    addDishes();
    addRow(4, QStringLiteral("curry"), "6.20");
    // Setting index fields reorders the walk. A lowercase name sorts before the same name
    // capitalised.
    data.setIndexFieldNames(QStringLiteral("NAME"));
    EXPECT_EQ(names(), (QStringList{"curry", "Curry", "Döner", "Pizza"}));

    // findKey searches the index fields for an exact key and moves only on a hit.
    EXPECT_TRUE(data.findKey({QStringLiteral("Pizza")}));
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 1);
    EXPECT_FALSE(data.findKey({QStringLiteral("Pasta")}));
    // findNearest lands on the first row whose key is not below the value. Past all keys, as with
    // Zwiebel, it ends at eof.
    data.findNearest({QStringLiteral("Dö")});
    EXPECT_EQ(data.fieldByName(u"NAME").text(), "Döner");
    data.findNearest({QStringLiteral("Zwiebel")});
    EXPECT_TRUE(data.eof());

    data.setIndexFieldNames(QStringLiteral("PREIS;ID"));
    // Döner costs 5.00, both Currys 6.20 and Pizza 7.50. ID breaks the tie between the two Currys.
    EXPECT_EQ(names(), (QStringList{"Döner", "Curry", "curry", "Pizza"}));
    // An empty index restores the order in which the rows were added.
    data.setIndexFieldNames(QString());
    EXPECT_EQ(names(), (QStringList{"Pizza", "Döner", "Curry", "curry"}));
}

TEST_F(ClientDataSetTest, contentWithChangeLogAndParamsSurvivesBothForms)
{
    addDishes();
    data.first();
    data.edit();
    data.fieldByName(u"DATUM").setDate(QDate(2024, 2, 29));
    data.fieldByName(u"NAME").setText(QStringLiteral("Tab\tund\r\nZeile \x01"));
    data.post();
    data.setOptionalParam(QStringLiteral("RecordNr"), 2);

    // Each form is written into a buffer and read back into a fresh dataset.
    for (const PacketFormat format : {PacketFormat::Binary, PacketFormat::Xml}) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        data.saveToStream(buffer, format);
        buffer.seek(0);

        ClientDataSet copy;
        copy.loadFromStream(buffer);
        EXPECT_EQ(copy.recordCount(), 3);
        // The change log is saved too: three inserts, with the edit folded into one of them.
        EXPECT_EQ(copy.changeCount(), 3);
        // Parameter names are found regardless of case.
        EXPECT_EQ(copy.optionalParam(QStringLiteral("recordnr")).toInteger(), 2);
        EXPECT_EQ(copy.fieldByName(u"NAME").text(), QStringLiteral("Tab\tund\r\nZeile \x01"));
        EXPECT_EQ(copy.fieldByName(u"DATUM").toDate(), QDate(2024, 2, 29));
        EXPECT_TRUE(copy.fieldByName(u"ID").isKey());
        copy.last();
        EXPECT_EQ(copy.fieldByName(u"PREIS").text(), "6,20");
    }
}

TEST_F(ClientDataSetTest, damagedContentIsRefusedAndTheDatasetKept)
{
    addDishes();
    // A packet with one field and a row that holds no value at all.
    DataPacket rowWithoutValues;
    rowWithoutValues.fields.push_back(Field(QStringLiteral("ID"), FieldType::Int32));
    rowWithoutValues.rows.push_back(StoredRow{});
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    rowWithoutValues.write(written, PacketFormat::Binary);
    // A changed row without its values as read could be neither written back nor cancelled.
    DataPacket changeWithoutOriginal = rowWithoutValues;
    // Besides the current value 1, the row holds no values as read, though it is marked Modified.
    changeWithoutOriginal.rows = {StoredRow{0, {Value(1)}, {}, RowStatus::Modified, false}};
    QBuffer binaryChange, xmlChange;
    binaryChange.open(QIODevice::WriteOnly);
    xmlChange.open(QIODevice::WriteOnly);
    changeWithoutOriginal.write(binaryChange, PacketFormat::Binary);
    changeWithoutOriginal.write(xmlChange, PacketFormat::Xml);

    // Cut-off content, an empty stream and the three packets above are each refused, and the three
    // rows stay.
    for (const QByteArray &bytes :
         {QByteArray("<ZMBDATA version=\"1\"><FIELDS>"), QByteArray("ZMBDATA\x01\x00\x00", 10),
          QByteArray(), written.data(), binaryChange.data(), xmlChange.data()}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(data.loadFromStream(buffer), DatabaseError);
        EXPECT_EQ(data.recordCount(), 3);
    }
}

// Content of the fixture's four fields with one row.
DataPacket dishPacket()
{
    // The row is Unmodified, so it carries no values as read.
    DataPacket packet;
    packet.fields = {Field(QStringLiteral("ID"), FieldType::Int32),
                     Field(QStringLiteral("NAME"), FieldType::String, 45),
                     Field(QStringLiteral("PREIS"), FieldType::Decimal, 2, 7),
                     Field(QStringLiteral("DATUM"), FieldType::Date)};
    packet.rows.push_back({0,
                           {Value(9), Value(QStringLiteral("Suppe")),
                            Value(*Decimal::fromString(u"4.50")), Value(QDate(2024, 1, 2))},
                           {},
                           RowStatus::Unmodified,
                           false});
    return packet;
}

// The bytes DataPacket::write gives for the packet in the given form.
QByteArray written(const DataPacket &packet, PacketFormat format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    packet.write(buffer, format);
    return buffer.data();
}

// The written packet with its text value `text` marked as a value of another kind, as only a
// damaged file holds it.
QByteArray withKind(const QByteArray &bytes, PacketFormat format, const QString &text,
                    const char *kindName, char kindNumber)
{
    // In XML only the kind attribute in front of the given text is renamed.
    QByteArray damaged = bytes;
    if (format == PacketFormat::Xml) {
        const QByteArray value = "\">" + text.toUtf8() + "<";
        return damaged.replace("kind=\"String" + value, "kind=\"" + QByteArray(kindName) + value);
    }
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QDataStream out(&encoded);
    // The binary pattern is written with the same stream version as the packet writer uses. If it
    // differed, replace would find nothing, and the ASSERT_NE in the caller would fail.
    out.setVersion(QDataStream::Qt_6_4);
    out << quint8(7) << text;
    QByteArray marked = encoded.data();
    // Only the leading byte of the pattern, written as 7, is overwritten with the other kind's
    // number.
    marked[0] = kindNumber;
    return damaged.replace(encoded.data(), marked);
}

TEST_F(ClientDataSetTest, contentThatDoesNotFitItsFieldsIsRefusedInBothFormsAndTheDatasetKept)
{
    addDishes();
    // The row names before any load, to compare after each refused one.
    const QStringList before = names();
    // Makes a change that puts v into the row's given column.
    const auto value = [](int column, Value v) {
        return [column, v](DataPacket &p) { p.rows[0].values[column] = v; };
    };
    // Makes a change that puts f in place of the given field.
    const auto field = [](int column, Field f) {
        return [column, f](DataPacket &p) { p.fields[column] = f; };
    };
    const struct
    {
        const char *what;
        std::function<void(DataPacket &)> damage;
        bool damaged; // else sound content that this dataset's own fields cannot take
    } cases[] = {
        {"a date field holding text", value(3, QStringLiteral("morgen")), true},
        {"a date field holding a date as text", value(3, QStringLiteral("02.01.2024")), true},
        {"a negative decimal size",
         field(2, Field(QStringLiteral("PREIS"), FieldType::Decimal, -2)), true},
        {"a far negative decimal size",
         field(2, Field(QStringLiteral("PREIS"), FieldType::Decimal, -100000)), true},
        {"a decimal size beyond 38 digits",
         field(2, Field(QStringLiteral("PREIS"), FieldType::Decimal, 39)), true},
        {"a negative text size", field(1, Field(QStringLiteral("NAME"), FieldType::String, -1)),
         true},
        {"a float too large for an integer field", value(0, 1e30), true},
        {"not a number in an integer field", value(0, std::nan("")), true},
        {"an integer beyond its field's range", value(0, qint64(1) << 40), true},
        {"a changed row whose value as read is text in a date field",
         [](DataPacket &p) {
             // A Modified row must carry its values as read, so this row is valid except for the
             // text in the date column of those values.
             p.rows[0].status = RowStatus::Modified;
             p.rows[0].original = p.rows[0].values;
             p.rows[0].original[3] = QStringLiteral("gestern");
         },
         true},
        {"an alignment out of range",
         [](DataPacket &p) { p.fields[1].setAlignment(FieldAlignment(-1)); }, true},
        {"text where this dataset keeps a date",
         [](DataPacket &p) {
             // The packet itself is sound, but its DATUM holds text while this dataset keeps a
             // date there, so the error must not call the data damaged.
             p.fields[3] = Field(QStringLiteral("DATUM"), FieldType::String, 10);
             p.rows[0].values[3] = QStringLiteral("morgen");
         },
         false},
        {"a missing field",
         [](DataPacket &p) {
             // Drops DATUM and its value together, so the packet is consistent but lacks a field
             // this dataset has.
             p.fields.pop_back();
             p.rows[0].values.pop_back();
         },
         false},
    };
    for (const auto &c : cases) {
        DataPacket packet = dishPacket();
        c.damage(packet);
        for (const PacketFormat format : {PacketFormat::Binary, PacketFormat::Xml}) {
            QBuffer buffer;
            buffer.setData(written(packet, format));
            buffer.open(QIODevice::ReadOnly);
            try {
                data.loadFromStream(buffer);
                // Reached only when the load did not throw.
                ADD_FAILURE() << c.what << " in form " << int(format);
            } catch (const DatabaseError &error) {
                // Damaged content must get the message about damaged data, and content that does
                // not fit must get a different one.
                EXPECT_EQ(error.message().startsWith(u"Die gespeicherten Daten sind beschädigt"),
                          c.damaged)
                    << c.what << ": " << error.message().toStdString();
            }
            // The refused load leaves the dataset open with the same rows.
            EXPECT_TRUE(data.isActive()) << c.what;
            EXPECT_EQ(names(), before) << c.what;
        }
    }
}

TEST_F(ClientDataSetTest, valuesThatDoNotReadAsTheirKindAreRefusedInBothForms)
{
    addDishes();
    DataPacket packet = dishPacket();
    // NAME holds text that fits none of the kinds below, so relabelling it must make the load
    // fail.
    packet.rows[0].values[1] = QStringLiteral("kein Wert!");
    const struct
    {
        const char *name;
        char number;
    } kinds[] = {{"Date", 4}, {"Time", 5}, {"DateTime", 6}, {"Bytes", 8}};
    for (const PacketFormat format : {PacketFormat::Binary, PacketFormat::Xml}) {
        for (const auto &kind : kinds) {
            const QByteArray bytes = withKind(written(packet, format), format,
                                              QStringLiteral("kein Wert!"), kind.name, kind.number);
            // Makes sure the relabelling found its pattern. Otherwise the load below would test
            // the unchanged packet.
            ASSERT_NE(bytes, written(packet, format));
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            EXPECT_THROW(data.loadFromStream(buffer), DatabaseError) << kind.name;
            EXPECT_EQ(data.recordCount(), 3);
        }
    }
}

TEST_F(ClientDataSetTest, namesWithControlCharactersSurviveBothForms)
{
    // Control characters in a field name, a display label and a parameter name must survive both
    // forms.
    const QString name = QString::fromUtf8("A\x01"
                                           "B\r\n");
    const QString label = QString::fromUtf8("Titel\x02");
    const QString param = QString::fromUtf8("\x1f"
                                            "Nr");
    ClientDataSet odd;
    odd.addField(name, FieldType::String, 10).setDisplayLabel(label);
    odd.createDataSet();
    odd.append();
    // field takes the field's 0-based position.
    odd.field(0).setText(QStringLiteral("x"));
    odd.post();
    odd.setOptionalParam(param, 1);

    for (const PacketFormat format : {PacketFormat::Binary, PacketFormat::Xml}) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        odd.saveToStream(buffer, format);
        buffer.seek(0);
        ClientDataSet copy;
        copy.loadFromStream(buffer);
        EXPECT_EQ(copy.field(0).name(), name);
        EXPECT_EQ(copy.field(0).displayLabel(), label);
        EXPECT_EQ(copy.field(0).text(), "x");
        EXPECT_EQ(copy.optionalParam(param).toInteger(), 1);
    }
}

TEST_F(ClientDataSetTest, newFilesAreWrittenForTheirOwnerOnly)
{
    addDishes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daten.xml"));
    data.saveToFile(path, PacketFormat::Xml);
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only the owner may read and write the new file, mode 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ClientDataSet copy;
    copy.loadFromFile(path);
    EXPECT_EQ(copy.recordCount(), 3);
    // A missing file throws DatabaseError.
    EXPECT_THROW(copy.loadFromFile(dir.filePath(QStringLiteral("fehlt.xml"))), DatabaseError);
}

} // namespace
