#include "base/KolmSQLConnection.h"

#include "base/Clipper.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlName.h"

#include <mysql.h>

namespace {

const QString minimumDriverVersion = QStringLiteral("3.1.0.0");

} // namespace

TKolmSQLConnection::TKolmSQLConnection()
{
    setAfterConnect([this](db::Connection &) { MyAfterConnect(); });
}

QString TKolmSQLConnection::driverLibraryVersion() const
{
    // The library reports three parts ("3.3.20"); the fourth is 0.
    int major = 0, minor = 0, release = 0, build = 0;
    pGetFileVersionAsInteger(major, minor, release, build,
                             QString::fromLatin1(mysql_get_client_info()));
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

bool TKolmSQLConnection::fbCheckDBExpMDAVersion() const
{
    int major = 0, minor = 0, release = 0, build = 0;
    pGetFileVersionAsInteger(major, minor, release, build, driverLibraryVersion());
    int minMajor = 0, minMinor = 0, minRelease = 0, minBuild = 0;
    pGetFileVersionAsInteger(minMajor, minMinor, minRelease, minBuild, minimumDriverVersion);
    return fbVersionGroesserGleich(major, minor, release, build, minMajor, minMinor, minRelease,
                                   minBuild);
}

void TKolmSQLConnection::MyAfterConnect()
{
    if (!isOpen())
        return;
    if (!fbCheckDBExpMDAVersion())
        throw core::Exception(QStringLiteral("Versionsüberprüfung von libmariadb ist gescheitert.\n"
                                             "Es wird mindestens Version %1 benötigt!")
                                  .arg(minimumDriverVersion));
    bConnectionLost = false;
    exec(QStringLiteral("SET SQL_BIG_SELECTS = 1"));
    exec(QStringLiteral("SET SQL_QUOTE_SHOW_CREATE = 0"));
    exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
}

bool TKolmSQLConnection::fTestConnection()
{
    TKolmSQLConnection copy;
    try {
        copy.LoadConnectionFromConnection(*this);
        copy.open();
    } catch (const std::exception &) {
        // A refused login, an unreachable server or a failed check all mean: no connection.
    }
    bConnectionLost = !copy.isOpen();
    return copy.isOpen();
}

void TKolmSQLConnection::LoadConnectionFromConnection(const db::Connection &aCon)
{
    setConnectTimeout(aCon.connectTimeout());
    setParams(aCon.params());
}

void TKolmSQLConnection::pSetUser_Name(const QString &sUser_Name)
{
    const bool wasOpen = isOpen();
    close();
    QStringList lines = params();
    const QString line = QStringLiteral("User_Name=") + sUser_Name;
    const auto found = std::find_if(lines.begin(), lines.end(), [](const QString &text) {
        return Upper(text).contains(QStringLiteral("USER_NAME"));
    });
    if (found != lines.end())
        *found = line;
    else
        lines.append(line);
    setParams(lines);
    if (wasOpen)
        open();
}

template <typename Operation> void TKolmSQLConnection::retriedOnNewSession(Operation operation)
{
    try {
        operation();
    } catch (const db::EOleException &) {
        close();
        open();
        operation();
    }
}

void TKolmSQLConnection::S_StartTransaction()
{
    // Nothing had begun on the lost session, so starting on a new one is safe.
    retriedOnNewSession([this] { startTransaction(db::IsolationLevel::ReadCommitted); });
}

void TKolmSQLConnection::S_Commit()
{
    // A lost session's transaction was rolled back by the server, or its outcome is unknown:
    // repeating the commit on a new session would report work as stored that is not.
    commit();
}

void TKolmSQLConnection::S_RollBack()
{
    // The server discards the open transaction of a lost session; the new session has none.
    retriedOnNewSession([this] { rollback(); });
}

QString TKolmSQLConnection::GetTableCreate(const QString &sTableName)
{
    aInternalQuery.close();
    aInternalQuery.clearSql();
    aInternalQuery.addSql(QStringLiteral("SHOW CREATE TABLE ") + db::quotedName(Upper(sTableName)));
    aInternalQuery.open();
    return Upper(aInternalQuery.field(1).text());
}

QString TKolmSQLConnection::GetTableCreateNewTable(const QString &sOrgTableName,
                                                   const QString &sNewTableName)
{
    const QString newName = Upper(db::checkedName(sNewTableName));
    const QString statement = GetTableCreate(sOrgTableName);
    const qsizetype columns = statement.indexOf(u'(');
    if (statement.isEmpty() || statement == QStringLiteral("UNDEFINIERT") || columns < 0)
        return statement;
    return QStringLiteral("CREATE TABLE ") + newName + u' ' + statement.mid(columns);
}

bool TKolmSQLConnection::fbTableExists(const QString &sTableName)
{
    db::Query query(this);
    query.addSql(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES"));
    query.addSql(QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE :Name"));
    query.params().byName(u"Name").setText(sTableName);
    query.open();
    return !(query.eof() && query.bof());
}

quint32 TKolmSQLConnection::flwGetRecordCount(const QString &sTableName)
{
    aInternalQuery.close();
    aInternalQuery.clearSql();
    aInternalQuery.addSql(
        QStringLiteral("SELECT TABLE_ROWS AS `ROWS` FROM information_schema.TABLES"));
    aInternalQuery.addSql(
        QStringLiteral("WHERE TABLE_SCHEMA = :DataBase AND TABLE_NAME LIKE :Name"));
    aInternalQuery.params().byName(u"DataBase").setText(GetDataBaseName());
    aInternalQuery.params().byName(u"Name").setText(sTableName);
    aInternalQuery.open();
    return quint32(aInternalQuery.fieldByName(u"rows").toInteger());
}
