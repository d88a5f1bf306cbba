/*
 * Keeps one client's view of a data source's dataset up to date. setDataSource registers the link
 * with a source, and updateState derives the active and editing flags from the source's state and
 * the read-only setting. dataEvent routes the dataset's notifications to the overridable handlers.
 * Only UpdateState reaches an inactive link, and while updateRecord runs, a change the client
 * writes itself is not echoed back to it as recordChanged.
 */
#include "platform/db/DataLink.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"

namespace db {

DataLink::DataLink() = default;

DataLink::~DataLink()
{
    // Leaves the source the same way setDataSource does when switching away.
    if (m_dataSource)
        m_dataSource->removeLink(this);
}

void DataLink::setDataSource(DataSource *source)
{
    if (source == m_dataSource)
        return;
    // Leaving the old source first makes the link take its fields anew from the new one.
    if (m_dataSource) {
        m_dataSource->removeLink(this);
        m_dataSource = nullptr;
        // Updating with no source first makes the link inactive. When it moves from one open
        // source to another, activeChanged fires twice: false on leaving, then true on joining, so
        // subclasses rebuild from the new dataset.
        updateState();
    }
    m_dataSource = source;
    if (m_dataSource) {
        m_dataSource->addLink(this);
        updateState();
    }
}

ClientDataSet *DataLink::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

void DataLink::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    updateState();
}

bool DataLink::edit()
{
    // The link's editing flag follows only through the UpdateState event that the source's state
    // change brings. The returned m_editing is whatever updateState last set, and it stays false
    // for a read-only link.
    if (!m_readOnly && m_dataSource)
        m_dataSource->edit();
    return m_editing;
}

void DataLink::updateRecord()
{
    // While this flag is set, dataEvent drops FieldChange and RecordChange, so writing the
    // client's own value does not reload the client. It is cleared before rethrowing too, or the
    // link would ignore every later change.
    m_updating = true;
    try {
        updateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void DataLink::dataEvent(DataEvent event, const DataEventInfo &info)
{
    // UpdateState is handled even while inactive, since it is the only way an inactive link
    // becomes active again.
    if (event == DataEvent::UpdateState) {
        updateState();
        return;
    }
    if (!m_active)
        return;
    switch (event) {
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
        if (!m_updating)
            recordChanged(info.field);
        break;
    case DataEvent::DataSetChange:
        dataSetChanged();
        break;
    case DataEvent::DataSetScroll:
        dataSetScrolled(info.distance);
        break;
    case DataEvent::LayoutChange:
        layoutChanged();
        break;
    case DataEvent::UpdateRecord:
        updateRecord();
        break;
    case DataEvent::CheckBrowseMode:
        checkBrowseMode();
        break;
    case DataEvent::FocusControl:
        focusControl(info.focusField);
        break;
    default:
        break;
    }
}

void DataLink::updateState()
{
    const DataSetState state = m_dataSource ? m_dataSource->state() : DataSetState::Inactive;
    const bool active = state != DataSetState::Inactive;
    if (active != m_active) {
        m_active = active;
        activeChanged();
    }
    // A read-only link never counts as editing, even while the dataset is in an editing state.
    const bool editing = db::isEditing(state) && !m_readOnly;
    if (editing != m_editing) {
        m_editing = editing;
        editingChanged();
    }
}

} // namespace db
