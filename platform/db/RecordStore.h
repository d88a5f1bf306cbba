#pragma once

#include "platform/db/Value.h"

#include <functional>
#include <vector>

namespace db {

using RowValues = std::vector<Value>;

enum class RowStatus
{
    Unmodified,
    Modified, // changed here; the values as read are kept beside
    Inserted  // added here
};

struct StoredRow
{
    quint64 id = 0;
    RowValues values;
    RowValues original; // as read; empty for a row inserted here
    RowStatus status = RowStatus::Unmodified;
    bool deleted = false; // deleted here: hidden until the deletion is applied or cancelled
};

// The rows of a client dataset with their change log. Rows are seen in the order they were read
// and added, or sorted by an order; each row keeps its id (the bookmark) while it exists, also
// across a reload that finds it again by its key.
class RecordStore
{
public:
    using Less = std::function<bool(const RowValues &, const RowValues &)>;

    void clear();
    // Rows read from a provider or a packet; their ids are given here.
    void assign(std::vector<StoredRow> rows);
    // Rows read again while nothing is changed: a row whose key columns (all columns when none
    // are named) equal those of a row held before keeps that row's id.
    void reload(std::vector<RowValues> rows, const std::vector<qsizetype> &keyColumns);

    // Sorts what is seen (stable); an empty order shows the rows as read and added.
    void setOrder(Less less);

    qsizetype count() const { return qsizetype(m_view.size()); }
    const StoredRow &at(qsizetype position) const { return m_rows[m_view[position]]; }
    // Where a row is seen; -1 when it does not exist or is deleted.
    qsizetype positionOf(quint64 id) const;

    // Adds a row before the one seen at position (count(): after the last one); its id.
    quint64 insert(qsizetype position, RowValues values);
    void update(quint64 id, RowValues values);
    void remove(quint64 id);

    int changeCount() const;
    std::vector<const StoredRow *> changes() const;
    // The change of the row was written to the database: it becomes a row as read.
    void merge(quint64 id);
    void cancelUpdates();

    // Every row in the order read and added, deleted ones included.
    const std::vector<StoredRow> &rows() const { return m_rows; }

private:
    qsizetype indexOf(quint64 id) const;
    void rebuildView();

    std::vector<StoredRow> m_rows;
    std::vector<qsizetype> m_view;
    Less m_less;
    quint64 m_nextId = 1;
};

} // namespace db
