#pragma once

#include "platform/db/DataEvent.h"
#include "platform/db/DataPacket.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/DataSetState.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/RecordStore.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace db {

class DataSource;

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // texts match when they begin with the value
};

// An in-memory dataset: it fetches all rows through its provider, keeps every change in a change
// log until the changes are applied (or cancelled), and tells the data links of its data sources
// about every change of state, row and field, so that data-aware controls follow it.
//
// Fields are either defined by code while the dataset is closed (kept across closing, filled by
// name from the provider's columns) or made from the provider's columns when it opens. The
// fields hold the values of the current row; an empty dataset reads as null fields: ID 0, empty
// texts, an empty date.
//
// Events fire in this order: before/after open, before/after scroll around every move
// (and after-scroll once a non-empty dataset opened), before-edit then after-edit,
// before-insert, before-scroll, new-record, after-insert, after-scroll, before-post then
// after-post, before/after cancel, before-delete, before-scroll, after-delete, after-scroll. An
// exception from a before-handler (core::EAbort to stay silent) stops the operation.
class ClientDataSet : public QObject, private FieldObserver
{
    Q_OBJECT
public:
    using Event = std::function<void(ClientDataSet &)>;
    using Bookmark = quint64; // 0: no row

    enum class ReconcileAction
    {
        Skip,  // keep the change in the log and go on
        Abort, // keep this and every further failed change in the log, stop reconciling
        Retry  // write the row again, with what its fields hold now
    };
    struct ReconcileError
    {
        QString message;
        int code = 0;
        UpdateKind kind;
        Bookmark bookmark; // 0 for a deleted row
    };
    // Called for every change the database refused, after the transaction ended; action comes
    // in as Skip.
    using ReconcileHandler =
        std::function<void(ClientDataSet &, const ReconcileError &, ReconcileAction &action)>;

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // ---- provider and parameters ----
    DataSetProvider *provider() const { return m_provider; }
    void setProvider(DataSetProvider *provider) { m_provider = provider; }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    // Takes over the provider's query parameters with their types and values.
    void fetchParams();

    // ---- fields ----
    qsizetype fieldCount() const { return qsizetype(m_fields.size()); }
    Field &field(qsizetype index) { return *m_fields.at(index); }
    const Field &field(qsizetype index) const { return *m_fields.at(index); }
    Field *findField(QStringView name) const;
    // Raises DatabaseError ("Feld 'X' nicht gefunden") when there is none.
    Field &fieldByName(QStringView name) const;
    // The index of the named field, for the row readers below; raises as fieldByName.
    qsizetype fieldIndex(QStringView name) const;
    // Defines a field while the dataset is closed; it stays when the dataset closes.
    Field &addField(const QString &name, FieldType type, int size = 0, int precision = 0);
    // Takes over the field definitions of another dataset while this one is closed.
    void assignFieldDefinitions(const ClientDataSet &other);

    // ---- opening and closing ----
    bool isActive() const { return m_state != DataSetState::Inactive; }
    void setActive(bool active);
    void open();
    void close();
    // Opens empty with the fields defined by code, without a provider.
    void createDataSet();
    // Reads the rows again, staying on the current row when it is still there (found by its key
    // fields). Refused while changes are waiting to be applied, so that none is lost.
    void refresh();
    DataSetState state() const { return m_state; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool canModify() const { return isActive() && !m_readOnly; }

    // ---- moving ----
    void first();
    void last();
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_store.count() == 0; }
    int recordCount() const { return int(m_store.count()); }
    // 1 for the first row; 0 when there is no current row (empty, or a new row not yet posted).
    int recNo() const;
    // Moves to row n (1 for the first); outside 1..recordCount() it stays.
    void setRecNo(int n);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    // Raises DatabaseError when the row is gone.
    void gotoBookmark(Bookmark bookmark);
    // Moves to the first row whose named fields ("A;B") hold the values; false when none does.
    bool locate(const QString &fieldNames, const QList<Value> &values, LocateOptions options = {});

    // ---- other rows, for controls that show several rows at once ----
    // The value of a field in row n (1 for the first), read without moving there; the current
    // row's as its fields hold it now, also while it is edited. A row being inserted is not
    // counted. Null outside 1..recordCount().
    Value rowValue(int n, qsizetype fieldIndex) const;
    // The bookmark of row n; 0 outside 1..recordCount().
    Bookmark rowBookmark(int n) const;

    // ---- for views that show every row ----
    // The rows a view shows: every row, and while inserting the new row at its place too.
    int displayRowCount() const;
    // Where a view shows the current row (0 for the first); -1 when there is none.
    int displayRow() const;
    // The value of a field in a row a view shows, without moving there; the current row gives
    // what its fields hold now, pending edits included. Null outside the rows and fields.
    Value valueAt(int row, qsizetype fieldIndex) const;

    // ---- index ----
    // Sorts the rows by one or more fields ("A;B"); empty: the order read and added.
    const QString &indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString &names);
    QStringList indexFields() const;
    // Moves to the first row whose index fields equal the values (as many as given); false when
    // none does. Neither of these fires the scroll events.
    bool findKey(const QList<Value> &values);
    // Moves to the first row at or after the values in index order, or to the last row.
    void findNearest(const QList<Value> &values);

    // ---- changing ----
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Whether a field changed since editing began.
    bool isModified() const { return m_modified; }
    // Lets the data links write their pending values into the fields.
    void updateRecord();
    // Leaves editing: posts a changed row, cancels an unchanged one.
    void checkBrowseMode();
    // Asks the control showing the field to take the focus.
    void focusControl(Field &field);

    // ---- change log ----
    int changeCount() const { return m_store.changeCount(); }
    void cancelUpdates();
    // Writes the change log through the provider; the number of changes that stayed in the log
    // because the database refused them.
    int applyUpdates(int maxErrors);

    // ---- data-aware controls ----
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- content ----
    // Saving posts a pending edit first. Loading closes the dataset and opens it again with the
    // loaded rows, change log and optional parameters; damaged content, or content the fields
    // kept across closing cannot take, raises DatabaseError and leaves the dataset as it was.
    // Files are written readable by their owner only unless they exist already.
    void saveToStream(QIODevice &device, PacketFormat format);
    void loadFromStream(QIODevice &device);
    void saveToFile(const QString &fileName, PacketFormat format);
    void loadFromFile(const QString &fileName);
    void setOptionalParam(const QString &name, const Value &value);
    // Null when there is none.
    Value optionalParam(const QString &name) const;

    // ---- events ----
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event beforeEdit, afterEdit, beforeInsert, afterInsert, onNewRecord;
    Event beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;
    Event beforeRefresh, afterRefresh;
    Event beforeGetRecords, afterGetRecords; // around every fetch from the provider
    ReconcileHandler onReconcileError;

protected:
    // Fetches from the provider: the before-fetch handler, the provider, the after-fetch
    // handler. Opening asks for the metadata, refreshing does not.
    virtual DataPacket doGetRecords(FetchOptions options);
    // Loads content that DataPacket::read or readFile gave, as loadFromStream does.
    void loadPacket(DataPacket packet);

private:
    friend class DataSource;

    void fieldChanging(Field &field) override;
    void fieldChanged(Field &field) override;
    bool fieldsCanBeModified() const override { return canModify(); }

    void openWith(DataPacket packet);
    std::vector<qsizetype> bindFields(const std::vector<Field> &columns, bool takeMetaData);
    // The column of each field kept across closing; raises when one is missing.
    std::vector<qsizetype> columnsFor(const std::vector<Field> &columns) const;
    // Refuses loaded content that the fields kept across closing cannot take, or that lacks a
    // field of the index, before anything changes.
    void checkLoadable(const DataPacket &packet) const;
    std::vector<StoredRow> rowsFor(std::vector<StoredRow> rows,
                                   const std::vector<qsizetype> &columns) const;
    std::vector<qsizetype> keyColumns() const;
    std::vector<qsizetype> columnsNamed(const QString &names) const;
    void applyIndex(const QString &names);
    void checkActive() const;
    void checkCanModify() const;
    void setState(DataSetState state);
    // The position clamped to the rows there are (0 when there are none).
    qsizetype validPosition(qsizetype position) const;
    void moveTo(qsizetype position);
    void loadCurrentRow();
    RowValues currentValues() const;
    void beginInsert(bool atEnd);
    int reconcile(const std::vector<quint64> &ids, const std::vector<UpdateKind> &kinds,
                  const ApplyResult &result);
    std::optional<UpdateError> retry(quint64 id);
    std::vector<const Field *> fieldList() const;
    RowChange changeOf(const StoredRow &row) const;
    void fire(const Event &event);
    void dataEvent(DataEvent event, const DataEventInfo &info = {});
    void addDataSource(DataSource *source) { m_dataSources.append(source); }
    void removeDataSource(DataSource *source) { m_dataSources.removeAll(source); }

    QPointer<DataSetProvider> m_provider;
    Params m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_dynamicFields = false; // made from the columns when opening, gone when closing
    RecordStore m_store;
    std::vector<OptionalParam> m_optionalParams;
    DataSetState m_state = DataSetState::Inactive;
    bool m_readOnly = false;
    qsizetype m_position = 0;
    bool m_bof = true;
    bool m_eof = true;
    qsizetype m_insertPosition = 0;
    bool m_modified = false;
    QString m_indexFieldNames;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    DataSetState m_stateWhenDisabled = DataSetState::Inactive;
    QList<DataSource *> m_dataSources;
};

} // namespace db
