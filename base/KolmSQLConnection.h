#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

// The program's database connection: after every connect it checks the client library's
// version and sets the session up (big selects, unquoted CREATE statements, read committed).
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

protected:
    // The client library's version in four parts ("3.3.20.0").
    virtual QString driverLibraryVersion() const;
    bool fbCheckDBExpMDAVersion() const;
    void pSetSlowConnection(bool value) { bSlow = value; }

    db::Query aInternalQuery{this};

private:
    void MyAfterConnect();
    template <typename Operation> void retriedOnNewSession(Operation operation);

    int FLow = 1000;
    int FMiddle = 500;
    int FHigh = 200;
    bool bSlow = false;
};
