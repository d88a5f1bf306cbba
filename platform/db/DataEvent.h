#pragma once

namespace db {

class Field;

// What a dataset tells the data links of its data sources.
enum class DataEvent
{
    FieldChange,        // a field of the current row changed (info: the field)
    RecordChange,       // the current row changed as a whole (info: no field)
    DataSetChange,      // the rows changed: opened, refreshed, sorted, a row added or removed
    DataSetScroll,      // another row became current (info: the distance)
    LayoutChange,       // the fields changed
    UpdateRecord,       // the links write their pending values into the fields
    UpdateState,        // the dataset's state changed
    CheckBrowseMode,    // the dataset is about to leave editing
    FocusControl,       // the control showing a field should take the focus (info: the field)
    DisabledStateChange // controls were disabled or enabled again (info: enabled)
};

struct DataEventInfo
{
    Field *field = nullptr;
    // FocusControl: the control that takes the focus sets it to null.
    Field **focusField = nullptr;
    int distance = 0;
    bool enabled = false;
};

} // namespace db
