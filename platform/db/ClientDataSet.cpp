/*
 * An in-memory dataset that gets its rows from a provider or a stored packet and binds them to its
 * Field objects. The dataset lets callers browse, search, edit and apply changes back. The rows
 * live in m_store, which keeps an optional index order and a change log, while the current row's
 * values sit in the fields: loadCurrentRow fills them and currentValues reads them back on post.
 * setState moves the dataset between Inactive, Browse, Edit and Insert. Each change goes to the
 * linked DataSources through dataEvent, and user handlers run through fire before and after it.
 * Nearly every browse, search or change operation first calls checkBrowseMode, which posts or
 * cancels a pending edit.
 */
#include "platform/db/ClientDataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ValueOrder.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace db {

namespace {

// Every error raised here is a DatabaseError, so callers and checkLoadable catch one type;
// [[noreturn]] lets callers that return a value skip a return after it.
[[noreturn]] void raise(const QString &message)
{
    throw DatabaseError(message);
}

QString notEditingMessage()
{
    return QStringLiteral("Die Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus");
}

bool sameName(QStringView a, QStringView b)
{
    // Field and parameter names compare without case throughout, so "Name" and "NAME" are the same
    // field.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// These are the events that are held back from visual links while controls are disabled; see
// dataEvent.
bool isControlEvent(DataEvent event)
{
    switch (event) {
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::LayoutChange:
    case DataEvent::UpdateState:
        return true;
    default:
        return false;
    }
}

// Two nulls match, and a null never matches a value. Text against text follows partialKey and the
// case option, so "Müller" matches the search "mü" with both set. Anything else compares through
// compareValues.
bool matches(const Value &stored, const Value &wanted, LocateOptions options)
{
    if (wanted.isNull() || stored.isNull())
        return wanted.isNull() && stored.isNull();
    const auto *storedText = std::get_if<QString>(&stored.data());
    const auto *wantedText = std::get_if<QString>(&wanted.data());
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (storedText && wantedText)
        return options.partialKey ? storedText->startsWith(*wantedText, cs)
                                  : storedText->compare(*wantedText, cs) == 0;
    return compareValues(stored, wanted, cs) == 0;
}

} // namespace

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent) {}

ClientDataSet::~ClientDataSet()
{
    // No handlers run any more; the data links learn that the dataset is gone.
    m_disableCount = 0;
    setState(DataSetState::Inactive);
    // Loops over a copy, so the loop stays valid even if detaching a source edits m_dataSources.
    const QList<DataSource *> sources = m_dataSources;
    for (DataSource *source : sources)
        source->setDataSet(nullptr);
}

// ---- provider and parameters ----

void ClientDataSet::fetchParams()
{
    if (!m_provider)
        raise(QStringLiteral("Der Datenmenge ist kein Provider zugeordnet"));
    m_params = m_provider->params();
}

// ---- fields ----

Field *ClientDataSet::findField(QStringView name) const
{
    for (const auto &field : m_fields) {
        if (sameName(field->name(), name))
            return field.get();
    }
    return nullptr;
}

Field &ClientDataSet::fieldByName(QStringView name) const
{
    Field *field = findField(name);
    // Unknown names raise, so callers can take the reference without a null check.
    if (!field)
        raise(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return *field;
}

qsizetype ClientDataSet::fieldIndex(QStringView name) const
{
    const Field *wanted = &fieldByName(name);
    qsizetype index = 0;
    // fieldByName has already found the field in m_fields, so this scan ends before running off
    // the list.
    while (m_fields.at(index).get() != wanted)
        ++index;
    return index;
}

// Fields are defined only while closed, and names must be unique ignoring case.
Field &ClientDataSet::addField(const QString &name, FieldType type, int size, int precision)
{
    if (isActive())
        raise(QStringLiteral("Felder können nur bei geschlossener Datenmenge definiert werden"));
    if (findField(name))
        raise(QStringLiteral("Feld '%1' ist bereits vorhanden").arg(name));
    m_fields.push_back(std::make_unique<Field>(name, type, size, precision));
    m_fields.back()->setObserver(this);
    // Fields made here are persistent: close keeps them, and open maps packet columns onto them by
    // name.
    m_dynamicFields = false;
    return *m_fields.back();
}

void ClientDataSet::assignFieldDefinitions(const ClientDataSet &other)
{
    if (isActive())
        raise(QStringLiteral("Felder können nur bei geschlossener Datenmenge definiert werden"));
    // Copies only the definitions, not any values; each copy reports its changes to this dataset.
    m_fields.clear();
    for (const auto &field : other.m_fields) {
        m_fields.push_back(std::make_unique<Field>(field->definition()));
        m_fields.back()->setObserver(this);
    }
    m_dynamicFields = false;
}

std::vector<const Field *> ClientDataSet::fieldList() const
{
    std::vector<const Field *> fields;
    for (const auto &field : m_fields)
        fields.push_back(field.get());
    return fields;
}

// ---- opening and closing ----

void ClientDataSet::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

// Does nothing when already open; with no provider, doGetRecords raises before any data changes.
void ClientDataSet::open()
{
    if (isActive())
        return;
    fire(beforeOpen);
    openWith(doGetRecords(FetchOption::MetaData));
}

void ClientDataSet::createDataSet()
{
    close();
    // Without definitions there would be no columns to build an empty packet from.
    if (m_fields.empty())
        raise(QStringLiteral("Die Datenmenge hat keine Felddefinitionen"));
    fire(beforeOpen);
    DataPacket empty;
    for (const auto &field : m_fields)
        empty.fields.push_back(field->definition());
    openWith(std::move(empty));
}

void ClientDataSet::openWith(DataPacket packet)
{
    // Remembered before binding, so a failure drops only the fields this open created and keeps
    // persistent definitions.
    const bool createsFields = m_fields.empty();
    try {
        // The fields are bound first because rowsFor converts through them; the index is applied
        // after the rows are stored, so the new rows get sorted.
        const std::vector<qsizetype> columns = bindFields(packet.fields, packet.metaData);
        m_store.assign(rowsFor(std::move(packet.rows), columns));
        applyIndex(m_indexFieldNames);
    } catch (...) {
        m_store.clear();
        if (createsFields) {
            m_fields.clear();
            m_dynamicFields = false;
        }
        throw;
    }
    // State and position change only after binding and conversion have succeeded, so a failed open
    // leaves the dataset closed.
    m_optionalParams = std::move(packet.optionalParams);
    m_position = 0;
    m_bof = true;
    // On an empty set both bof and eof end up true.
    m_eof = isEmpty();
    loadCurrentRow();
    setState(DataSetState::Browse);
    dataEvent(DataEvent::DataSetChange);
    fire(afterOpen);
    // afterScroll fires only when there is a row to scroll to.
    if (!isEmpty())
        fire(afterScroll);
}

// Returns, for each field, the index of its packet column. Without fields, one dynamic field is
// made per column and the mapping is i to i. With fields (Id, Name) and columns (Name, Id, Extra),
// the mapping is {1, 0} and Extra is ignored.
std::vector<qsizetype> ClientDataSet::bindFields(const std::vector<Field> &columns,
                                                 bool takeMetaData)
{
    std::vector<qsizetype> mapping;
    if (m_fields.empty()) {
        for (const Field &column : columns) {
            mapping.push_back(qsizetype(m_fields.size()));
            m_fields.push_back(std::make_unique<Field>(column.definition()));
            m_fields.back()->setObserver(this);
        }
        m_dynamicFields = true;
        return mapping;
    }
    mapping = columnsFor(columns);
    // Without metadata the loop does not run, so the fields keep their origin and size. The key
    // flag is combined with OR, so a field keeps a key mark the packet lacks. Text sizes follow
    // the packet only when it gives a positive size.
    for (size_t i = 0; i < mapping.size() && takeMetaData; ++i) {
        Field &field = *m_fields[i];
        const Field &column = columns[mapping[i]];
        field.setOrigin(column.originTable(), column.originName(), field.isKey() || column.isKey());
        if (isTextType(field.type()) && column.size() > 0)
            field.setSize(column.size());
    }
    return mapping;
}

std::vector<qsizetype> ClientDataSet::columnsFor(const std::vector<Field> &columns) const
{
    std::vector<qsizetype> mapping;
    for (const auto &field : m_fields) {
        // Only the first column matching a name is used.
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const Field &c) {
            return sameName(c.name(), field->name());
        });
        // A field with no column in the packet makes the whole mapping fail.
        if (column == columns.end())
            raise(QStringLiteral("Feld '%1' nicht gefunden").arg(field->name()));
        mapping.push_back(qsizetype(column - columns.begin()));
    }
    return mapping;
}

// Runs before close in loadPacket, so a packet that cannot fit leaves the open data untouched.
// Persistent fields get a trial conversion of every row. Dynamic or missing fields will be
// rebuilt, so only the index fields must exist. Errors come back with a common prefix.
void ClientDataSet::checkLoadable(const DataPacket &packet) const
{
    try {
        if (!m_fields.empty() && !m_dynamicFields) {
            rowsFor(packet.rows, columnsFor(packet.fields));
            return;
        }
        for (const QString &name : indexFields()) {
            if (std::none_of(packet.fields.begin(), packet.fields.end(),
                             [&](const Field &f) { return sameName(f.name(), name); }))
                raise(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
        }
    } catch (const DatabaseError &error) {
        raise(QStringLiteral("Die Daten passen nicht zur Datenmenge: %1").arg(error.message()));
    }
}

// Reorders and converts each row, and its original values, into field order through each field's
// converted().
std::vector<StoredRow> ClientDataSet::rowsFor(std::vector<StoredRow> rows,
                                              const std::vector<qsizetype> &columns) const
{
    const auto convert = [&](const RowValues &values) {
        RowValues converted;
        // An empty list, such as a row without original values, stays empty instead of being
        // padded with nulls.
        if (values.empty())
            return converted;
        converted.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            converted.push_back(m_fields[i]->converted(values.at(columns[i])));
        return converted;
    };
    for (StoredRow &row : rows) {
        row.values = convert(row.values);
        row.original = convert(row.original);
    }
    return rows;
}

// Does nothing when closed. Dynamic fields are discarded and persistent ones are kept. With the
// store empty, loadCurrentRow sets every remaining field to null.
void ClientDataSet::close()
{
    if (!isActive())
        return;
    fire(beforeClose);
    setState(DataSetState::Inactive);
    m_store.clear();
    m_optionalParams.clear();
    if (m_dynamicFields) {
        m_fields.clear();
        m_dynamicFields = false;
    }
    m_position = 0;
    m_bof = m_eof = true;
    loadCurrentRow();
    fire(afterClose);
}

void ClientDataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    // Pending changes must be applied or cancelled first, because the reload replaces the stored
    // rows.
    if (changeCount() > 0)
        raise(QStringLiteral("Die Änderungen müssen vor dem Aktualisieren übernommen oder "
                             "verworfen werden"));
    fire(beforeRefresh);
    const Bookmark current = bookmark();
    DataPacket packet = doGetRecords({});
    const std::vector<qsizetype> columns = bindFields(packet.fields, packet.metaData);
    std::vector<RowValues> rows;
    rows.reserve(packet.rows.size());
    for (StoredRow &row : rowsFor(std::move(packet.rows), columns))
        rows.push_back(std::move(row.values));
    m_store.reload(std::move(rows), keyColumns());
    const qsizetype found = m_store.positionOf(current);
    // If the old row is gone, the old position is clamped: position 7 with 5 new rows becomes 4.
    m_position = found >= 0 ? found : validPosition(m_position);
    // After a refresh, bof and eof report only whether the set is empty.
    m_bof = m_eof = isEmpty();
    loadCurrentRow();
    dataEvent(DataEvent::DataSetChange);
    fire(afterRefresh);
}

std::vector<qsizetype> ClientDataSet::keyColumns() const
{
    std::vector<qsizetype> keys;
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        if (m_fields[i]->isKey())
            keys.push_back(i);
    }
    return keys;
}

DataPacket ClientDataSet::doGetRecords(FetchOptions options)
{
    if (!m_provider)
        raise(QStringLiteral("Der Datenmenge ist kein Provider zugeordnet"));
    // The provider call sits between the two handlers, with m_params as last set by fetchParams or
    // the caller.
    fire(beforeGetRecords);
    DataPacket packet = m_provider->getRecords(options, m_params);
    fire(afterGetRecords);
    return packet;
}

// ---- moving ----

void ClientDataSet::first()
{
    // The move first posts or cancels any pending edit.
    checkBrowseMode();
    fire(beforeScroll);
    moveTo(0);
    m_bof = true;
    m_eof = isEmpty();
    dataEvent(DataEvent::DataSetChange);
    fire(afterScroll);
}

void ClientDataSet::last()
{
    checkBrowseMode();
    fire(beforeScroll);
    // On an empty set, max() keeps the position at 0 instead of -1.
    moveTo(std::max<qsizetype>(m_store.count() - 1, 0));
    m_eof = true;
    m_bof = isEmpty();
    dataEvent(DataEvent::DataSetChange);
    fire(afterScroll);
}

// Returns the number of rows actually moved. It returns 0 without running handlers when the
// distance is zero or the set already sits at that end. With 10 rows at position 8, moveBy(5) aims
// at 13, sets eof, stops at 9 and returns 1.
int ClientDataSet::moveBy(int distance)
{
    checkBrowseMode();
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    fire(beforeScroll);
    const qsizetype last = m_store.count() - 1;
    const qsizetype target = m_position + distance;
    // Both flags come from the unclamped target, so only a step past the end sets eof; landing
    // exactly on the last row does not.
    m_eof = target > last || isEmpty();
    m_bof = target < 0 || isEmpty();
    const qsizetype reached = validPosition(target);
    const int moved = int(reached - m_position);
    moveTo(reached);
    dataEvent(DataEvent::DataSetScroll, {.distance = moved});
    fire(afterScroll);
    return moved;
}

int ClientDataSet::recNo() const
{
    // Numbers are 1-based; 0 means there is no current record, which is also true while inserting,
    // because the new row has no number yet.
    return isEmpty() || m_state == DataSetState::Insert ? 0 : int(m_position + 1);
}

void ClientDataSet::setRecNo(int n)
{
    checkActive();
    checkBrowseMode();
    // Numbers out of range, and the current number, are ignored without an error or handlers.
    if (n < 1 || n > recordCount() || n == recNo())
        return;
    fire(beforeScroll);
    moveTo(n - 1);
    m_bof = m_eof = false;
    dataEvent(DataEvent::DataSetChange);
    fire(afterScroll);
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    // A bookmark is the stored row's id, and 0 stands for no row; bookmarkValid therefore never
    // accepts 0.
    return recNo() == 0 ? 0 : m_store.at(m_position).id;
}

Value ClientDataSet::rowValue(int n, qsizetype fieldIndex) const
{
    if (n < 1 || n > recordCount())
        return {};
    // A view counts the row being inserted at its place: the rows from there on come one later.
    const bool fromNewRow = m_state == DataSetState::Insert && n - 1 >= m_insertPosition;
    // Inserting at position 2, n=3 calls valueAt(3), which steps back over the new row to stored
    // position 2, so n always reads stored row n and never the row being inserted.
    return valueAt(fromNewRow ? n : n - 1, fieldIndex);
}

ClientDataSet::Bookmark ClientDataSet::rowBookmark(int n) const
{
    return n < 1 || n > recordCount() ? 0 : m_store.at(n - 1).id;
}

bool ClientDataSet::bookmarkValid(Bookmark bookmark) const
{
    return bookmark != 0 && m_store.positionOf(bookmark) >= 0;
}

void ClientDataSet::gotoBookmark(Bookmark bookmark)
{
    checkActive();
    checkBrowseMode();
    // Bookmark 0 is mapped straight to "not found" without asking the store.
    const qsizetype position = bookmark == 0 ? -1 : m_store.positionOf(bookmark);
    if (position < 0)
        raise(QStringLiteral("Datensatz nicht gefunden"));
    fire(beforeScroll);
    moveTo(position);
    m_bof = m_eof = false;
    dataEvent(DataEvent::DataSetChange);
    fire(afterScroll);
}

bool ClientDataSet::locate(const QString &fieldNames, const QList<Value> &values,
                           LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const std::vector<qsizetype> columns = columnsNamed(fieldNames);
    // Names are separated by ';', and there must be one search value per name; an empty name list
    // also raises.
    if (columns.empty() || qsizetype(columns.size()) != values.size())
        raise(QStringLiteral("Die Anzahl der Felder und der Suchwerte stimmt nicht überein"));
    QList<Value> wanted;
    for (size_t k = 0; k < columns.size(); ++k) {
        const Field &field = *m_fields[columns[k]];
        // Text fields and null values are searched as given, so partial keys stay text; other
        // values are converted to the field's type first, so "42" finds the integer 42.
        const bool textSearch = isTextType(field.type()) || values[k].isNull();
        wanted.append(textSearch ? values[k] : field.converted(values[k]));
    }
    fire(beforeScroll);
    // A linear scan from the first row. The first row where all the fields match becomes current;
    // on a miss the position does not change and false is returned.
    for (qsizetype position = 0; position < m_store.count(); ++position) {
        const RowValues &row = m_store.at(position).values;
        bool all = true;
        for (size_t k = 0; k < columns.size() && all; ++k)
            all = matches(row[columns[k]], wanted[k], options);
        if (!all)
            continue;
        moveTo(position);
        m_bof = m_eof = false;
        dataEvent(DataEvent::DataSetChange);
        fire(afterScroll);
        return true;
    }
    return false;
}

int ClientDataSet::displayRowCount() const
{
    // Views show the row being inserted as one extra line.
    return recordCount() + (m_state == DataSetState::Insert ? 1 : 0);
}

int ClientDataSet::displayRow() const
{
    if (m_state == DataSetState::Insert)
        return int(m_insertPosition);
    // -1 means there is no row to highlight.
    return isEmpty() ? -1 : int(m_position);
}

// row is a 0-based display line. The display row reads the live field values, unposted edits
// included; lines after an inserted row read the stored row one before them.
Value ClientDataSet::valueAt(int row, qsizetype fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (row == displayRow())
        return m_fields[fieldIndex]->value();
    const bool afterNewRow = m_state == DataSetState::Insert && row > m_insertPosition;
    const qsizetype position = afterNewRow ? row - 1 : row;
    if (position < 0 || position >= m_store.count())
        return {};
    return m_store.at(position).values.at(fieldIndex);
}

std::vector<qsizetype> ClientDataSet::columnsNamed(const QString &names) const
{
    std::vector<qsizetype> columns;
    // Each name goes through fieldByName, so an unknown name raises; an empty or all-blank string
    // gives no columns, and a name given twice gives its column twice.
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        const Field &field = fieldByName(name.trimmed());
        for (qsizetype i = 0; i < fieldCount(); ++i) {
            if (m_fields[i].get() == &field)
                columns.push_back(i);
        }
    }
    return columns;
}

// ---- index ----

void ClientDataSet::setIndexFieldNames(const QString &names)
{
    // While closed the names are only stored; openWith applies them.
    if (!isActive()) {
        m_indexFieldNames = names;
        return;
    }
    checkBrowseMode();
    const Bookmark current = bookmark();
    applyIndex(names);
    const qsizetype found = m_store.positionOf(current);
    // The current row is followed through the re-sort by its bookmark, or else the first row
    // becomes current.
    m_position = found >= 0 ? found : 0;
    loadCurrentRow();
    dataEvent(DataEvent::DataSetChange);
}

void ClientDataSet::applyIndex(const QString &names)
{
    const std::vector<qsizetype> columns = columnsNamed(names);
    // Stored only after every name has resolved, so an unknown name keeps the old index.
    m_indexFieldNames = names;
    if (columns.empty()) {
        m_store.setOrder({});
        return;
    }
    // Compares row by row, column by column, in the order of the names, and returns false for
    // equal rows, so the order stays strict.
    m_store.setOrder([columns](const RowValues &a, const RowValues &b) {
        for (qsizetype column : columns) {
            const int order = compareValues(a[column], b[column]);
            if (order != 0)
                return order < 0;
        }
        return false;
    });
}

QStringList ClientDataSet::indexFields() const
{
    QStringList names;
    for (const QString &name : m_indexFieldNames.split(u';', Qt::SkipEmptyParts))
        names.append(name.trimmed());
    return names;
}

namespace {

// Orders a row against searched values of its first index fields.
int compareKey(const RowValues &row, const std::vector<qsizetype> &columns, const QList<Value> &key)
{
    for (qsizetype k = 0; k < key.size(); ++k) {
        const int order = compareValues(row[columns[k]], key[k]);
        if (order != 0)
            return order;
    }
    return 0;
}

} // namespace

// Scans linearly for the first full match of the converted key. Values beyond the number of index
// fields are ignored, and no scroll handlers run.
bool ClientDataSet::findKey(const QList<Value> &values)
{
    checkActive();
    checkBrowseMode();
    const std::vector<qsizetype> columns = columnsNamed(m_indexFieldNames);
    if (columns.empty())
        raise(QStringLiteral("Die Datenmenge hat keinen Index"));
    QList<Value> key;
    for (qsizetype k = 0; k < std::min<qsizetype>(values.size(), qsizetype(columns.size())); ++k)
        key.append(m_fields[columns[k]]->converted(values[k]));
    for (qsizetype position = 0; position < m_store.count(); ++position) {
        if (compareKey(m_store.at(position).values, columns, key) == 0) {
            moveTo(position);
            m_bof = m_eof = false;
            dataEvent(DataEvent::DataSetChange);
            return true;
        }
    }
    return false;
}

// Moves to the first row whose key is not below the searched one, which needs the store in index
// order. With keys 10, 20, 30, searching 25 lands on 30. Searching 40 runs to the count, sets eof
// and stays on the last row.
void ClientDataSet::findNearest(const QList<Value> &values)
{
    checkActive();
    checkBrowseMode();
    const std::vector<qsizetype> columns = columnsNamed(m_indexFieldNames);
    if (columns.empty())
        raise(QStringLiteral("Die Datenmenge hat keinen Index"));
    if (isEmpty())
        return;
    QList<Value> key;
    for (qsizetype k = 0; k < std::min<qsizetype>(values.size(), qsizetype(columns.size())); ++k)
        key.append(m_fields[columns[k]]->converted(values[k]));
    qsizetype position = 0;
    while (position < m_store.count() && compareKey(m_store.at(position).values, columns, key) < 0)
        ++position;
    m_bof = false;
    m_eof = position == m_store.count();
    moveTo(std::min(position, m_store.count() - 1));
    dataEvent(DataEvent::DataSetChange);
}

// ---- changing ----

void ClientDataSet::edit()
{
    // A second call while editing does nothing, and on an empty set edit starts an insert instead.
    if (isEditing(m_state))
        return;
    checkActive();
    if (isEmpty()) {
        insert();
        return;
    }
    checkCanModify();
    fire(beforeEdit);
    setState(DataSetState::Edit);
    dataEvent(DataEvent::RecordChange);
    fire(afterEdit);
}

void ClientDataSet::insert()
{
    beginInsert(false);
}

void ClientDataSet::append()
{
    beginInsert(true);
}

void ClientDataSet::beginInsert(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    checkCanModify();
    fire(beforeInsert);
    fire(beforeScroll);
    // insert() opens the new row before the current one; append(), or inserting into an empty set,
    // opens it after the last row.
    m_insertPosition = atEnd || isEmpty() ? m_store.count() : m_position;
    // Defaults are loaded before the state change and before onNewRecord, so the handler sees them
    // and can overwrite them.
    for (const auto &field : m_fields)
        field->loadValue(field->defaultValue());
    setState(DataSetState::Insert);
    try {
        fire(onNewRecord);
    } catch (...) {
        setState(DataSetState::Browse);
        loadCurrentRow();
        dataEvent(DataEvent::DataSetChange);
        throw;
    }
    // Changes made by onNewRecord do not count as user edits, so leaving an untouched new row
    // cancels it instead of posting it.
    m_modified = false;
    m_bof = m_eof = false;
    dataEvent(DataEvent::DataSetChange);
    fire(afterInsert);
    fire(afterScroll);
}

void ClientDataSet::post()
{
    checkActive();
    // updateRecord raises unless editing, and lets links push control contents into the fields
    // before the checks.
    updateRecord();
    fire(beforePost);
    // The required check follows beforePost, so a handler can still fill required fields.
    for (const auto &field : m_fields) {
        if (field->isRequired() && field->isNull())
            raise(QStringLiteral("Feld '%1' muss einen Wert haben").arg(field->displayLabel()));
    }
    RowValues values = currentValues();
    quint64 id = 0;
    if (m_state == DataSetState::Insert) {
        id = m_store.insert(m_insertPosition, std::move(values));
    } else {
        id = bookmark();
        // An edit that changed nothing leaves the store untouched.
        if (m_store.at(m_position).values != values)
            m_store.update(id, std::move(values));
    }
    setState(DataSetState::Browse);
    // The row is found again by id because the index order may have moved it.
    m_position = m_store.positionOf(id);
    m_bof = m_eof = false;
    loadCurrentRow();
    dataEvent(DataEvent::DataSetChange);
    fire(afterPost);
}

void ClientDataSet::cancel()
{
    if (!isEditing(m_state))
        return;
    dataEvent(DataEvent::CheckBrowseMode);
    fire(beforeCancel);
    // A cancelled insert leaves the position at its insert place, clamped: appending to 3 rows
    // puts it at 3, and validPosition makes that 2.
    if (m_state == DataSetState::Insert)
        m_position = validPosition(m_insertPosition);
    setState(DataSetState::Browse);
    m_bof = m_eof = isEmpty();
    loadCurrentRow();
    dataEvent(DataEvent::DataSetChange);
    fire(afterCancel);
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    // Deleting the row being inserted just discards it.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        raise(QStringLiteral("Diese Operation kann bei einer leeren Datenmenge nicht ausgeführt "
                             "werden"));
    dataEvent(DataEvent::CheckBrowseMode);
    checkCanModify();
    fire(beforeDelete);
    fire(beforeScroll);
    const quint64 id = bookmark();
    setState(DataSetState::Browse);
    m_store.remove(id);
    // After removing the last of 5 rows at position 4, the position is clamped to 3.
    m_position = validPosition(m_position);
    m_bof = m_eof = isEmpty();
    loadCurrentRow();
    dataEvent(DataEvent::DataSetChange);
    fire(afterDelete);
    fire(afterScroll);
}

void ClientDataSet::updateRecord()
{
    if (!isEditing(m_state))
        raise(notEditingMessage());
    dataEvent(DataEvent::UpdateRecord);
}

void ClientDataSet::checkBrowseMode()
{
    checkActive();
    dataEvent(DataEvent::CheckBrowseMode);
    if (!isEditing(m_state))
        return;
    updateRecord();
    // A modified record is posted, and a post error leaves the dataset in edit state; an
    // unmodified one is cancelled.
    if (m_modified)
        post();
    else
        cancel();
}

void ClientDataSet::focusControl(Field &field)
{
    Field *focused = &field;
    dataEvent(DataEvent::FocusControl, {.focusField = &focused});
}

void ClientDataSet::fieldChanging(Field &field)
{
    // Called before a field takes a new value; raising here stops the change.
    if (!isEditing(m_state))
        raise(notEditingMessage());
    if (field.isReadOnly())
        raise(QStringLiteral("Das Feld '%1' kann nicht geändert werden").arg(field.displayLabel()));
}

void ClientDataSet::fieldChanged(Field &field)
{
    // Marks the record modified, so checkBrowseMode posts it instead of cancelling it.
    m_modified = true;
    dataEvent(DataEvent::FieldChange, {.field = &field});
}

// ---- change log ----

void ClientDataSet::cancelUpdates()
{
    // Drops any pending edit, then the whole change log; the current row is followed by bookmark
    // or clamped.
    if (!isActive())
        return;
    cancel();
    const Bookmark current = bookmark();
    m_store.cancelUpdates();
    const qsizetype found = m_store.positionOf(current);
    m_position = found >= 0 ? found : validPosition(m_position);
    m_bof = m_eof = isEmpty();
    loadCurrentRow();
    dataEvent(DataEvent::DataSetChange);
}

RowChange ClientDataSet::changeOf(const StoredRow &row) const
{
    // Deleted wins over inserted. Only modified rows send their original values; other kinds pass
    // the current values in both places.
    const UpdateKind kind = row.deleted                         ? UpdateKind::Delete
                            : row.status == RowStatus::Inserted ? UpdateKind::Insert
                                                                : UpdateKind::Modify;
    return {kind, &row.values, row.status == RowStatus::Modified ? &row.original : &row.values};
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    // Returns the number of changes that still failed after reconciling; with no changes it
    // returns 0 without calling the provider.
    if (!m_provider)
        raise(QStringLiteral("Der Datenmenge ist kein Provider zugeordnet"));
    std::vector<quint64> ids;
    std::vector<UpdateKind> kinds;
    std::vector<RowChange> changes;
    // ids and kinds are kept in change order, so outcome i is read against change i even after the
    // change pointers are dropped.
    for (const StoredRow *row : m_store.changes()) {
        ids.push_back(row->id);
        changes.push_back(changeOf(*row));
        kinds.push_back(changes.back().kind);
    }
    if (changes.empty())
        return 0;
    const ApplyResult result = m_provider->applyUpdates(fieldList(), changes, maxErrors);
    changes.clear(); // they point into rows that merging may remove
    const Bookmark current = bookmark();
    // Successful rows are merged only when the provider committed; otherwise every change stays in
    // the log.
    if (result.committed) {
        for (size_t i = 0; i < result.outcomes.size(); ++i) {
            if (!result.outcomes[i])
                m_store.merge(ids[i]);
        }
    }
    // reconcile goes over every outcome, so the failed changes are still counted even when the
    // provider did not commit.
    const int errors = reconcile(ids, kinds, result);
    const qsizetype found = m_store.positionOf(current);
    if (found >= 0)
        m_position = found;
    loadCurrentRow();
    return errors;
}

// For each failed outcome, the handler may Skip (the default), Retry or Abort. Retry applies that
// row again and asks again as long as it fails. Abort stops asking for later rows, which still
// count as errors. Without a handler every error counts.
int ClientDataSet::reconcile(const std::vector<quint64> &ids, const std::vector<UpdateKind> &kinds,
                             const ApplyResult &result)
{
    int errors = 0;
    bool aborted = false;
    for (size_t i = 0; i < result.outcomes.size(); ++i) {
        std::optional<UpdateError> error = result.outcomes[i];
        while (error && !aborted && onReconcileError) {
            ReconcileAction action = ReconcileAction::Skip;
            // The bookmark is passed only while the row is still in the store; otherwise the
            // handler gets 0.
            const Bookmark row = bookmarkValid(ids[i]) ? ids[i] : 0;
            onReconcileError(*this, {error->message, error->code, kinds[i], row}, action);
            if (action != ReconcileAction::Retry) {
                aborted = action == ReconcileAction::Abort;
                break;
            }
            error = retry(ids[i]);
        }
        if (error)
            ++errors;
    }
    return errors;
}

std::optional<UpdateError> ClientDataSet::retry(quint64 id)
{
    for (const StoredRow *row : m_store.changes()) {
        if (row->id != id)
            continue;
        // Applies just this change with maxErrors 0, and merges it only if the provider committed
        // it without error.
        const ApplyResult result = m_provider->applyUpdates(fieldList(), {changeOf(*row)}, 0);
        if (result.committed && !result.outcomes.front()) {
            m_store.merge(id);
            return std::nullopt;
        }
        return result.outcomes.front();
    }
    return std::nullopt; // the change is gone: nothing left to write
}

// ---- data-aware controls ----

void ClientDataSet::disableControls()
{
    // Calls nest; only the outermost one records the state and tells the links.
    if (m_disableCount++ > 0)
        return;
    m_stateWhenDisabled = m_state;
    m_changedWhileDisabled = false;
    dataEvent(DataEvent::DisabledStateChange, {.enabled = false});
}

void ClientDataSet::enableControls()
{
    // Extra calls at zero are ignored. On the outermost call a state change made while disabled is
    // announced, then controls are enabled, then one DataSetChange replaces the events that were
    // held back.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_stateWhenDisabled != m_state)
        dataEvent(DataEvent::UpdateState);
    dataEvent(DataEvent::DisabledStateChange, {.enabled = true});
    if (m_changedWhileDisabled && isActive())
        dataEvent(DataEvent::DataSetChange);
}

// ---- content ----

void ClientDataSet::saveToStream(QIODevice &device, PacketFormat format)
{
    // A pending edit is posted or cancelled first, so the saved rows match what is shown.
    checkBrowseMode();
    DataPacket packet;
    for (const auto &field : m_fields)
        packet.fields.push_back(field->definition());
    packet.rows = m_store.rows();
    packet.optionalParams = m_optionalParams;
    packet.write(device, format);
}

void ClientDataSet::loadFromStream(QIODevice &device)
{
    loadPacket(DataPacket::read(device));
}

void ClientDataSet::loadPacket(DataPacket packet)
{
    // Checked before closing, so a packet that does not fit leaves the open data in place.
    checkLoadable(packet);
    close();
    fire(beforeOpen);
    openWith(std::move(packet));
}

void ClientDataSet::saveToFile(const QString &fileName, PacketFormat format)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an error
    // while writing leaves the old file intact.
    QSaveFile file(fileName);
    // An existing file keeps its permissions; a new one is readable and writable only by its
    // owner.
    const QFileDevice::Permissions permissions =
        QFile::exists(fileName) ? QFile::permissions(fileName)
                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions))
        raise(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                  .arg(fileName, file.errorString()));
    saveToStream(file, format);
    if (!file.commit())
        raise(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                  .arg(fileName, file.errorString()));
}

void ClientDataSet::loadFromFile(const QString &fileName)
{
    loadPacket(DataPacket::readFile(fileName));
}

void ClientDataSet::setOptionalParam(const QString &name, const Value &value)
{
    // A name that exists, ignoring case, gets its value replaced; otherwise the parameter is
    // appended.
    for (OptionalParam &param : m_optionalParams) {
        if (sameName(param.name, name)) {
            param.value = value;
            return;
        }
    }
    m_optionalParams.push_back({name, value});
}

Value ClientDataSet::optionalParam(const QString &name) const
{
    for (const OptionalParam &param : m_optionalParams) {
        if (sameName(param.name, name))
            return param.value;
    }
    // An unknown name gives a null Value, not an error.
    return {};
}

// ---- internals ----

void ClientDataSet::checkActive() const
{
    if (!isActive())
        raise(QStringLiteral("Diese Operation kann bei einer geschlossenen Datenmenge nicht "
                             "ausgeführt werden"));
}

void ClientDataSet::checkCanModify() const
{
    if (!canModify())
        raise(QStringLiteral("Die Datenmenge kann nicht geändert werden"));
}

void ClientDataSet::setState(DataSetState state)
{
    // Any real state change clears m_modified, so a new edit starts unmodified.
    if (m_state == state)
        return;
    m_state = state;
    m_modified = false;
    dataEvent(DataEvent::UpdateState);
}

qsizetype ClientDataSet::validPosition(qsizetype position) const
{
    // Clamps to 0..count-1; with an empty store min gives -1 and max turns it into 0.
    return std::max<qsizetype>(std::min(position, m_store.count() - 1), 0);
}

void ClientDataSet::moveTo(qsizetype position)
{
    m_position = position;
    loadCurrentRow();
}

void ClientDataSet::loadCurrentRow()
{
    const bool hasRow = m_position >= 0 && m_position < m_store.count();
    // With no current row every field is set to null.
    for (qsizetype i = 0; i < fieldCount(); ++i)
        m_fields[i]->loadValue(hasRow ? m_store.at(m_position).values[i] : Value());
}

RowValues ClientDataSet::currentValues() const
{
    RowValues values;
    for (const auto &field : m_fields)
        values.push_back(field->value());
    return values;
}

void ClientDataSet::fire(const Event &event)
{
    // Unset handlers are skipped.
    if (event)
        event(*this);
}

void ClientDataSet::dataEvent(DataEvent event, const DataEventInfo &info)
{
    // While disabled, control events go only to non-visual links and are remembered, so
    // enableControls can send one DataSetChange. UpdateState does not set that flag because
    // enableControls compares the states itself.
    const bool onlyNonVisual = controlsDisabled() && isControlEvent(event);
    if (onlyNonVisual && event != DataEvent::UpdateState)
        m_changedWhileDisabled = true;
    // Loops over a copy, so the loop stays valid even if a link's handler changes the list of
    // sources.
    const QList<DataSource *> sources = m_dataSources;
    for (DataSource *source : sources)
        source->notifyLinks(event, info, !onlyNonVisual);
}

} // namespace db
