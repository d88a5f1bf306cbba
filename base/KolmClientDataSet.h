#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/Query.h"

#include <QBuffer>
#include <QStringList>

#include <memory>

class TKolmSQLQuery;

// The library's client dataset: it can ask for the field metadata with every fetch, copy records
// from other datasets without the audit fields, fill empty numbers (and dates) with the library's
// empty values, keep its whole content with the current record number in memory or in a
// temporary file and restore it, build an INSERT over the current record, fill parameters from
// its fields, search its index by prefix, and delete so that the cursor stays at the end.
class TKolmClientDataSet : public db::ClientDataSet
{
    Q_OBJECT
public:
    explicit TKolmClientDataSet(QObject *aOwner = nullptr);
    ~TKolmClientDataSet() override;

    bool ImmerMetadatenAbrufen() const { return FbImmerMetadatenAbrufen; }
    void setImmerMetadatenAbrufen(bool value) { FbImmerMetadatenAbrufen = value; }
    // Kept with the component; nothing reads them.
    const QString &ReconsileInfoTableName() const { return FReconsileInfoTableName; }
    void setReconsileInfoTableName(const QString &value) { FReconsileInfoTableName = value; }
    const QString &ReconsileTableKeyFieldName() const { return FReconsileTableKeyFieldName; }
    void setReconsileTableKeyFieldName(const QString &value)
    {
        FReconsileTableKeyFieldName = value;
    }

    // Reopens (bCloseOpen) or refreshes, after cancelling pending changes when asked to.
    void Kolm_Refresh(bool bCancelPendingUpdates, bool bCloseOpen);
    bool UpdatesPending() const { return changeCount() != 0; }

    // Inserts one record copied from the source's current record, left unposted. Errors are
    // reported in the error dialog and give false.
    bool AppendFromFlexibleEinDatensatzOhnePost(db::ClientDataSet &aSource);
    bool AppendFromFlexibleEinDatensatzOhnePost(db::Query &aSource);
    // Appends and posts a copy of every record of the source, leaving out the named fields.
    // Errors are reported in the error dialog and give false; records posted before stay.
    bool AppendFromFlexibleFelderAuslassen(db::ClientDataSet &aSource,
                                           const QStringList &slFeldNamen);
    bool AppendFromFlexibleFelderAuslassen(db::Query &aSource, const QStringList &slFeldNamen);
    // A new dataset with these field definitions and a copy of every record; the last copied
    // record is left unposted.
    std::unique_ptr<TKolmClientDataSet> faKopiereDatenUndFelder();

    // While editing: empty numbers become 0; SetEmptyZeroDate also makes empty dates 1.1.1900.
    void SetEmptyZero();
    void SetEmptyZeroDate();
    bool DatenmengeLeer() const { return eof() && bof(); }

    // The whole content with the current record number, in memory or in a temporary file
    // readable by its owner only. Restoring without a saved status raises.
    void SaveDataStatus();
    void RestoreDataStatus();
    void ClearDataStatus();
    bool SaveDataOK() const { return bSaveDataOK; }
    void SaveDataStatusToFile();
    void RestoreDataStatusFromFile();

    // "INSERT INTO table (A, B) VALUES (:A, :B) " over the current record's non-null fields.
    QString CreateInsertSQL(const QString &sTableName) const;
    // Every parameter with a same-named field takes that field.
    void SetParams(TKolmSQLQuery &aQuery) const;
    void SetParams(db::Params &aParams) const;
    // Closes the dataset and takes over the provider's parameters.
    void Clear();
    // Runs every field's validation handler; true.
    bool ValidateFields();
    // The key searches with the scroll handlers around them.
    bool KolmFindKey(const QList<db::Value> &KeyValues);
    void KolmFindNearest(const QList<db::Value> &KeyValues);
    // Nearest match on the index; whether the index field (or the named one) begins with aValue.
    bool Seek(const QString &aValue);
    bool Seek(const QString &aValue, const QString &aFieldName);
    void Last();
    // Deletes the current record; after the last one the dataset stands at its end. False when a
    // handler aborted; any other error is raised as "Fehler bei Delete! " and its message.
    bool Delete();

protected:
    db::DataPacket doGetRecords(db::FetchOptions options) override;

    QString sDataStatusFile;
    bool bSaveDataOK = false;
    std::unique_ptr<QBuffer> aMS;

private:
    template <typename Source> bool appendOne(Source &aSource);
    template <typename Source> bool appendAll(Source &aSource, const QStringList &slFeldNamen);
    void restoreFrom(db::DataPacket packet);

    bool FbImmerMetadatenAbrufen = false;
    QString FReconsileInfoTableName;
    QString FReconsileTableKeyFieldName;
};
