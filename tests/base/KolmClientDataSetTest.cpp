/*
 * Exercises TKolmClientDataSet across its extra behaviour. This covers refreshing through a
 * provider, filling defaults for empty fields, and copying records with field filtering and date
 * repair. It also covers saving and restoring the whole state in memory or in a private file,
 * deleting at the end, searching, and building SQL. The fixture builds a four-field data set that
 * most tests fill through addRows. RecordingProvider takes the server's place by returning one row
 * and logging each fetch's options.
 */
#include "base/KolmClientDataSet.h"
#include "base/ErrorBoxDlg.h"
#include "base/ErrorLog.h"
#include "base/KolmDataSetProvider.h"
#include "platform/core/Abort.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/ModalWindowAnswer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

using db::FieldType;

namespace {

// Serves fixed rows and records the options of every fetch.
class RecordingProvider : public TKolmDataSetProvider
{
public:
    // Every call logs its options and returns one unmodified row with ID 1. The metaData flag
    // mirrors the request, so meta data comes back only when asked for.
    db::DataPacket getRecords(db::FetchOptions options, const db::Params &) override
    {
        requested.append(options);
        db::DataPacket packet;
        packet.fields.emplace_back(QStringLiteral("ID"), FieldType::Int32);
        packet.rows.push_back({0, {db::Value(1)}, {}, db::RowStatus::Unmodified, false});
        packet.metaData = options.testFlag(db::FetchOption::MetaData);
        return packet;
    }

    // Fetch options in call order, compared as a whole by the tests.
    QList<db::FetchOptions> requested;
};

class KolmClientDataSetTest : public ::testing::Test
{
protected:
    // DATUM is a date here but a string in the copying source, which drives the date repair test.
    // MODZEIT is set in sources but expected to stay empty after copies.
    void SetUp() override
    {
        data.addField(QStringLiteral("ID"), FieldType::Int32);
        data.addField(QStringLiteral("NAME"), FieldType::String, 45);
        data.addField(QStringLiteral("DATUM"), FieldType::Date);
        data.addField(QStringLiteral("MODZEIT"), FieldType::String, 20);
        data.createDataSet();
    }

    // Appends ids 1 to count named "Gericht n", posting each row so it enters the change log.
    void addRows(TKolmClientDataSet &target, int count)
    {
        for (int id = 1; id <= count; ++id) {
            target.append();
            target.fieldByName(u"ID").setInteger(id);
            target.fieldByName(u"NAME").setText(QStringLiteral("Gericht %1").arg(id));
            target.post();
        }
    }

    TKolmClientDataSet data;
};

// Only the first open asks for meta data. After setImmerMetadatenAbrufen(true) every refresh asks
// again, giving the MetaData, none, MetaData sequence.
TEST_F(KolmClientDataSetTest, metadataIsRequestedWithEveryFetchOnlyWhenSwitchedOn)
{
    RecordingProvider provider;
    TKolmClientDataSet fetched;
    fetched.setProvider(&provider);
    fetched.open();
    fetched.refresh();
    fetched.setImmerMetadatenAbrufen(true);
    fetched.refresh();
    EXPECT_EQ(provider.requested,
              (QList<db::FetchOptions>{db::FetchOption::MetaData, {}, db::FetchOption::MetaData}));
}

TEST_F(KolmClientDataSetTest, refreshCancelsPendingChangesOnlyWhenAsked)
{
    RecordingProvider provider;
    TKolmClientDataSet fetched;
    fetched.setProvider(&provider);
    fetched.Kolm_Refresh(false, false);
    fetched.edit();
    fetched.fieldByName(u"ID").setInteger(5);
    fetched.post();
    EXPECT_TRUE(fetched.UpdatesPending());
    // With a posted but unapplied change, a refresh that may not cancel throws instead of dropping
    // the edit.
    EXPECT_THROW(fetched.Kolm_Refresh(false, false), db::DatabaseError);
    EXPECT_EQ(fetched.fieldByName(u"ID").toInteger(), 5) << "the change is not lost";

    // True as the first flag discards the change and refetches, so ID returns to the provider's 1.
    fetched.Kolm_Refresh(true, false);
    EXPECT_FALSE(fetched.UpdatesPending());
    EXPECT_EQ(fetched.fieldByName(u"ID").toInteger(), 1);
    fetched.Kolm_Refresh(false, true);
    EXPECT_EQ(provider.requested.size(), 4);
}

TEST_F(KolmClientDataSetTest, emptyNumbersBecomeZeroAndEmptyDatesTheFirstOf1900)
{
    TKolmClientDataSet values;
    values.addField(QStringLiteral("ANZAHL"), FieldType::Int16);
    values.addField(QStringLiteral("PREIS"), FieldType::Decimal, 2, 7);
    values.addField(QStringLiteral("GROSS"), FieldType::Int64);
    values.addField(QStringLiteral("VON"), FieldType::Date);
    values.addField(QStringLiteral("NULLDATUM"), FieldType::Date);
    values.addField(QStringLiteral("BIS"), FieldType::Date);
    values.createDataSet();

    // Called outside editing, it changes nothing.
    values.SetEmptyZeroDate();
    EXPECT_EQ(values.changeCount(), 0) << "outside editing nothing happens";

    values.insert();
    // 30.12.1899 counts as an empty date and is replaced like a null one.
    values.fieldByName(u"NULLDATUM").setDate(QDate(1899, 12, 30));
    values.fieldByName(u"BIS").setDate(QDate(2024, 8, 16));
    // During insert, empty small integers and decimals become zero, the decimal shown with two
    // places and a comma. The Int64 field stays null. Empty and zero dates become 1.1.1900, while
    // real dates are kept.
    values.SetEmptyZeroDate();
    EXPECT_EQ(values.fieldByName(u"ANZAHL").text(), "0");
    EXPECT_EQ(values.fieldByName(u"PREIS").text(), "0,00");
    EXPECT_TRUE(values.fieldByName(u"GROSS").isNull());
    EXPECT_EQ(values.fieldByName(u"VON").toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(values.fieldByName(u"NULLDATUM").toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(values.fieldByName(u"BIS").toDate(), QDate(2024, 8, 16));
}

TEST_F(KolmClientDataSetTest, copyingSkipsAuditAndNamedFieldsAndRepairsBadDates)
{
    TKolmClientDataSet source;
    source.addField(QStringLiteral("id"), FieldType::Int32);
    source.addField(QStringLiteral("NAME"), FieldType::String, 45);
    source.addField(QStringLiteral("DATUM"), FieldType::String, 20);
    source.addField(QStringLiteral("MODZEIT"), FieldType::String, 20);
    source.createDataSet();
    const char *dates[] = {"02.01.2024", "kaputt", ""};
    for (int i = 0; i < 3; ++i) {
        source.append();
        source.fieldByName(u"id").setInteger(i + 1);
        source.fieldByName(u"NAME").setText(QStringLiteral("Gericht"));
        source.fieldByName(u"DATUM").setText(QString::fromLatin1(dates[i]));
        source.fieldByName(u"MODZEIT").setText(QStringLiteral("12:00"));
        source.post();
    }

    // Source fields match target fields by name without case, so id fills ID, and the listed name
    // is skipped the same way. MODZEIT stays empty as well. Text dates convert, an unreadable one
    // becomes 1.1.1900 and an empty one stays null.
    ASSERT_TRUE(data.AppendFromFlexibleFelderAuslassen(source, {QStringLiteral("name")}));
    EXPECT_EQ(data.recordCount(), 3);
    data.first();
    EXPECT_EQ(data.fieldByName(u"DATUM").toDate(), QDate(2024, 1, 2));
    EXPECT_TRUE(data.fieldByName(u"NAME").isNull());
    EXPECT_TRUE(data.fieldByName(u"MODZEIT").isNull());
    data.next();
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 2);
    EXPECT_EQ(data.fieldByName(u"DATUM").toDate(), QDate(1900, 1, 1));
    data.next();
    EXPECT_TRUE(data.fieldByName(u"DATUM").isNull());

    source.first();
    // The single-record variant copies the current source row but leaves the target in insert
    // state for the caller to post. NAME is copied because no names are excluded here.
    ASSERT_TRUE(data.AppendFromFlexibleEinDatensatzOhnePost(source));
    EXPECT_EQ(data.state(), db::DataSetState::Insert);
    EXPECT_EQ(data.fieldByName(u"NAME").text(), "Gericht");
    EXPECT_TRUE(data.fieldByName(u"MODZEIT").isNull());
}

TEST_F(KolmClientDataSetTest, aTimerCannotReachTheDatasetWhileItCopies)
{
    TKolmClientDataSet source;
    source.assignFieldDefinitions(data);
    source.createDataSet();
    addRows(source, 50);
    int ticks = 0;
    QTimer timer;
    // The timer would refresh the data set on every event loop pass. Zero ticks shows that neither
    // copy let it fire, so nothing else touched the data set mid-copy.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        data.Kolm_Refresh(true, false);
    });
    timer.start(0);
    ASSERT_TRUE(data.AppendFromFlexibleFelderAuslassen(source, {}));
    // The returned copy belongs to the caller. The checks below show it posts every row but the
    // last, which stays in insert state, and that the source cursor is put back.
    std::unique_ptr<TKolmClientDataSet> copy = data.faKopiereDatenUndFelder();
    timer.stop();
    EXPECT_EQ(ticks, 0);

    EXPECT_EQ(data.recordCount(), 50);
    EXPECT_EQ(copy->recordCount(), 49) << "the last copy is left unposted";
    EXPECT_EQ(copy->state(), db::DataSetState::Insert);
    EXPECT_EQ(copy->fieldByName(u"ID").toInteger(), 50);
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 50) << "back where it was";
}

TEST_F(KolmClientDataSetTest, aFailedCopyIsReportedAndLeavesNoHalfRecord)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The error log goes to a folder derived from the working directory, so the test moves to a
    // temporary one and moves back at the end.
    QDir::setCurrent(folder.path());
    TKolmClientDataSet source;
    source.addField(QStringLiteral("ID"), FieldType::Int64);
    source.createDataSet();
    source.append();
    // A 2^40 value cannot go into the Int32 ID field of the target, which makes the copy fail.
    source.fieldByName(u"ID").setInteger(qint64(1) << 40);
    source.post();
    // The report is closed once its details are built.
    answerModalWindow<TErrorBoxDialog>(
        [&] { EXPECT_FALSE(data.AppendFromFlexibleEinDatensatzOhnePost(source)); },
        [](TErrorBoxDialog &dialog) { dialog.reject(); },
        [](TErrorBoxDialog &dialog) {
            return dialog.ReportAsText().contains(QLatin1String("List of loaded modules:"));
        });
    // After the failure the half-built insert is gone, leaving browse state and no records.
    EXPECT_EQ(data.state(), db::DataSetState::Browse);
    EXPECT_TRUE(data.isEmpty());

    // The failure is also appended to the error log named for that folder.
    QFile log(ErrorLog::fileNameIn(ErrorLog::folderFor(folder.path())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        log.readAll().contains("Fehler bei TKolmClientDataSet.AppendFromFlexibleEinDatensatz"));
    QDir::setCurrent(previous);
}

// One snapshot at a time: restoring before saving throws, and saving twice throws with a fixed
// message. Restoring brings back rows, record number and change log, then clears the snapshot.
// ClearDataStatus drops a snapshot without restoring it.
TEST_F(KolmClientDataSetTest, theDataStatusIsSavedOnceAndRestoredWithTheRecordNumber)
{
    addRows(data, 3);
    data.setRecNo(2);
    EXPECT_THROW(data.RestoreDataStatus(), core::Exception);
    data.SaveDataStatus();
    EXPECT_TRUE(data.SaveDataOK());
    try {
        data.SaveDataStatus();
        ADD_FAILURE();
    } catch (const core::Exception &error) {
        EXPECT_EQ(error.message(), "Datastatus bereits gesichert");
    }
    data.first();
    data.deleteRecord();

    data.RestoreDataStatus();
    EXPECT_FALSE(data.SaveDataOK());
    EXPECT_EQ(data.recordCount(), 3);
    EXPECT_EQ(data.recNo(), 2);
    EXPECT_EQ(data.changeCount(), 3) << "the change log comes back too";
    data.SaveDataStatus();
    data.ClearDataStatus();
    EXPECT_FALSE(data.SaveDataOK());
}

// The file variant throws when nothing was saved and writes the snapshot with owner-only
// permissions. It deletes the file after a successful restore and keeps a file that fails to load.
TEST_F(KolmClientDataSetTest, theDataStatusFileIsPrivateAndGoneAfterRestoring)
{
    EXPECT_THROW(data.RestoreDataStatusFromFile(), core::Exception);
    addRows(data, 3);
    data.setRecNo(3);
    data.SaveDataStatusToFile();
    EXPECT_TRUE(data.SaveDataOK());
    // Probe re-exports the protected member so the test can read it through the fixture's object.
    struct Probe : TKolmClientDataSet
    {
        using TKolmClientDataSet::sDataStatusFile;
    };
    const QString file = static_cast<Probe &>(data).sDataStatusFile;
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // 0600 means read and write for the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    data.first();
    data.deleteRecord();
    data.RestoreDataStatusFromFile();
    EXPECT_EQ(data.recordCount(), 3);
    EXPECT_EQ(data.recNo(), 3);
    EXPECT_FALSE(QFile::exists(file));
    // The successful restore removed the file, so a second restore has nothing to read.
    EXPECT_THROW(data.RestoreDataStatusFromFile(), db::DatabaseError);

    data.SaveDataStatusToFile();
    const QString damaged = static_cast<Probe &>(data).sDataStatusFile;
    // Truncating to 10 bytes leaves a snapshot that cannot be loaded.
    QFile(damaged).resize(10);
    EXPECT_THROW(data.RestoreDataStatusFromFile(), db::DatabaseError);
    EXPECT_TRUE(QFile::exists(damaged)) << "a file that does not load stays";
    EXPECT_EQ(data.recordCount(), 3);

    // Saving again removes the older file even though it was never restored.
    data.SaveDataStatusToFile();
    EXPECT_FALSE(QFile::exists(damaged)) << "a newer status replaces the older file";
}

// Each bad record number must make both restores throw and leave the current rows as they are. The
// bad values are text, too large, NaN, a floating-point 2.0, beyond 32 bits and negative.
TEST_F(KolmClientDataSetTest, aDamagedRecordNumberIsRefusedAndTheDatasetKept)
{
    struct Probe : TKolmClientDataSet
    {
        using TKolmClientDataSet::aMS;
        using TKolmClientDataSet::sDataStatusFile;
    };
    Probe &probe = static_cast<Probe &>(data);
    // Rewrites the saved status with another record number.
    const auto damage = [](QIODevice &status, const db::Value &recordNumber) {
        status.seek(0);
        db::ClientDataSet saved;
        saved.loadFromStream(status);
        saved.setOptionalParam(QStringLiteral("RecordNr"), recordNumber);
        status.seek(0);
        saved.saveToStream(status, db::PacketFormat::Xml);
    };
    addRows(data, 3);
    for (const db::Value &recordNumber :
         {db::Value(QStringLiteral("zwei")), db::Value(1e30), db::Value(std::nan("")),
          db::Value(2.0), db::Value((qint64(1) << 32) + 2), db::Value(-1)}) {
        // Record 3 is saved and later restored into a set of two rows, so any use of the bad
        // number would show.
        data.setRecNo(3);
        data.SaveDataStatus();
        damage(*probe.aMS, recordNumber);
        data.first();
        data.deleteRecord();
        EXPECT_THROW(data.RestoreDataStatus(), db::DatabaseError)
            << recordNumber.toText().toStdString();
        // The refused restore keeps both remaining rows and the cursor on the first.
        EXPECT_EQ(data.recordCount(), 2);
        EXPECT_EQ(data.recNo(), 1);

        data.SaveDataStatusToFile();
        QFile file(probe.sDataStatusFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        damage(file, recordNumber);
        file.close();
        data.append();
        data.fieldByName(u"ID").setInteger(9);
        data.post();
        // The file restore is refused too, keeping the appended row with ID 9 as current.
        EXPECT_THROW(data.RestoreDataStatusFromFile(), db::DatabaseError);
        EXPECT_EQ(data.recordCount(), 3);
        EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 9);
    }
}

// Delete moves to the next record. On the last one, eof is set and the cursor stays on the new
// last record. An EAbort from beforeDelete makes Delete return false. Any other error is rethrown
// as a plain Exception whose message starts with "Fehler bei Delete!", and controls are enabled
// again afterwards.
TEST_F(KolmClientDataSetTest, deleteKeepsTheCursorAtTheEndAfterTheLastRecord)
{
    addRows(data, 3);
    data.setRecNo(2);
    EXPECT_TRUE(data.Delete());
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 3);
    EXPECT_FALSE(data.eof());
    EXPECT_TRUE(data.Delete());
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 1);

    data.beforeDelete = [](db::ClientDataSet &) { throw core::EAbort(QString()); };
    EXPECT_FALSE(data.Delete());
    data.beforeDelete = [](db::ClientDataSet &) {
        throw db::DatabaseError(QStringLiteral("gesperrt"));
    };
    try {
        data.Delete();
        ADD_FAILURE();
    } catch (const core::Exception &error) {
        EXPECT_EQ(error.message(), "Fehler bei Delete! gesperrt");
        EXPECT_EQ(error.className(), "Exception");
    }
    EXPECT_FALSE(data.controlsDisabled());
}

TEST_F(KolmClientDataSetTest, deletingTheLastRecordAtTheEndStaysAtTheEnd)
{
    addRows(data, 4);
    // Last leaves eof set, and deleting there keeps eof with the cursor on the new last row.
    data.Last();
    ASSERT_TRUE(data.eof());
    EXPECT_TRUE(data.Delete());
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 3);

    data.setRecNo(2);
    // Because eof stays set after deleting the last row, this loop ends once the rows from the
    // cursor to the end are gone.
    do
        data.Delete();
    while (!data.eof());
    EXPECT_EQ(data.recordCount(), 1) << "the loop stops after the last record";
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 1);
}

TEST_F(KolmClientDataSetTest, insertStatementAndParametersFollowTheFields)
{
    data.append();
    data.fieldByName(u"NAME").setText(QStringLiteral("Luigi"));
    data.fieldByName(u"MODZEIT").setText(QStringLiteral("12:00"));
    // The statement lists only the fields holding a value and leaves out MODZEIT though it is set.
    // Names are back-quoted and each parameter takes its field's name.
    EXPECT_EQ(data.CreateInsertSQL(QStringLiteral("anbieter")),
              "INSERT INTO `anbieter` (`NAME`) VALUES (:NAME) ");

    db::Params params;
    params.add(QStringLiteral("name"));
    params.add(QStringLiteral("Anbieter_ID")).setInteger(7);
    // SetParams fills parameters whose names match a field without case, taking the field's type.
    // Anbieter_ID matches no field and keeps its value.
    data.SetParams(params);
    EXPECT_EQ(params[0].text(), "Luigi");
    EXPECT_EQ(params[0].type(), FieldType::String);
    EXPECT_EQ(params[1].toInteger(), 7);
}

// KolmFindKey fires afterScroll once. Seek matches the start of the index field case-sensitively,
// optionally on a named field. Among 1 to 12 it lands on Gericht 1 first, and it returns false for
// an empty key or no match.
TEST_F(KolmClientDataSetTest, keySearchesFireTheScrollHandlersAndSeekTestsThePrefix)
{
    addRows(data, 12);
    data.setIndexFieldNames(QStringLiteral("NAME"));
    int scrolls = 0;
    data.afterScroll = [&](db::ClientDataSet &) { ++scrolls; };
    EXPECT_TRUE(data.KolmFindKey({QStringLiteral("Gericht 7")}));
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(data.Seek(QStringLiteral("Gericht 1")));
    EXPECT_EQ(data.fieldByName(u"ID").toInteger(), 1);
    EXPECT_TRUE(data.Seek(QStringLiteral("Gericht 11"), QStringLiteral("NAME")));
    EXPECT_FALSE(data.Seek(QStringLiteral("gericht")));
    EXPECT_FALSE(data.Seek(QString()));
    EXPECT_FALSE(data.Seek(QStringLiteral("Zwiebel")));
}

} // namespace
