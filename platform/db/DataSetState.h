#pragma once

namespace db {

enum class DataSetState
{
    Inactive, // closed
    Browse,   // open, moving between rows
    Edit,     // the current row is being changed
    Insert    // a new row is being filled in
};

inline bool isEditing(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

} // namespace db
