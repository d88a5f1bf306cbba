/*
 * Tests connection values on the data module's two connections, finds or creates the database and
 * reads and writes the values in the connection INI. fbConnect drives the sequence: both
 * connections get the server values without a database, and the main one is tested and both are
 * opened. fbFindDatabase and fsListedDatabase then read the server-level connection's database
 * list, pDefineDatabase runs the creation script there, and fbOpenOnDatabase moves the main
 * connection onto the database and checks its tables. m_sFoundDatabase carries the server's
 * spelling from fbFindDatabase back to fbConnect.
 */
#include "app/core/DBConnectionSetup.h"

#include "app/core/DMMain.h"
#include "base/Clipper.h"
#include "base/Crypter.h"
#include "base/StoredPassword.h"
#include "platform/db/DatabaseError.h"
#include "platform/ini/IniFile.h"

namespace {

const QString sectionDatabase = QStringLiteral("Database");
const QString captionFehler = QStringLiteral("Fehler");
const QString captionErfolg = QStringLiteral("Erfolg");

void warn(const QString &text, const QString &caption)
{
    KolmMessageDlg(text, forms::mtWarning, {forms::mbOK}, 0, 0, caption);
}

} // namespace

TDBConnectionSetup::TDBConnectionSetup(TDataModuleMain &dataModule) : m_dm(dataModule) {}

TConnectionValues TDBConnectionSetup::fStoredValues() const
{
    const ini::IniFile aIni(m_dm.pGetINIPath());
    const auto read = [&](const char *key) {
        return aIni.readString(sectionDatabase, QString::fromLatin1(key), QString());
    };
    return {read("HostName"), read("User_Name"), TDataModuleMain::fsStoredPassword(aIni),
            read("DataBase")};
}

void TDBConnectionSetup::pSave(const TConnectionValues &values) const
{
    // Encoded before the INI is opened, so a refused password throws while the section is still
    // untouched.
    const QString storedPassword = storedPasswordForm(values.Password);
    ini::IniFile aIni(m_dm.pGetINIPath());
    aIni.writeString(sectionDatabase, QStringLiteral("HostName"), values.HostName);
    aIni.writeString(sectionDatabase, QStringLiteral("User_Name"), values.User_Name);
    aIni.writeString(sectionDatabase, QStringLiteral("Password"), storedPassword);
    aIni.writeString(sectionDatabase, QStringLiteral("DataBase"), values.DataBase);
}

bool TDBConnectionSetup::fbPasswordStorable(const QString &sPassword) const
{
    try {
        // Only whether the encoding throws matters; its result is dropped and nothing is written.
        storedPasswordForm(sPassword);
        return true;
    } catch (const EPasswordError &refused) {
        warn(refused.message(), captionFehler);
        return false;
    }
}

void TDBConnectionSetup::pGetConnectionParamsWithoutDataBase(TKolmSQLConnection &KolmSQLConnection,
                                                             const TConnectionValues &values)
{
    KolmSQLConnection.close();
    // With DataBase emptied, the login works at server level even when the named database does not
    // exist yet; the connection is closed first so the next open uses these values.
    KolmSQLConnection.setParamValue(QStringLiteral("DataBase"), QString());
    KolmSQLConnection.setParamValue(QStringLiteral("HostName"), values.HostName);
    KolmSQLConnection.setParamValue(QStringLiteral("User_Name"), values.User_Name);
    KolmSQLConnection.setParamValue(QStringLiteral("Password"), values.Password);
}

bool TDBConnectionSetup::fbConnect(TConnectionValues &values)
{
    pGetConnectionParamsWithoutDataBase(m_dm.SQLConnectionZMB, values);
    // Same server values on both: the main connection for the test, the server-level one for the
    // database list and the creation script.
    pGetConnectionParamsWithoutDataBase(m_dm.KolmSQLConnectionNew, values);
    if (!m_dm.SQLConnectionZMB.fTestConnection()) {
        warn(
            QStringLiteral("Verbindung fehlgeschlagen. Bitte überprüfen Sie die Verbindungsdaten."),
            captionFehler);
        return false;
    }
    m_dm.SQLConnectionZMB.open();
    m_dm.KolmSQLConnectionNew.open();
    if (fbFindDatabase(values.DataBase)) {
        // E.g. typed "zmb" and listed as "ZMB": values.DataBase becomes "ZMB", the spelling the
        // caller then stores.
        values.DataBase = m_sFoundDatabase;
    } else {
        const int answer = KolmMessageDlg(
            QStringLiteral("Die angegebene Datenbank ist nicht vorhanden. Soll sie jetzt angelegt "
                           "werden?"),
            forms::mtWarning, {forms::mbYes, forms::mbNo}, 0, 0,
            QStringLiteral("Benötigte Datenbank fehlt"));
        // On No or a failed creation, the result is false and both connections stay open without a
        // database.
        if (answer != forms::mrYes || !pDefineDatabase(values.DataBase))
            return false;
    }
    return fbOpenOnDatabase(values.DataBase);
}

bool TDBConnectionSetup::fbOpenOnDatabase(const QString &sDatabase)
{
    // Closed first so the changed DataBase parameter applies when the connection is tested and
    // reopened.
    m_dm.SQLConnectionZMB.close();
    m_dm.SQLConnectionZMB.setParamValue(QStringLiteral("DataBase"), sDatabase);
    if (!m_dm.SQLConnectionZMB.fTestConnection()) {
        warn(QStringLiteral("Verbindung fehlgeschlagen. Bitte überprüfen Sie die Verbindungsdaten"),
             captionFehler);
        return false;
    }
    m_dm.SQLConnectionZMB.open();
    // A database without the program's tables leaves the connection closed and the result false.
    if (fbProgramTablesPresent(m_dm.SQLConnectionZMB, sDatabase))
        return true;
    m_dm.SQLConnectionZMB.close();
    return false;
}

bool TDBConnectionSetup::fbProgramTablesPresent(TKolmSQLConnection &connection,
                                                const QString &sDatabase) const
{
    const std::optional<QString> fehlen =
        TDataModuleMain::fsFehlendeTabellen(connection, sDatabase);
    if (fehlen)
        warn(*fehlen, captionFehler);
    return !fehlen;
}

bool TDBConnectionSetup::fbFindDatabase(const QString &sDatabase)
{
    // Cleared first so a failed lookup never leaves an earlier spelling for fbConnect to take.
    m_sFoundDatabase.clear();
    // A list left from another server must not answer.
    if (!m_dm.SQLConnectionZMB.fTestConnection())
        return false;
    const std::optional<QString> listed = fsListedDatabase(sDatabase);
    m_sFoundDatabase = listed.value_or(QString());
    return listed.has_value();
}

std::optional<QString> TDBConnectionSetup::fsListedDatabase(const QString &sDatabase)
{
    // Closed and reopened so the list is read anew from the server each time.
    m_dm.ClientDataSetListDataBases.close();
    m_dm.ClientDataSetListDataBases.open();
    for (m_dm.ClientDataSetListDataBases.first(); !m_dm.ClientDataSetListDataBases.eof();
         m_dm.ClientDataSetListDataBases.next()) {
        const QString listed = m_dm.ClientDataSetListDataBases.fieldByName(u"Database").text();
        // The first name matching without regard to case is returned in the list's own spelling.
        if (listed.toLower() == sDatabase.toLower())
            return listed;
    }
    return std::nullopt;
}

bool TDBConnectionSetup::pDefineDatabase(const QString &sDatabase)
{
    QString script;
    try {
        // The name is checked while the script is built; a refused name stops here before any SQL
        // runs.
        script = TDataModuleMain::fsMakeSQLToSeachForDatabases(sDatabase);
    } catch (const db::DatabaseError &refused) {
        warn(refused.message(), captionFehler);
        return false;
    }
    try {
        m_dm.SQLQuerySetupDataBase.setSql(script);
        // The success box and closing the main connection follow only a nonzero result of exec; a
        // zero result still returns true.
        if (m_dm.SQLQuerySetupDataBase.exec() != 0) {
            KolmMessageDlg(QStringLiteral("Datenbank erfolgreich erstellt"), forms::mtInformation,
                           {forms::mbOK}, 0, 0, captionErfolg);
            m_dm.SQLConnectionZMB.close();
        }
        return true;
    } catch (...) {
        // Any failure of the script goes to the data module's error report rather than a message
        // box.
        m_dm.pReportError(QString(), std::current_exception());
        return false;
    }
}
