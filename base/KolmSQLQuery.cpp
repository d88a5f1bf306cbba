/*
 * Builds and runs statements on the query's own connection. INSERT, UPDATE and parameter lists
 * come from the fields of the currently opened statement, taking only fields that pass
 * fbFieldIsNoMODField, and each field's placeholder carries the field's own name, so values are
 * matched through params().byName. The four Find forms and SetSQLFindExact differ only in the
 * Search record they pass: find checks that names and values pair up, setSearchStatement writes
 * the SELECT, and find then fills the parameters and opens. The text helpers cut the current
 * statement at keywords found by db::lastKeyword.
 */
#include "base/KolmSQLQuery.h"

#include "base/Clipper.h"

#include "platform/core/Exception.h"
#include "platform/db/ParsedSql.h"
#include "platform/db/SqlName.h"

// What tells the four search builders apart.
struct TKolmSQLQuery::Search
{
    // Raised as core::Exception by find when the number of field names and the number of search
    // values differ.
    QString lengthMessage;
    QString tableName;
    // Like fieldNames, this is borrowed from the caller; every Search is built inside the one call
    // that uses it.
    const QStringList *resultFields; // nullptr: all columns
    const QStringList &fieldNames;
    // Text placed between the quoted field name and its placeholder: " = " or " LIKE ".
    QString comparison;
    // Appended to every search value; "%" makes LIKE match the values that begin with it.
    QString valueSuffix;
};

namespace {

const QString exactMessage =
    QStringLiteral("TKolmSQLQuery.FindExact: Anzahl Feldnamen und Suchwerte stimmen nich überein");

QStringList quotedNames(const QStringList &names, bool upperCased)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(db::quotedName(upperCased ? Upper(name) : name));
    return quoted;
}

// Float and Decimal parameters with empty text become 0.0, and integer parameters other than Int64
// become 0, so an empty entry is sent as a number; a null String becomes an empty string. Int64
// and all other types stay as they are.
void setEmptyToZero(db::Params &params)
{
    for (db::Param &param : params) {
        const db::FieldType type = param.type();
        if ((type == db::FieldType::Float || type == db::FieldType::Decimal) &&
            param.text().isEmpty())
            param.setDouble(0);
        else if (db::isIntegerType(type) && type != db::FieldType::Int64 && param.text().isEmpty())
            param.setInteger(0);
        else if (type == db::FieldType::String && param.isNull())
            param.setText(QString());
    }
}

// Words inside quotes, names and comments are no keywords: a table ORDERS does not cut there.
void cutAtLastKeyword(QString &sql, QStringView keyword)
{
    const qsizetype at = db::lastKeyword(sql, keyword);
    if (at >= 0)
        sql.truncate(at);
}

} // namespace

TKolmSQLQuery::TKolmSQLQuery(db::Connection *connection) : db::Query(connection) {}

void TKolmSQLQuery::Clear()
{
    close();
    clearSql();
}

bool TKolmSQLQuery::DatenmengeLeer() const
{
    return !isActive() || (eof() && bof());
}

bool TKolmSQLQuery::CreateInsertSQL(const QString &sTableName, db::Params &aParams,
                                    bool bSetEmptyZero)
{
    QStringList columns;
    QStringList values;
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        const QString &name = field(i).name();
        bool taken = fbFieldIsNoMODField(name);
        // Whether a blob is taken depends only on its parameter's text, not on
        // fbFieldIsNoMODField; a blob that is left out also loses its parameter, so aParams keeps
        // no value without a placeholder.
        if (field(i).type() == db::FieldType::Blob) {
            taken = !aParams.byName(name).text().isEmpty();
            if (!taken)
                aParams.removeAt(aParams.indexOf(name));
        }
        if (taken) {
            columns.append(db::quotedName(name));
            // The placeholder is named after the field, so the field NAME gives the quoted column
            // NAME and the value :NAME, bound from aParams by name.
            values.append(u':' + name);
        }
    }
    // Runs after the blob pass, over every parameter still in aParams, including those of fields
    // that were not taken.
    if (bSetEmptyZero)
        setEmptyToZero(aParams);
    const QString statement = QStringLiteral("INSERT INTO ") + db::quotedName(sTableName) +
                              QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                              QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) +
                              QStringLiteral(") ");
    // Any other row count, 0 included, gives false.
    return requireConnection().exec(statement, aParams) == 1;
}

QString TKolmSQLQuery::CreateUpdateSQL(const QString &sTableName) const
{
    QStringList assignments;
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        const QString &name = field(i).name();
        if (fbFieldIsNoMODField(name))
            assignments.append(db::quotedName(name) + QStringLiteral(" = :") + name);
    }
    return QStringLiteral("UPDATE ") + db::quotedName(sTableName) + QStringLiteral(" SET ") +
           assignments.join(QStringLiteral(", "));
}

bool TKolmSQLQuery::CreateParams(db::Params &aParams, bool bFillValues)
{
    // Opened first because the parameters are taken from the fields of the open result.
    open();
    for (qsizetype i = 0; i < fieldCount(); ++i) {
        const db::Field &field = this->field(i);
        if (!fbFieldIsNoMODField(field.name()))
            continue;
        aParams.add(field.name(), field.type());
        // A null field leaves its parameter as it was added, without a value.
        if (bFillValues && !field.isNull())
            aParams.byName(field.name()).assign(field);
    }
    return true;
}

void TKolmSQLQuery::setSearchStatement(const Search &search)
{
    // Closes and empties the query first, so the search replaces any earlier statement.
    Clear();
    // Result columns go through Upper, as the table name does; the WHERE and ORDER BY names keep
    // the caller's spelling.
    const QString selected =
        search.resultFields ? quotedNames(*search.resultFields, true).join(QStringLiteral(", "))
                            : QStringLiteral("*");
    QString statement = QStringLiteral("SELECT ") + selected + QStringLiteral(" FROM ") +
                        db::quotedName(Upper(search.tableName)) + QStringLiteral(" WHERE ");
    // Example: table kunde with the fields NAME and ORT and the comparison " LIKE " gives SELECT *
    // FROM KUNDE WHERE NAME LIKE :NAME AND ORT LIKE :ORT ORDER BY NAME, ORT, with each name
    // quoted.
    for (qsizetype i = 0; i < search.fieldNames.size(); ++i) {
        const QString &name = search.fieldNames[i];
        statement += (i > 0 ? QStringLiteral(" AND ") : QString()) + db::quotedName(name) +
                     search.comparison + u':' + name;
    }
    statement += QStringLiteral(" ORDER BY ") +
                 quotedNames(search.fieldNames, false).join(QStringLiteral(", "));
    addSql(statement);
}

bool TKolmSQLQuery::find(const Search &search, const QStringList &aSearchValues)
{
    // Checked before the statement is touched, so a mismatch leaves the query as it was.
    if (search.fieldNames.size() != aSearchValues.size())
        throw core::Exception(search.lengthMessage);
    setSearchStatement(search);
    // The i-th value goes, as text, to the parameter named after the i-th field; with FindLike the
    // value Mei becomes Mei%.
    for (qsizetype i = 0; i < search.fieldNames.size(); ++i)
        params().byName(search.fieldNames[i]).setText(aSearchValues[i] + search.valueSuffix);
    open();
    // Empty means closed or without rows, so the result is true only when the open result has a
    // row.
    return !DatenmengeLeer();
}

bool TKolmSQLQuery::FindExact(const QString &sTableName, const QStringList &aFieldNames,
                              const QStringList &aSearchValues)
{
    return find({exactMessage, sTableName, nullptr, aFieldNames, QStringLiteral(" = "), {}},
                aSearchValues);
}

bool TKolmSQLQuery::FindExactFields(const QString &sTableName, const QStringList &aResultFields,
                                    const QStringList &aFieldNames,
                                    const QStringList &aSearchValues)
{
    const QString message = QStringLiteral(
        "TKolmSQLQuery.FindExact: Anzahl Feldnamen und Suchwerte stimmen nicht überein");
    return find({message, sTableName, &aResultFields, aFieldNames, QStringLiteral(" = "), {}},
                aSearchValues);
}

bool TKolmSQLQuery::FindLike(const QString &sTableName, const QStringList &aFieldNames,
                             const QStringList &aSearchValues)
{
    const QString message = QStringLiteral(
        "TKolmSQLQuery.FindLike: Anzahl Feldnamen und Suchwerte stimmen nich überein");
    return find(
        {message, sTableName, nullptr, aFieldNames, QStringLiteral(" LIKE "), QStringLiteral("%")},
        aSearchValues);
}

bool TKolmSQLQuery::FindLikeFields(const QString &sTableName, const QStringList &aResultFields,
                                   const QStringList &aFieldNames, const QStringList &aSearchValues)
{
    return find({exactMessage, sTableName, &aResultFields, aFieldNames, QStringLiteral(" LIKE "),
                 QStringLiteral("%")},
                aSearchValues);
}

void TKolmSQLQuery::SetSQLFindExact(const QString &sTableName, const QStringList &aFieldNames)
{
    setSearchStatement({exactMessage, sTableName, nullptr, aFieldNames, QStringLiteral(" = "), {}});
}

QString TKolmSQLQuery::GetSelectSQL() const
{
    // Cut before the line breaks go: a "--" comment ends at its line break.
    QString text = Upper(sqlText());
    // WHERE is cut first, so an ORDER BY that follows it goes as well; the ORDER cut then covers a
    // statement without WHERE. Example: SELECT A FROM T WHERE X = :X ORDER BY A becomes SELECT A
    // FROM T.
    cutAtLastKeyword(text, u"WHERE");
    cutAtLastKeyword(text, u"ORDER");
    // Only CR LF pairs become spaces; a lone LF or CR stays in the text.
    return AllTrim(text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

QString TKolmSQLQuery::GetSelectSQL(const QString &sNewTableName) const
{
    QString text = GetSelectSQL();
    // Cuts before the last FROM, so a FROM inside a subquery of the column list stays. Example:
    // SELECT A FROM T with the new table neu gives SELECT A FROM NEU, the name quoted and followed
    // by a space.
    cutAtLastKeyword(text, u"FROM");
    return AllTrim(text) + QStringLiteral(" FROM ") + db::quotedName(Upper(sNewTableName)) + u' ';
}

quint32 TKolmSQLQuery::flwSetNewSQLExecute(const QString &sSQL)
{
    Clear();
    addSql(sSQL);
    // The result is the row count that exec returns.
    return quint32(exec());
}

bool TKolmSQLQuery::fbSetNewSQLOpen(const QString &sSQL)
{
    Clear();
    addSql(sSQL);
    open();
    // The sense is reversed from the Find methods: true means the result is empty.
    return DatenmengeLeer();
}

quint32 TKolmSQLQuery::flwCountRecords(const QString &sTable, const QString &sWhere,
                                       const db::Params *aNewParams)
{
    Clear();
    // The count is aliased ANZAHL and read back under that name below.
    QString statement = QStringLiteral("SELECT COUNT(1) ANZAHL FROM ") + db::quotedName(sTable);
    if (!sWhere.isEmpty())
        statement += u' ' + sWhere;
    addSql(statement);
    // Without a where part aNewParams is ignored; when it is used, the copy replaces the whole
    // parameter list.
    if (!sWhere.isEmpty() && aNewParams)
        params() = *aNewParams;
    open();
    return quint32(fieldByName(u"ANZAHL").toInteger());
}
