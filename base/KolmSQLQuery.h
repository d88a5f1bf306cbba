#pragma once

#include "platform/db/Query.h"

// A query that builds its own statements: INSERT and UPDATE over its fields (never the audit
// fields MODUSER, MODPLATZ, MODZEIT, MODIP), searches from lists of field names and values, the
// SELECT part of its statement, and a row count. Table and field names that go into a text are
// checked and backquoted; search values always travel as parameters.
class TKolmSQLQuery : public db::Query
{
public:
    explicit TKolmSQLQuery(db::Connection *connection = nullptr);

    // Closes the query and empties its statement.
    void Clear();
    // True when closed, or open without rows.
    bool DatenmengeLeer() const;

    // Inserts one row into the table over the query's fields with the values of aParams; a blob
    // field whose parameter is empty is left out and its parameter removed. True when exactly one
    // row was inserted.
    bool CreateInsertSQL(const QString &sTableName, db::Params &aParams, bool bSetEmptyZero);
    // "UPDATE table SET field = :field, ..." without WHERE, which the caller appends.
    QString CreateUpdateSQL(const QString &sTableName) const;
    // Opens the query and adds one parameter per field to aParams, with the current row's values
    // when bFillValues. Always true.
    bool CreateParams(db::Params &aParams, bool bFillValues);

    // Searches the table for rows whose fields equal (Exact) or begin with (Like) the values,
    // paired by position, ordered by those fields; the query stays open on the first row. True
    // when rows were found. The ...Fields forms select the given columns instead of all.
    bool FindExact(const QString &sTableName, const QStringList &aFieldNames,
                   const QStringList &aSearchValues);
    bool FindExactFields(const QString &sTableName, const QStringList &aResultFields,
                         const QStringList &aFieldNames, const QStringList &aSearchValues);
    bool FindLike(const QString &sTableName, const QStringList &aFieldNames,
                  const QStringList &aSearchValues);
    bool FindLikeFields(const QString &sTableName, const QStringList &aResultFields,
                        const QStringList &aFieldNames, const QStringList &aSearchValues);
    // The statement of FindExact, neither with values nor opened.
    void SetSQLFindExact(const QString &sTableName, const QStringList &aFieldNames);

    // The statement upper-cased on one line, cut before its last WHERE and then its last ORDER
    // keyword (words in quotes, names and comments are no keywords).
    QString GetSelectSQL() const;
    // That text with its FROM part (from its last FROM keyword) replaced by the new table.
    QString GetSelectSQL(const QString &sNewTableName) const;

    // Replaces the statement and runs it: the rows affected.
    quint32 flwSetNewSQLExecute(const QString &sSQL);
    // Replaces the statement and opens it: true when the result is empty.
    bool fbSetNewSQLOpen(const QString &sSQL);
    // "SELECT COUNT(1) ANZAHL FROM table" and sWhere (which holds its WHERE keyword); with a
    // where part the parameters become a copy of aNewParams when given.
    quint32 flwCountRecords(const QString &sTable, const QString &sWhere,
                            const db::Params *aNewParams);

private:
    struct Search;
    bool find(const Search &search, const QStringList &aSearchValues);
    void setSearchStatement(const Search &search);
};
