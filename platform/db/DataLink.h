#pragma once

#include "platform/db/DataEvent.h"

namespace db {

class ClientDataSet;
class DataSource;

// Follows the dataset of a data source for one client (a control, a grid, a form): whether it is
// open (active), whether it is being edited, which row is current and which fields changed.
// Subclasses react by overriding the notifications. A link that belongs to a visual control is
// quiet while the dataset's controls are disabled.
class DataLink
{
public:
    DataLink();
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    DataSource *dataSource() const { return m_dataSource; }
    void setDataSource(DataSource *source);
    ClientDataSet *dataSet() const;

    bool isActive() const { return m_active; }
    bool isEditing() const { return m_editing; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool isVisualControl() const { return m_visualControl; }
    void setVisualControl(bool visual) { m_visualControl = visual; }
    // Set by a container that owns the binding, so that its controls keep the data source.
    bool isDataSourceFixed() const { return m_dataSourceFixed; }
    void setDataSourceFixed(bool fixed) { m_dataSourceFixed = fixed; }

    // Starts editing through the data source (unless read-only); whether the link edits now.
    virtual bool edit();
    // Lets the client write its pending value (updateData), without hearing its own change.
    void updateRecord();

    // What the dataset tells its links; subclasses that extend it call this first.
    virtual void dataEvent(DataEvent event, const DataEventInfo &info);

protected:
    virtual void activeChanged() {}
    virtual void checkBrowseMode() {}
    virtual void dataSetChanged() { recordChanged(nullptr); }
    virtual void dataSetScrolled(int) { dataSetChanged(); }
    virtual void focusControl(Field **) {}
    virtual void editingChanged() {}
    virtual void layoutChanged() { dataSetChanged(); }
    virtual void recordChanged(Field *) {}
    virtual void updateData() {}

private:
    void updateState();

    DataSource *m_dataSource = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_readOnly = false;
    bool m_updating = false;
    bool m_visualControl = false;
    bool m_dataSourceFixed = false;
};

} // namespace db
