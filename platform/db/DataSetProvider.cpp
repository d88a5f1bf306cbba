/*
 * Reads a query into a DataPacket and writes a dataset's change log back into one table.
 * getRecords binds the given parameters by name, reruns the query and moves its field definitions
 * and rows into the packet. applyUpdates runs every change inside one ReadCommitted transaction,
 * each under a savepoint through applyOne, and commits or rolls back by the number of failed
 * changes. Errors that concern one row come back as UpdateError values; lost connections,
 * deadlocks and conflicts named by the hook are rolled back and rethrown. Both need a query, which
 * requireQuery demands.
 */
#include "platform/db/DataSetProvider.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

namespace db {

namespace {

const QString savepoint = QStringLiteral("zmb_row_change");

std::optional<UpdateError> applyOne(Connection &connection, const QString &table,
                                    const std::vector<const Field *> &fields,
                                    const RowChange &change,
                                    const DataSetProvider::ConflictTest &isConflict)
{
    try {
        const UpdateStatement statement = UpdateStatement::forChange(table, fields, change);
        // An empty statement means the change has nothing to write; it counts as written and sets
        // no savepoint.
        if (statement.sql.isEmpty())
            return std::nullopt;
        connection.exec(QStringLiteral("SAVEPOINT ") + savepoint);
        const quint64 affected = connection.exec(statement.sql, statement.params);
        // An insert is taken as written whatever the count; an UPDATE or DELETE must touch exactly
        // one row, so 0 gives the not-found message and e.g. 2 the not-unique one with 2 in it.
        if (change.kind == UpdateKind::Insert || affected == 1)
            return std::nullopt;
        // Only this change is undone, e.g. a DELETE that hit three rows; the changes written
        // before it in the transaction stay.
        connection.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        return UpdateError{affected == 0
                               ? QStringLiteral("Der Datensatz wurde nicht gefunden oder von "
                                                "einem anderen Benutzer geändert.")
                               : QStringLiteral("Der Datensatz ist nicht eindeutig: %1 Datensätze "
                                                "wären betroffen.")
                                     .arg(affected),
                           0};
    } catch (const EOleException &) {
        // EOleException derives from DatabaseError, so it is caught first to pass on instead of
        // becoming the row's error.
        throw;
    } catch (const DatabaseError &error) {
        // After a deadlock nothing written so far counts: the server has undone the transaction.
        if (isDeadlockCode(error.code()) || (isConflict && isConflict(error)))
            throw;
        // Any other server error refuses only this change; its code is kept for the caller.
        return UpdateError{error.message(), error.code()};
    }
}

} // namespace

DataSetProvider::DataSetProvider(QObject *parent) : QObject(parent) {}

QString DataSetProvider::updateTableName() const
{
    // The hook wins even when it returns an empty name, which applyUpdates then refuses.
    if (m_onGetTableName)
        return m_onGetTableName();
    return m_query ? firstTableOf(m_query->sqlText()) : QString();
}

DataPacket DataSetProvider::getRecords(FetchOptions options, const Params &params)
{
    Query &query = requireQuery();
    for (const Param &param : params) {
        Param *target = query.params().find(param.name());
        // Parameters without a value are skipped, leaving the query's own value in place.
        if (!target || !param.isBound())
            continue;
        if (param.isNull())
            target->setNull();
        else
            target->setValue(param.type(), param.value());
    }
    const bool wasActive = query.isActive();
    // Closing first makes the query run again with the new values even when it was already open.
    query.close();
    query.open();
    DataPacket packet;
    packet.metaData = options.testFlag(FetchOption::MetaData);
    for (qsizetype i = 0; i < query.fieldCount(); ++i)
        packet.fields.push_back(query.field(i).definition());
    // The query read its values in its fields' types already; a query open before stays open.
    std::vector<RowValues> rows = wasActive ? query.rows() : query.takeRows();
    packet.rows.reserve(rows.size());
    for (RowValues &values : rows) {
        StoredRow row;
        row.values = std::move(values);
        packet.rows.push_back(std::move(row));
    }
    return packet;
}

Params DataSetProvider::params() const
{
    return requireQuery().params();
}

ApplyResult DataSetProvider::applyUpdates(const std::vector<const Field *> &fields,
                                          const std::vector<RowChange> &changes, int maxErrors)
{
    const QString table = updateTableName();
    // The table is checked before the transaction starts, so a missing name leaves nothing to roll
    // back.
    if (table.isEmpty())
        throw DatabaseError(QStringLiteral("Die Tabelle, in die die Änderungen geschrieben werden "
                                           "sollen, ist nicht bekannt."));
    Connection *connection = requireQuery().connection();
    if (!connection)
        throw DatabaseError(QStringLiteral("Der Abfrage ist keine Verbindung zugeordnet."));

    ApplyResult result;
    connection->startTransaction(IsolationLevel::ReadCommitted);
    try {
        int errors = 0;
        for (const RowChange &change : changes) {
            result.outcomes.push_back(applyOne(*connection, table, fields, change, m_isConflict));
            // Each failure is counted; with maxErrors 2 the third failure rolls back and returns
            // with committed false, and with 0 the first one does, while a negative limit never
            // stops the loop.
            if (result.outcomes.back() && ++errors > maxErrors && maxErrors >= 0) {
                connection->rollback();
                return result;
            }
        }
        connection->commit();
        result.committed = true;
    } catch (...) {
        // Reached by lost connections, deadlocks, hook conflicts and errors of commit itself; the
        // transaction is ended before the exception goes on.
        try {
            connection->rollback();
        } catch (const std::exception &) {
            // The error that ended the transaction is the one to report.
        }
        throw;
    }
    return result;
}

Query &DataSetProvider::requireQuery() const
{
    if (!m_query)
        throw DatabaseError(QStringLiteral("Dem Provider ist keine Abfrage zugeordnet."));
    return *m_query;
}

} // namespace db
