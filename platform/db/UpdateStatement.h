#pragma once

#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/RecordStore.h"

#include <QString>

#include <vector>

namespace db {

enum class UpdateKind
{
    Modify,
    Insert,
    Delete
};

// One row of a dataset's change log as it goes to the database. For Modify, original holds the
// values as read; for Delete the values the row was deleted with.
struct RowChange
{
    UpdateKind kind;
    const RowValues *values;
    const RowValues *original;
};

// The statement that writes one row change into its table, with every value as a parameter.
//
// A field takes part when it is written back (inUpdate) and comes from that table (or from no
// table, as computed and UNION columns do); its column is its origin column, else its name. An
// INSERT names the fields that hold a value, so the table's defaults fill the rest. An UPDATE
// sets the fields that changed and finds the row by its key fields plus the values as read of
// the changed fields; a DELETE by its key fields plus the values as read of every field taking
// part. So a row changed meanwhile by someone else is not found, and nothing is overwritten.
// Without key fields all fields taking part find the row. Names go into the text checked and
// quoted.
struct UpdateStatement
{
    QString sql; // empty: there is nothing to write
    Params params;

    // Raises DatabaseError when the row could not be found by any field.
    static UpdateStatement forChange(const QString &table, const std::vector<const Field *> &fields,
                                     const RowChange &change);
};

// The first table named after the top-level FROM of a SELECT ("vote" in "SELECT ... FROM vote
// JOIN nutzer ..."); empty when there is none.
QString firstTableOf(const QString &select);

} // namespace db
