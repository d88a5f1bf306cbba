/*
 * Wraps a MariaDB/MySQL connection with the library's session setup, retries and stored settings.
 * Opening runs MyAfterConnect through the after-connect handler set in the constructor: a driver
 * version check, then session variables. Starting a transaction or rolling back is retried once on
 * a new session when the session was lost; committing is not. The four connection values are
 * written to and read from the registry or an INI section, with the password (or every value)
 * scrambled, and merged into the parameter lines by name. The registry key also holds a
 * slow-connection flag and three row thresholds that pSetSlowConnection reads into FHigh, FMiddle
 * and FLow.
 */
#include "base/KolmSQLConnection.h"

#include "base/Clipper.h"
#include "base/Crypter.h"
#include "base/StoredPassword.h"

#include "platform/core/CodePage.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlName.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"

#include <mysql.h>

#include <algorithm>

namespace {

const QString minimumDriverVersion = QStringLiteral("3.1.0.0");
constexpr int unknownSystemVariable = 1193; // ER_UNKNOWN_SYSTEM_VARIABLE

// The values the stored settings carry, and the only ones read back from an INI section.
const QStringList connectionValueNames = {QStringLiteral("HostName"), QStringLiteral("DataBase"),
                                          QStringLiteral("User_Name"), QStringLiteral("Password")};

bool isConnectionValue(const QString &name)
{
    return connectionValueNames.contains(name, Qt::CaseInsensitive);
}

bool isPassword(const QString &name)
{
    return Upper(name) == QStringLiteral("PASSWORD");
}

QString scrambled(const QString &value)
{
    // The password is turned into Windows-1252 bytes before scrambling; the scrambled bytes are
    // carried as Latin-1 text.
    return QString::fromLatin1(fCodepasswort(passwordToWindows1252(value)));
}

// An over-long stored value is refused by the unscrambling, never read past its end.
QString unscrambled(const QString &stored)
{
    return codepage::fromWindows1252(fDeCodepasswort(codepage::toWindows1252(stored)));
}

// Registry value names and defaults of the three thresholds for one connection speed.
struct Thresholds
{
    const char *high;
    const char *middle;
    const char *low;
    int defaultHigh;
    int defaultMiddle;
    int defaultLow;
};

const Thresholds slowThresholds = {
    "LangsameDatenmengeHoch", "LangsameDatenmengeMittel", "LangsameDatenmengeNiedrig", 20, 50, 100};
const Thresholds normalThresholds = {
    "DatenmengeHoch", "DatenmengeMittel", "DatenmengeNiedrig", 200, 500, 1000};

const QString slowFlagName = QStringLiteral("LangsameVerbindung");

// A threshold that is missing or not above 0 reads as its default.
int threshold(registry::Registry &reg, const char *name, int defaultValue)
{
    const QString valueName = QString::fromLatin1(name);
    if (!reg.valueExists(valueName))
        return defaultValue;
    // For example a stored 0 or -5 for LangsameDatenmengeHoch reads as 20.
    const int value = reg.readInteger(valueName);
    return value > 0 ? value : defaultValue;
}

[[noreturn]] void raiseNoConfiguration()
{
    throw core::Exception(QStringLiteral("Keine SQLConnection-Konfiguration gefunden!"));
}

} // namespace

TKolmSQLConnection::TKolmSQLConnection()
{
    // Every open, including the reopen in retriedOnNewSession, runs the version check and the
    // session settings.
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
    // Both versions are split into four integers and compared part by part by
    // fbVersionGroesserGleich.
    pGetFileVersionAsInteger(major, minor, release, build, driverLibraryVersion());
    int minMajor = 0, minMinor = 0, minRelease = 0, minBuild = 0;
    pGetFileVersionAsInteger(minMajor, minMinor, minRelease, minBuild, minimumDriverVersion);
    return fbVersionGroesserGleich(major, minor, release, build, minMajor, minMinor, minRelease,
                                   minBuild);
}

void TKolmSQLConnection::MyAfterConnect()
{
    // The handler does nothing when the connection did not open.
    if (!isOpen())
        return;
    if (!fbCheckDBExpMDAVersion())
        throw core::Exception(QStringLiteral("Versionsüberprüfung von libmariadb ist gescheitert.\n"
                                             "Es wird mindestens Version %1 benötigt!")
                                  .arg(minimumDriverVersion));
    bConnectionLost = false;
    // Session settings for the library's statements, applied anew on every connection.
    exec(QStringLiteral("SET SQL_BIG_SELECTS = 1"));
    exec(QStringLiteral("SET SQL_QUOTE_SHOW_CREATE = 0"));
    exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    pAskForCausalReads();
}

void TKolmSQLConnection::pAskForCausalReads()
{
    // A node of a Galera cluster answers by default before it has applied what other nodes
    // committed and reported: an emptied list could miss a vote stored elsewhere a moment ago.
    // Every kind of statement (reads, changes, inserts, SHOW) waits for that instead. Servers
    // without such a cluster do not know the variable.
    try {
        exec(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
    } catch (const db::DatabaseError &error) {
        if (error.code() != unknownSystemVariable)
            throw;
    }
}

bool TKolmSQLConnection::fTestConnection()
{
    // A separate connection with the same parameters is opened, so this connection's state and
    // transaction are left alone.
    TKolmSQLConnection copy;
    try {
        copy.LoadConnectionFromConnection(*this);
        copy.open();
    } catch (const std::exception &) {
        // A refused login, an unreachable server or a failed check all mean: no connection.
    }
    // Records the outcome of the test for this connection as well.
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
    // Changed parameters take effect only on a new session, so an open connection is closed and
    // reopened.
    const bool wasOpen = isOpen();
    close();
    QStringList lines = params();
    const QString line = QStringLiteral("User_Name=") + sUser_Name;
    // The first line whose text contains USER_NAME in any case is replaced; without one the line
    // is appended.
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
        // The operation runs at most twice: a second failure on the new session propagates to the
        // caller.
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
    // SHOW CREATE TABLE returns the name in its first column and the statement in its second; the
    // statement is returned upper-cased.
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
    // An empty result, "UNDEFINIERT" or text without '(' is returned as it came.
    if (statement.isEmpty() || statement == QStringLiteral("UNDEFINIERT") || columns < 0)
        return statement;
    // Everything before the first '(' is replaced, for example "CREATE TABLE `A` (`X` INT)" with
    // new name B gives "CREATE TABLE B (`X` INT)".
    return QStringLiteral("CREATE TABLE ") + newName + u' ' + statement.mid(columns);
}

bool TKolmSQLConnection::fbTableExists(const QString &sTableName)
{
    db::Query query(this);
    query.addSql(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES"));
    // LIKE treats '_' and '%' in the given name as wildcards.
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
    // TABLE_ROWS is the server's statistics value, not a count of the rows.
    return quint32(aInternalQuery.fieldByName(u"rows").toInteger());
}

// ---- stored connection settings ----

void TKolmSQLConnection::pSetSlowConnection(bool value)
{
    bSlow = value;
    // Without a stored key only the flag changes; the thresholds are read from the registry only
    // when a key is known.
    if (sConnRegKey.isEmpty())
        return;
    registry::Registry reg;
    if (!reg.openKey(sConnRegKey, false))
        raiseNoConfiguration();
    const Thresholds &set = value ? slowThresholds : normalThresholds;
    FHigh = threshold(reg, set.high, set.defaultHigh);
    FMiddle = threshold(reg, set.middle, set.defaultMiddle);
    FLow = threshold(reg, set.low, set.defaultLow);
}

bool TKolmSQLConnection::fConnectionRegistryKeyExists(const QString &sKey) const
{
    return registry::Registry().keyExists(sKey);
}

void TKolmSQLConnection::SaveConnectionToRegistry(const QString &sKey)
{
    registry::Registry reg;
    // Thresholds are written under the names of the current speed only.
    reg.openKey(sKey, true);
    reg.writeBool(slowFlagName, bSlow);
    const Thresholds &set = bSlow ? slowThresholds : normalThresholds;
    reg.writeInteger(QString::fromLatin1(set.high), FHigh);
    reg.writeInteger(QString::fromLatin1(set.middle), FMiddle);
    reg.writeInteger(QString::fromLatin1(set.low), FLow);
    reg.closeKey();
    reg.openKey(sKey + QStringLiteral("\\Params"), true);
    for (const QString &line : params()) {
        // A line without '=' gives the whole line as name and an empty value.
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        if (isConnectionValue(name))
            reg.writeString(name, isPassword(name) ? scrambled(value) : value);
    }
}

void TKolmSQLConnection::ReadConnectionFromRegistry(const QString &sKey)
{
    // Set before reading, because pSetSlowConnection reads the thresholds from this key.
    sConnRegKey = sKey;
    registry::Registry reg;
    if (!reg.openKey(sKey, false))
        raiseNoConfiguration();
    pReadSlowConnectionParams(reg);
    reg.closeKey();
    if (!reg.openKey(sKey + QStringLiteral("\\Params"), false))
        throw core::Exception(QStringLiteral("Keine SQLConnection-Parameter gefunden!"));
    // The store is the user's own and a value can choose no driver or library here: every value
    // is taken, so a stored port or time-out reaches the connection.
    QStringList lines;
    for (const QString &name : reg.valueNames()) {
        const QString value = reg.readString(name);
        lines.append(name + u'=' + (isPassword(name) ? unscrambled(value) : value));
    }
    mergeParams(lines);
}

void TKolmSQLConnection::pReadSlowConnectionParams(registry::Registry &aRegistry)
{
    // Resetting to normal first gives the normal thresholds when the flag is missing.
    pSetSlowConnection(false);
    if (aRegistry.valueExists(slowFlagName))
        pSetSlowConnection(aRegistry.readBool(slowFlagName));
}

void TKolmSQLConnection::SaveConnectionToIni(const QString &sIniFile, const QString &sSection)
{
    ini::IniFile aIni(sIniFile);
    writeIniSection(aIni, sSection, false);
}

void TKolmSQLConnection::ReadConnectionFromIni(const QString &sIniFile, const QString &sSection)
{
    ini::IniFile aIni(sIniFile);
    readIniSection(aIni, sSection, false);
}

void TKolmSQLConnection::SaveConnectionToIniEncode(ini::IniFile &aIni, const QString &sSection)
{
    writeIniSection(aIni, sSection, true);
}

void TKolmSQLConnection::ReadConnectionFromIniDecode(ini::IniFile &aIni, const QString &sSection)
{
    readIniSection(aIni, sSection, true);
}

void TKolmSQLConnection::writeIniSection(ini::IniFile &aIni, const QString &sSection,
                                         bool scrambleAll)
{
    for (const QString &name : connectionValueNames) {
        const QString value = paramValue(name);
        // With scrambleAll every one of the four values is scrambled, otherwise only the password.
        aIni.writeString(sSection, name,
                         scrambleAll || isPassword(name) ? scrambled(value) : value);
    }
}

void TKolmSQLConnection::readIniSection(ini::IniFile &aIni, const QString &sSection,
                                        bool unscrambleAll)
{
    // A missing section leaves the parameters unchanged.
    if (!aIni.sectionExists(sSection))
        return;
    QStringList lines;
    for (const QString &line : aIni.readSectionValues(sSection)) {
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals);
        const QString value = line.mid(equals + 1);
        // Names other than the four connection values are ignored.
        if (isConnectionValue(name))
            lines.append(name + u'=' +
                         (unscrambleAll || isPassword(name) ? unscrambled(value) : value));
    }
    mergeParams(lines);
}

// Each "name=value" line replaces the value of the parameter of that name (found without regard
// to case) or is appended.
void TKolmSQLConnection::mergeParams(const QStringList &lines)
{
    QStringList merged = params();
    for (const QString &line : lines) {
        const QString name = line.left(line.indexOf(u'='));
        const auto found = std::find_if(merged.begin(), merged.end(), [&](const QString &held) {
            return held.left(held.indexOf(u'=')).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == merged.end())
            merged.append(line);
        else
            *found = found->left(found->indexOf(u'=')) + line.mid(name.size());
    }
    setParams(merged);
}
