#include "platform/db/RecordStore.h"

#include <QHash>

#include <algorithm>

namespace db {

namespace {

QString keyOf(const RowValues &values, const std::vector<qsizetype> &columns)
{
    QString key;
    const auto add = [&](const Value &value) {
        key += value.isNull() ? QStringLiteral("\x01") : QString::number(value.data().index());
        key += value.toText() + u'\x02';
    };
    if (columns.empty()) {
        for (const Value &value : values)
            add(value);
    }
    for (qsizetype column : columns)
        add(values[column]);
    return key;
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
    QHash<QString, QList<quint64>> previous;
    for (const StoredRow &row : m_rows)
        previous[keyOf(row.values, keyColumns)].append(row.id);
    std::vector<StoredRow> reloaded;
    reloaded.reserve(rows.size());
    for (RowValues &values : rows) {
        QList<quint64> &ids = previous[keyOf(values, keyColumns)];
        StoredRow row;
        row.id = ids.isEmpty() ? m_nextId++ : ids.takeFirst();
        row.values = std::move(values);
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
    const qsizetype index = position < count() ? m_view[position] : qsizetype(m_rows.size());
    m_rows.insert(m_rows.begin() + index, std::move(row));
    rebuildView();
    return m_rows[index].id;
}

void RecordStore::update(quint64 id, RowValues values)
{
    StoredRow &row = m_rows[indexOf(id)];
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
    m_view.clear();
    for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i) {
        if (!m_rows[i].deleted)
            m_view.push_back(i);
    }
    if (m_less) {
        std::stable_sort(m_view.begin(), m_view.end(), [&](qsizetype a, qsizetype b) {
            return m_less(m_rows[a].values, m_rows[b].values);
        });
    }
}

} // namespace db
