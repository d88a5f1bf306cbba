/*
 * Extends the platform's client dataset, and most of its work runs on its own records. Field
 * values are copied from another dataset or query, either one unposted record or all records
 * posted one by one, and only for fields that exist on both sides and pass fbFieldIsNoMODField.
 * The whole content plus the current record number goes into a memory buffer (binary) or a
 * temporary file (XML), and a restore loads it back and moves to that record. aMS, bSaveDataOK and
 * sDataStatusFile hold that state between a save and its restore. The class also builds INSERT
 * statements and fills parameters from the current fields, and its searches and Delete move the
 * cursor in a set order.
 */
#include "base/KolmClientDataSet.h"

#include "base/Clipper.h"
#include "base/ClipperSQL.h"
#include "base/KolmSQLQuery.h"
#include "platform/core/Abort.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlName.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <limits>

#include <utility>
#include <vector>

// The copies are appended: inserting each before the record posted last would turn the order of
// the copied records around.

namespace {

using FieldPairs = std::vector<std::pair<db::Field *, db::Field *>>; // destination, source

// Name of the optional packet parameter that carries recNo() through a save; it is looked up again
// without regard to case.
const QString recordNumberParam = QStringLiteral("RecordNr");
// Text written into date fields as their empty value, by SetEmptyZeroDate and when a copied date
// is refused.
const QString emptyDate = QStringLiteral("01.01.1900");

// Lets the window repaint between copied records. Input and timers wait until the copy is done,
// so that nothing can reach this dataset in the middle of it.
void repaintPendingWindows()
{
    // A null receiver delivers the posted events of that type to every object; events of any other
    // type stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The library's own exceptions carry their message as a QString; any other exception gives its
// what() bytes read as UTF-8.
QString messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const core::Exception *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

// The record number saved with a status (0 when none is); refused before loading when it is no
// record number, so that a damaged status leaves the dataset as it is.
int savedRecordNumber(const db::DataPacket &packet)
{
    const auto param = std::find_if(
        packet.optionalParams.begin(), packet.optionalParams.end(), [](const db::OptionalParam &p) {
            return p.name.compare(recordNumberParam, Qt::CaseInsensitive) == 0;
        });
    if (param == packet.optionalParams.end() || param->value.isNull())
        return 0;
    // Only a 64-bit integer value is taken: for example -1 or 3000000000 (above the int maximum)
    // raise, and so does a value held as text.
    const auto *number = std::get_if<qint64>(&param->value.data());
    if (!number || *number < 0 || *number > std::numeric_limits<int>::max())
        throw db::DatabaseError(QStringLiteral("Die gespeicherte Satznummer '%1' ist ungültig")
                                    .arg(param->value.toText()));
    return int(*number);
}

bool isIntegerField(const db::Field &field)
{
    return field.type() == db::FieldType::Int8 || field.type() == db::FieldType::Int16 ||
           field.type() == db::FieldType::Int32;
}

bool isFloatField(const db::Field &field)
{
    return field.type() == db::FieldType::Float || field.type() == db::FieldType::Decimal;
}

} // namespace

TKolmClientDataSet::TKolmClientDataSet(QObject *aOwner) : db::ClientDataSet(aOwner) {}

TKolmClientDataSet::~TKolmClientDataSet()
{
    // A status that was never restored holds a copy of the data; it does not outlive us.
    if (!sDataStatusFile.isEmpty())
        QFile::remove(sDataStatusFile);
}

db::DataPacket TKolmClientDataSet::doGetRecords(db::FetchOptions options)
{
    // The flag adds the metadata request to every fetch; without it the options pass through
    // unchanged.
    if (FbImmerMetadatenAbrufen)
        options |= db::FetchOption::MetaData;
    return db::ClientDataSet::doGetRecords(options);
}

void TKolmClientDataSet::Kolm_Refresh(bool bCancelPendingUpdates, bool bCloseOpen)
{
    // With bCloseOpen the reopen reads the data anew, so no refresh follows; without it the
    // dataset is opened and then refreshed.
    if (bCloseOpen)
        close();
    open();
    if (bCancelPendingUpdates && UpdatesPending())
        cancelUpdates();
    if (!bCloseOpen)
        refresh();
}

// ---- copying ----

template <typename Source> bool TKolmClientDataSet::appendOne(Source &aSource)
{
    try {
        // Field pairs are looked up once, by destination field name; a destination field without a
        // source of that name is left as append() makes it.
        FieldPairs pairs;
        for (qsizetype i = 0; i < fieldCount(); ++i) {
            db::Field *source = aSource.findField(field(i).name());
            if (source && fbFieldIsNoMODField(source->name()))
                pairs.emplace_back(&field(i), source);
        }
        repaintPendingWindows();
        append();
        // setValue copies the typed value, so no text conversion takes place for a single record.
        for (const auto &[destination, source] : pairs)
            destination->setValue(source->value());
        // Numeric fields that stayed empty, copied or not, become 0 in the new record.
        SetEmptyZero();
        return true;
    } catch (const std::exception &) {
        S_ErrorBoxSQL(
            QStringLiteral("Fehler bei TKolmClientDataSet.AppendFromFlexibleEinDatensatz"),
            std::current_exception(), true);
        // Discards the unposted record that append() began, so a failed copy leaves no half-filled
        // record.
        cancel();
        return false;
    }
}

bool TKolmClientDataSet::AppendFromFlexibleEinDatensatzOhnePost(db::ClientDataSet &aSource)
{
    return appendOne(aSource);
}

bool TKolmClientDataSet::AppendFromFlexibleEinDatensatzOhnePost(db::Query &aSource)
{
    return appendOne(aSource);
}

template <typename Source>
bool TKolmClientDataSet::appendAll(Source &aSource, const QStringList &slFeldNamen)
{
    try {
        FieldPairs pairs;
        for (qsizetype i = 0; i < fieldCount(); ++i) {
            db::Field &destination = field(i);
            // Skipped names are compared without regard to case, so the list may be written in any
            // case.
            if (slFeldNamen.contains(Upper(destination.name()), Qt::CaseInsensitive))
                continue;
            db::Field *source = aSource.findField(destination.name());
            if (source && fbFieldIsNoMODField(source->name()))
                pairs.emplace_back(&destination, source);
        }
        // Walks the whole source from its first record, leaving the source's cursor at its end.
        for (aSource.first(); !aSource.eof(); aSource.next()) {
            repaintPendingWindows();
            append();
            for (const auto &[destination, source] : pairs) {
                // Memo values are copied typed; every other type goes through its text, so values
                // convert between differing field types.
                if (destination->type() == db::FieldType::Memo) {
                    destination->setValue(source->value());
                } else if (destination->type() == db::FieldType::Date) {
                    try {
                        // A source text that the date field refuses becomes the empty date instead
                        // of failing the whole copy.
                        destination->setText(source->text());
                    } catch (const std::exception &) {
                        destination->setText(emptyDate);
                    }
                } else {
                    destination->setText(source->text());
                }
            }
            SetEmptyZero();
            post();
        }
        return true;
    } catch (const std::exception &) {
        S_ErrorBoxSQL(
            QStringLiteral("Fehler bei TKolmClientDataSet.AppendFromFlexibleFelderAuslassen"),
            std::current_exception(), true);
        // Only the record in progress is cancelled; records posted in earlier passes stay.
        cancel();
        return false;
    }
}

bool TKolmClientDataSet::AppendFromFlexibleFelderAuslassen(db::ClientDataSet &aSource,
                                                           const QStringList &slFeldNamen)
{
    return appendAll(aSource, slFeldNamen);
}

bool TKolmClientDataSet::AppendFromFlexibleFelderAuslassen(db::Query &aSource,
                                                           const QStringList &slFeldNamen)
{
    return appendAll(aSource, slFeldNamen);
}

std::unique_ptr<TKolmClientDataSet> TKolmClientDataSet::faKopiereDatenUndFelder()
{
    auto copy = std::make_unique<TKolmClientDataSet>();
    // The copy gets only the field definitions; createDataSet gives it an empty table to append
    // into.
    copy->assignFieldDefinitions(*this);
    copy->createDataSet();
    disableControls();
    const Bookmark position = bookmark();
    try {
        // The single-record copy reports its own errors and returns false, so the loop goes on;
        // this handler only sees errors of the navigation, and re-enables the controls before
        // passing them on.
        for (first(); !eof(); next())
            copy->AppendFromFlexibleEinDatensatzOhnePost(*this);
    } catch (...) {
        enableControls();
        throw;
    }
    // The position is restored only when the bookmarked record still exists.
    if (bookmarkValid(position))
        gotoBookmark(position);
    enableControls();
    return copy;
}

// ---- empty values ----

void TKolmClientDataSet::SetEmptyZero()
{
    // Outside insert or edit state nothing is written. Fields of any other type keep their empty
    // text.
    if (!db::isEditing(state()))
        return;
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        db::Field &f = field(i);
        if (!f.text().isEmpty())
            continue;
        if (isFloatField(f))
            f.setDouble(0);
        else if (isIntegerField(f))
            f.setInteger(0);
    }
}

void TKolmClientDataSet::SetEmptyZeroDate()
{
    if (!db::isEditing(state()))
        return;
    SetEmptyZero();
    // A date equal to 30.12.1899 is treated as empty as well and replaced like a null one.
    const QDate zeroDate(1899, 12, 30);
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        db::Field &f = field(i);
        if (f.type() != db::FieldType::Date)
            continue;
        if (f.isNull() || f.text().isEmpty() || f.toDate() == zeroDate)
            f.setText(emptyDate);
    }
}

// ---- data status ----

void TKolmClientDataSet::SaveDataStatus()
{
    // A second save without a restore or clear raises, so an earlier status is never overwritten.
    if (bSaveDataOK)
        throw core::Exception(QStringLiteral("Datastatus bereits gesichert"));
    auto stream = std::make_unique<QBuffer>();
    stream->open(QIODevice::ReadWrite);
    // Stored as a packet parameter so that the record number travels inside the saved content.
    setOptionalParam(recordNumberParam, recNo());
    saveToStream(*stream, db::PacketFormat::Binary);
    // The buffer and the flag are set only after the save has succeeded; a failed save leaves the
    // old state.
    aMS = std::move(stream);
    bSaveDataOK = true;
}

void TKolmClientDataSet::RestoreDataStatus()
{
    if (!aMS)
        throw core::Exception(QStringLiteral("Es ist kein Datenstatus gesichert"));
    try {
        // Writing left the buffer at its end; reading starts again at its beginning.
        aMS->seek(0);
        restoreFrom(db::DataPacket::read(*aMS));
    } catch (...) {
        // A status is cleared whether or not the restore succeeds, so each save can be restored
        // once.
        ClearDataStatus();
        throw;
    }
    ClearDataStatus();
}

void TKolmClientDataSet::ClearDataStatus()
{
    bSaveDataOK = false;
    aMS.reset();
}

void TKolmClientDataSet::SaveDataStatusToFile()
{
    // Only the newest status can be restored; an older file would stay behind in the temp folder.
    if (!sDataStatusFile.isEmpty())
        QFile::remove(sDataStatusFile);
    // When no temporary file can be made the name stays empty, and the destructor removes nothing.
    sDataStatusFile = GetTempDatei();
    if (sDataStatusFile.isEmpty())
        throw core::Exception(
            QStringLiteral("Für den Datenstatus kann keine temporäre Datei angelegt werden"));
    setOptionalParam(recordNumberParam, recNo());
    saveToFile(sDataStatusFile, db::PacketFormat::Xml);
    // The status counts as saved only when the file is really there afterwards.
    bSaveDataOK = QFile::exists(sDataStatusFile);
}

void TKolmClientDataSet::RestoreDataStatusFromFile()
{
    // The flag is cleared first, so a failing restore leaves no status marked as saved; the file
    // and its name stay.
    bSaveDataOK = false;
    if (sDataStatusFile.isEmpty())
        throw core::Exception(QStringLiteral("Es ist kein Datenstatus in einer Datei gesichert"));
    restoreFrom(db::DataPacket::readFile(sDataStatusFile));
    QFile::remove(sDataStatusFile);
}

void TKolmClientDataSet::restoreFrom(db::DataPacket packet)
{
    const int recordNumber = savedRecordNumber(packet);
    loadPacket(std::move(packet));
    // Moves to the saved record after loading; a status without a record number gives 0.
    setRecNo(recordNumber);
}

// ---- statements and parameters ----

QString TKolmClientDataSet::CreateInsertSQL(const QString &sTableName) const
{
    QStringList columns;
    QStringList values;
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        const db::Field &f = field(i);
        // Null fields and those refused by fbFieldIsNoMODField are left out; with A set and B null
        // the statement names only A and :A.
        if (f.isNull() || !fbFieldIsNoMODField(f.name()))
            continue;
        columns.append(db::quotedName(f.name()));
        values.append(u':' + f.name());
    }
    return QStringLiteral("INSERT INTO ") + db::quotedName(sTableName) + QStringLiteral(" (") +
           columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           values.join(QStringLiteral(", ")) + QStringLiteral(") ");
}

void TKolmClientDataSet::SetParams(TKolmSQLQuery &aQuery) const
{
    SetParams(aQuery.params());
}

void TKolmClientDataSet::SetParams(db::Params &aParams) const
{
    for (db::Param &param : aParams) {
        // Parameters without a field of the same name keep their value.
        if (const db::Field *f = findField(param.name()))
            param.assign(*f);
    }
}

void TKolmClientDataSet::Clear()
{
    close();
    fetchParams();
}

bool TKolmClientDataSet::ValidateFields()
{
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        // A handler's exception propagates; otherwise the result is true whatever the handlers do.
        if (field(i).onValidate())
            field(i).onValidate()(field(i));
    }
    return true;
}

// ---- searching and moving ----

bool TKolmClientDataSet::KolmFindKey(const QList<db::Value> &KeyValues)
{
    // The scroll handlers are called here around the key search, once each, whether or not a
    // record was found.
    if (beforeScroll)
        beforeScroll(*this);
    const bool found = findKey(KeyValues);
    if (afterScroll)
        afterScroll(*this);
    return found;
}

void TKolmClientDataSet::KolmFindNearest(const QList<db::Value> &KeyValues)
{
    if (beforeScroll)
        beforeScroll(*this);
    findNearest(KeyValues);
    if (afterScroll)
        afterScroll(*this);
}

bool TKolmClientDataSet::Seek(const QString &aValue)
{
    return Seek(aValue, indexFieldNames());
}

bool TKolmClientDataSet::Seek(const QString &aValue, const QString &aFieldName)
{
    // The search starts from the first record. An empty value gives false. The prefix comparison
    // is case-sensitive: after "Mü" a nearest record "Müller" gives true, "Nagel" false.
    first();
    KolmFindNearest({aValue});
    return !aValue.isEmpty() && fieldByName(aFieldName).text().startsWith(aValue);
}

void TKolmClientDataSet::Last()
{
    first();
    last();
}

bool TKolmClientDataSet::Delete()
{
    disableControls();
    try {
        // At the end already, the current record is the last one.
        bool wasLast = eof();
        if (!wasLast) {
            next();
            wasLast = eof();
            if (!wasLast)
                prior();
        }
        deleteRecord();
        // After the last record is deleted, next() moves the cursor to the end.
        if (wasLast)
            next();
    } catch (const core::EAbort &) {
        enableControls();
        return false;
    } catch (const std::exception &error) {
        enableControls();
        throw core::Exception(QStringLiteral("Fehler bei Delete! ") + messageOf(error));
    }
    enableControls();
    return true;
}
