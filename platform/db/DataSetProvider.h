#pragma once

#include "platform/db/DataPacket.h"
#include "platform/db/Param.h"
#include "platform/db/UpdateStatement.h"

#include <QFlags>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace db {

class DatabaseError;
class Query;

enum class FetchOption
{
    MetaData = 0x1 // the dataset takes the fields' sizes and origins anew
};
Q_DECLARE_FLAGS(FetchOptions, FetchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FetchOptions)

struct UpdateError
{
    QString message;
    int code = 0;
};

struct ApplyResult
{
    bool committed = false;
    // For each change tried, in order: its error, or nothing when it was written. After the
    // change that went over the error limit no further change is tried.
    std::vector<std::optional<UpdateError>> outcomes;
};

// Between a query and a client dataset: reads every row of the query, and writes the dataset's
// change log back into one table of it.
class DataSetProvider : public QObject
{
    Q_OBJECT
public:
    explicit DataSetProvider(QObject *parent = nullptr);

    Query *dataSet() const { return m_query; }
    void setDataSet(Query *query) { m_query = query; }

    // Names the table that takes the changes; without it, the first table of the SELECT.
    using TableNameHook = std::function<QString()>;
    void setOnGetTableName(TableNameHook hook) { m_onGetTableName = std::move(hook); }
    QString updateTableName() const;

    // Names the errors of a change that give the whole apply up for a conflict with another
    // transaction, so that the caller can run it again: rolled back and raised, the dataset's
    // change log kept. A deadlock always does, as the server has undone the transaction; other
    // errors refuse only their row.
    using ConflictTest = std::function<bool(const DatabaseError &)>;
    void setOnIsConflict(ConflictTest test) { m_isConflict = std::move(test); }

    // Runs the query with the dataset's parameters, passed by name (a name the query lacks is
    // ignored), and returns all its rows.
    virtual DataPacket getRecords(FetchOptions options, const Params &params);
    // The query's parameters with their types and values.
    Params params() const;
    // Writes the changes in one transaction, each as its own statement; an UPDATE or DELETE that
    // finds no row is an error (the row was changed or deleted meanwhile). When more than
    // maxErrors changes fail (a negative maxErrors: no limit), everything is rolled back. A lost
    // connection raises.
    virtual ApplyResult applyUpdates(const std::vector<const Field *> &fields,
                                     const std::vector<RowChange> &changes, int maxErrors);

private:
    Query &requireQuery() const;

    Query *m_query = nullptr;
    TableNameHook m_onGetTableName;
    ConflictTest m_isConflict;
};

} // namespace db
