#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace ini {
class IniFile;
}
namespace registry {
class Registry;
}

// The program's database connection: after every connect it checks the client library's
// version and sets the session up (big selects, unquoted CREATE statements, read committed,
// and on a node of a Galera cluster causal reads).
// It tests its settings on a temporary copy, wraps transactions, and answers questions about
// tables. Table and database names that go into a statement's text are checked and quoted;
// values travel as parameters.
class TKolmSQLConnection : public db::Connection
{
public:
    TKolmSQLConnection();

    // Connects a temporary copy of the settings: true when that worked. This connection stays
    // as it was; only bConnectionLost is set (to the opposite of the result).
    bool fTestConnection();
    // Takes over the driver settings and all parameter lines of aCon, in order.
    void LoadConnectionFromConnection(const db::Connection &aCon);
    // Replaces (or appends) the User_Name line; an open connection is opened again.
    void pSetUser_Name(const QString &sUser_Name);
    QString GetDataBaseName() const { return paramValue(u"DataBase"); }
    QString GetServerName() const { return paramValue(u"HostName"); }

    // Transactions at read committed. Starting and rolling back are repeated once on a new
    // session when the server connection was lost; a commit never is (see S_Commit).
    void S_StartTransaction();
    void S_Commit();
    void S_RollBack();

    // The table's CREATE statement, upper-cased.
    QString GetTableCreate(const QString &sTableName);
    // That statement for a table of the new name.
    QString GetTableCreateNewTable(const QString &sOrgTableName, const QString &sNewTableName);
    // Whether the current database has a table matching the name as a LIKE pattern.
    bool fbTableExists(const QString &sTableName);
    // The row count the server's table status reports.
    quint32 flwGetRecordCount(const QString &sTableName);

    bool bSlowConnection() const { return bSlow; }
    void setBSlowConnection(bool value) { pSetSlowConnection(value); }
    int ds_high() const { return FHigh; }
    void setDs_high(int value) { FHigh = value; }
    int ds_middle() const { return FMiddle; }
    void setDs_middle(int value) { FMiddle = value; }
    int ds_low() const { return FLow; }
    void setDs_low(int value) { FLow = value; }

    bool bConnectionLost = false;

    // Stored connection settings. Below a key of the current user's registry: the slow flag, the
    // thresholds of that flag's set and, under "<key>\Params", HostName, DataBase, User_Name and
    // Password (scrambled). In an INI section: those four values, the password (or with Encode
    // all four) scrambled. Reading the registry takes every value under "<key>\Params"; reading
    // an INI section only those four.
    bool fConnectionRegistryKeyExists(const QString &sKey) const;
    virtual void SaveConnectionToRegistry(const QString &sKey);
    // Raises when the key or its "\Params" key is missing. Setting bSlowConnection afterwards
    // reloads the thresholds from this key.
    virtual void ReadConnectionFromRegistry(const QString &sKey);
    void pReadSlowConnectionParams(registry::Registry &aRegistry);
    void SaveConnectionToIni(const QString &sIniFile, const QString &sSection);
    // A missing section changes nothing.
    void ReadConnectionFromIni(const QString &sIniFile, const QString &sSection);
    void SaveConnectionToIniEncode(ini::IniFile &aIni, const QString &sSection);
    void ReadConnectionFromIniDecode(ini::IniFile &aIni, const QString &sSection);

protected:
    // The client library's version in four parts ("3.3.20.0").
    virtual QString driverLibraryVersion() const;
    bool fbCheckDBExpMDAVersion() const;
    // Stores the flag; after a registry read it also reloads the thresholds of the flag's set.
    void pSetSlowConnection(bool value);

    db::Query aInternalQuery{this};

private:
    void MyAfterConnect();
    void pAskForCausalReads();
    template <typename Operation> void retriedOnNewSession(Operation operation);
    void writeIniSection(ini::IniFile &aIni, const QString &sSection, bool scrambleAll);
    void readIniSection(ini::IniFile &aIni, const QString &sSection, bool unscrambleAll);
    void mergeParams(const QStringList &lines);

    int FLow = 1000;
    int FMiddle = 500;
    int FHigh = 200;
    bool bSlow = false;
    QString sConnRegKey;
};
