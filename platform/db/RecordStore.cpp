/*
 * Holds every row in m_rows in the order read and added, with ids drawn from m_nextId, and keeps
 * m_view as the indices of rows not deleted, sorted by m_less when one is set. Each change ends
 * with rebuildView, so a position from count, at or positionOf is only good until the next change,
 * while ids last. The change log lives in the rows themselves (status, original, deleted); merge
 * and cancelUpdates settle it.
 */
#include "platform/db/RecordStore.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace db {

namespace {

std::size_t hashOf(const Value &value)
{
    // The variant index seeds the hash, so equal values of different alternatives are hashed
    // apart; NULL hashes to its index alone.
    const std::size_t kind = value.data().index();
    return std::visit(
        [kind](const auto &v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return kind;
            else
                return qHash(v, kind);
        },
        value.data());
}

template <typename Visit>
void forKeyValues(const RowValues &values, const std::vector<qsizetype> &columns, Visit visit)
{
    // With no key columns named, every column is part of the key.
    if (columns.empty()) {
        for (qsizetype column = 0; column < qsizetype(values.size()); ++column)
            visit(column);
    }
    for (qsizetype column : columns)
        visit(column);
}

std::size_t keyHash(const RowValues &values, const std::vector<qsizetype> &columns)
{
    // The hash starts from the row width and mixes in each key value in turn.
    std::size_t hash = values.size();
    forKeyValues(values, columns,
                 [&](qsizetype column) { hash = hash * 1000003 ^ hashOf(values[column]); });
    return hash;
}

bool sameKey(const RowValues &a, const RowValues &b, const std::vector<qsizetype> &columns)
{
    // Rows of different widths never count as the same.
    if (a.size() != b.size())
        return false;
    bool same = true;
    forKeyValues(a, columns, [&](qsizetype column) { same = same && a[column] == b[column]; });
    return same;
}

} // namespace

void RecordStore::clear()
{
    m_rows.clear();
    m_view.clear();
}

void RecordStore::assign(std::vector<StoredRow> rows)
{
    m_rows = std::move(rows);
    for (StoredRow &row : m_rows)
        row.id = m_nextId++;
    rebuildView();
}

void RecordStore::reload(std::vector<RowValues> rows, const std::vector<qsizetype> &keyColumns)
{
    // A row read again takes the first row held before with an equal key that no earlier row
    // took. While the rows come back as they were, that is the row at the same place.
    std::size_t same = 0;
    // Rows that come back at the same place are matched with one comparison each and no hashing.
    while (same < rows.size() && same < m_rows.size() &&
           sameKey(m_rows[same].values, rows[same], keyColumns))
        ++same;
    // The rest by the hash of their key, each bucket in the order held.
    std::unordered_map<std::size_t, std::vector<std::size_t>> previous;
    // Only held rows after that prefix go into buckets; those in the prefix are already matched.
    for (std::size_t i = same; i < m_rows.size(); ++i)
        previous[keyHash(m_rows[i].values, keyColumns)].push_back(i);
    // taken keeps one held row from going to two new rows. Held A (id 5) and A (id 6) against new
    // A, A give 5, then 6.
    std::vector<bool> taken(m_rows.size());
    const auto heldId = [&](std::size_t position) -> quint64 {
        if (position < same)
            return m_rows[position].id;
        const auto bucket = previous.find(keyHash(rows[position], keyColumns));
        if (bucket == previous.end())
            return 0;
        for (std::size_t index : bucket->second) {
            if (!taken[index] && sameKey(m_rows[index].values, rows[position], keyColumns)) {
                taken[index] = true;
                return m_rows[index].id;
            }
        }
        return 0;
    };
    std::vector<StoredRow> reloaded;
    reloaded.reserve(rows.size());
    for (std::size_t position = 0; position < rows.size(); ++position) {
        StoredRow row;
        const quint64 held = heldId(position);
        // A row not found before gets a fresh id.
        row.id = held != 0 ? held : m_nextId++;
        row.values = std::move(rows[position]);
        reloaded.push_back(std::move(row));
    }
    m_rows = std::move(reloaded);
    rebuildView();
}

void RecordStore::setOrder(Less less)
{
    m_less = std::move(less);
    rebuildView();
}

qsizetype RecordStore::positionOf(quint64 id) const
{
    const auto found = std::find_if(m_view.begin(), m_view.end(),
                                    [&](qsizetype index) { return m_rows[index].id == id; });
    return found == m_view.end() ? -1 : qsizetype(found - m_view.begin());
}

quint64 RecordStore::insert(qsizetype position, RowValues values)
{
    StoredRow row;
    row.id = m_nextId++;
    row.values = std::move(values);
    row.status = RowStatus::Inserted;
    // A position at or past count() appends. Otherwise the row goes before the seen row's index in
    // read order. With an order set, the view then places it by that order.
    const qsizetype index = position < count() ? m_view[position] : qsizetype(m_rows.size());
    m_rows.insert(m_rows.begin() + index, std::move(row));
    rebuildView();
    // rebuildView leaves m_rows as it is, so index still names the new row.
    return m_rows[index].id;
}

void RecordStore::update(quint64 id, RowValues values)
{
    // The id is that of an existing row.
    StoredRow &row = m_rows[indexOf(id)];
    // Only the first update saves the values as read, so original keeps them across later edits. A
    // row inserted here stays Inserted with no original.
    if (row.status == RowStatus::Unmodified) {
        row.original = row.values;
        row.status = RowStatus::Modified;
    }
    row.values = std::move(values);
    rebuildView();
}

void RecordStore::remove(quint64 id)
{
    const qsizetype index = indexOf(id);
    // A row added here just disappears. A row read keeps its place, marked deleted, until merge or
    // cancelUpdates.
    if (m_rows[index].status == RowStatus::Inserted)
        m_rows.erase(m_rows.begin() + index);
    else
        m_rows[index].deleted = true;
    rebuildView();
}

int RecordStore::changeCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const StoredRow &row) {
        return row.deleted || row.status != RowStatus::Unmodified;
    }));
}

std::vector<const StoredRow *> RecordStore::changes() const
{
    std::vector<const StoredRow *> changed;
    for (const StoredRow &row : m_rows) {
        if (row.deleted || row.status != RowStatus::Unmodified)
            changed.push_back(&row);
    }
    return changed;
}

void RecordStore::merge(quint64 id)
{
    const qsizetype index = indexOf(id);
    // An unknown id is ignored.
    if (index < 0)
        return;
    StoredRow &row = m_rows[index];
    if (row.deleted) {
        m_rows.erase(m_rows.begin() + index);
    } else {
        row.original.clear();
        row.status = RowStatus::Unmodified;
    }
    rebuildView();
}

void RecordStore::cancelUpdates()
{
    // Rows added here go first; then every remaining row gets back its read values and loses its
    // deleted mark.
    std::erase_if(m_rows, [](const StoredRow &row) { return row.status == RowStatus::Inserted; });
    for (StoredRow &row : m_rows) {
        if (row.status == RowStatus::Modified)
            row.values = std::move(row.original);
        row.original.clear();
        row.status = RowStatus::Unmodified;
        row.deleted = false;
    }
    rebuildView();
}

qsizetype RecordStore::indexOf(quint64 id) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const StoredRow &row) { return row.id == id; });
    return found == m_rows.end() ? -1 : qsizetype(found - m_rows.begin());
}

void RecordStore::rebuildView()
{
    // The view is built anew from m_rows each time.
    m_view.clear();
    for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i) {
        if (!m_rows[i].deleted)
            m_view.push_back(i);
    }
    if (!m_less)
        return;
    const auto less = [&](qsizetype a, qsizetype b) {
        return m_less(m_rows[a].values, m_rows[b].values);
    };
    // Rows mostly come in the order asked for already: checking costs one comparison a row.
    if (!std::is_sorted(m_view.begin(), m_view.end(), less))
        std::stable_sort(m_view.begin(), m_view.end(), less);
}

} // namespace db
