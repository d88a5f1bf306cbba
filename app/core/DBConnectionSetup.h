#pragma once

#include <QString>

#include <optional>

class TDataModuleMain;
class TKolmSQLConnection;

// The four values of the connection settings, the password in plain text.
struct TConnectionValues
{
    QString HostName;
    QString User_Name;
    QString Password;
    QString DataBase;
};

// What the connection dialog does with the values it shows: test them on the data module's
// connections, find or create the database on the server, and store them in section "Database"
// of the connection INI. Questions and reports go through the program's message boxes; a
// failed creation goes to the data module's error report.
class TDBConnectionSetup
{
public:
    explicit TDBConnectionSetup(TDataModuleMain &dataModule);

    // The stored values; a password that does not decode reads as empty.
    TConnectionValues fStoredValues() const;
    // Writes HostName, User_Name, Password (stored form) and DataBase, in this order. A
    // password that cannot be stored raises before anything is written.
    void pSave(const TConnectionValues &values) const;
    // Whether pSave can store the password; when not, says why in a warning.
    bool fbPasswordStorable(const QString &sPassword) const;

    // Tests the values, offers to create a missing database, and leaves the main connection
    // open on the database when it holds the program's tables: true only then. A database found
    // under another letter case is taken in the server's spelling, which values.DataBase then
    // holds.
    bool fbConnect(TConnectionValues &values);
    // Whether the server lists the database, compared without regard to case.
    bool fbFindDatabase(const QString &sDatabase);
    // The server's spelling of the database on the server-level connection's list, read anew
    // and compared without regard to case; none when the server does not list it.
    std::optional<QString> fsListedDatabase(const QString &sDatabase);
    // Whether the database on the connection's server holds the program's tables; when not,
    // says so in a warning.
    bool fbProgramTablesPresent(TKolmSQLConnection &connection, const QString &sDatabase) const;
    // Runs the creation script for the name on the server-level connection; true when it
    // ran. A refused name is reported in a message box, a failure in the error report.
    bool pDefineDatabase(const QString &sDatabase);
    static void pGetConnectionParamsWithoutDataBase(TKolmSQLConnection &KolmSQLConnection,
                                                    const TConnectionValues &values);

private:
    bool fbOpenOnDatabase(const QString &sDatabase);

    TDataModuleMain &m_dm;
    QString m_sFoundDatabase;
};
