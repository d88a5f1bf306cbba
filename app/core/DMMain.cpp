/*
 * Builds the data module's components and brings up its connection at start-up. The constructor
 * designs queries, parameters and fields before wiring chains and events, then sets how long the
 * main connection waits for locks. DataModuleCreate tries the stored INI settings first, falls
 * back to the login dialog and sets bError when neither yields a database with the program's
 * tables. pLogin opens the user's row, inserting it when missing. Errors go to two replaceable
 * reporters: one shows a box, the other only logs.
 */
#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "base/ClipperSQL.h"
#include "base/StoredPassword.h"
#include "platform/db/DatabaseError.h"
#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/forms/ModalResult.h"
#include "platform/ini/IniFile.h"

namespace {

const QString sectionDatabase = QStringLiteral("Database");
constexpr int duplicateKey = 1062; // ER_DUP_ENTRY

void reportInErrorBox(const QString &sLead, std::exception_ptr error)
{
    S_ErrorBoxSQL(sLead, std::move(error), true);
}

void logQuietly(const QString &sLead, std::exception_ptr error)
{
    S_ErrorBoxSQL(sLead, std::move(error), false);
}

} // namespace

TDataModuleMain::TDataModuleMain(TIniPaths iniPaths)
    : m_iniPaths(std::move(iniPaths)), m_userIni(m_iniPaths), m_reportError(reportInErrorBox),
      m_logError(logQuietly)
{
    pDesignQueries();
    pDesignParams();
    pDesignFields();
    pWireChains();
    pWireEvents();
    TTransactionRunner::pWaitBrieflyForLocks(SQLConnectionZMB);
}

void TDataModuleMain::setMainView(IMainView *view)
{
    // A null view falls back to m_noView, so mainView() always has an object to call.
    m_view = view ? view : &m_noView;
}

void TDataModuleMain::pReportError(const QString &sLead, std::exception_ptr error) const
{
    m_reportError(sLead, std::move(error));
}

void TDataModuleMain::pLogError(const QString &sLead, std::exception_ptr error) const
{
    m_logError(sLead, std::move(error));
}

void TDataModuleMain::pStillLesen(const std::function<void()> &read, const QString &sSender) const
{
    try {
        read();
    } catch (const db::EOleException &) {
        throw;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // No sender gives an empty lead; sender "Form1" gives "[<class> in Form1 ]".
        pLogError(sSender.isEmpty() ? QString() : fsFehlerKopf(error, sSender), error);
    }
}

QString TDataModuleMain::fsFehlerKopf(std::exception_ptr error, const QString &sSender)
{
    return QStringLiteral("[") + diagnostics::describeException(std::move(error)).className +
           QStringLiteral(" in ") + sSender + QStringLiteral(" ]");
}

void TDataModuleMain::DataModuleCreate(const LoginDialog &showLoginDialog)
{
    bError = false;
    pConnectAtStart(showLoginDialog);
    // Set after the connect attempt whatever bError says: transaction 1 at read-committed
    // isolation.
    aTransDesc = TTransactionDesc{1, db::IsolationLevel::ReadCommitted};
}

void TDataModuleMain::pConnectAtStart(const LoginDialog &showLoginDialog)
{
    ini::IniFile aIni(pGetINIPath());
    // Closed first so the parameters read next apply when it reopens.
    SQLConnectionZMB.close();
    pGetConnectionParams(SQLConnectionZMB, aIni);
    if (fbOpenOnProgramTables())
        return;
    // Without a dialog, or with any result but mrOk, the stored settings stay and are tried once
    // more below.
    if (showLoginDialog && showLoginDialog(*this) == forms::mrOk) {
        SQLConnectionZMB.close();
        // The dialog has just written the settings; the folder may have changed meanwhile.
        ini::IniFile aWritten(pGetINIPath());
        pGetConnectionParams(SQLConnectionZMB, aWritten);
    }
    // The dialog has told the user why the values it was left with do not work.
    bError = !fbOpenOnProgramTables();
}

bool TDataModuleMain::fbOpenOnProgramTables()
{
    // Without a database the server accepts the login, and the first statement fails.
    if (SQLConnectionZMB.GetDataBaseName().isEmpty() || !SQLConnectionZMB.fTestConnection())
        return false;
    // Opened only when closed, so an already open connection is reused as it is.
    if (!SQLConnectionZMB.isOpen())
        SQLConnectionZMB.open();
    // A database of another program, or an empty one, fails as a refused login does.
    if (!fsFehlendeTabellen(SQLConnectionZMB, SQLConnectionZMB.GetDataBaseName()))
        return true;
    // Closed after a failed table check so no caller finds it open on the wrong database.
    SQLConnectionZMB.close();
    return false;
}

void TDataModuleMain::pGetConnectionParams(TKolmSQLConnection &KolmSQLConnection,
                                           ini::IniFile &aIni)
{
    const auto read = [&](const char *key) {
        return aIni.readString(sectionDatabase, QString::fromLatin1(key), QString());
    };
    KolmSQLConnection.setParamValue(QStringLiteral("DataBase"), read("DataBase"));
    KolmSQLConnection.setParamValue(QStringLiteral("HostName"), read("HostName"));
    KolmSQLConnection.setParamValue(QStringLiteral("User_Name"), read("User_Name"));
    // Decoded through fsStoredPassword, so a damaged stored value becomes an empty password
    // instead of throwing.
    KolmSQLConnection.setParamValue(QStringLiteral("Password"), fsStoredPassword(aIni));
}

QString TDataModuleMain::fsStoredPassword(const ini::IniFile &aIni)
{
    try {
        return passwordFromStoredForm(
            aIni.readString(sectionDatabase, QStringLiteral("Password"), QString()));
    } catch (const std::exception &) {
        // A damaged value: the login is then refused and the connection dialog asks anew.
        return QString();
    }
}

void TDataModuleMain::pLogin(const QString &sKuerzel)
{
    // Set before the dataset opens, because pNeuerNutzer uses Kuerzel as the insert's parameter.
    Kuerzel = sKuerzel;
    ClientDataSetNutzer.close();
    ClientDataSetNutzer.params().byName(u"Kuerzel").setText(Kuerzel);
    ClientDataSetNutzer.open();
    pNeuerNutzer();
}

void TDataModuleMain::pNeuerNutzer()
{
    // An empty Kuerzel field is taken to mean that no row was found for the user.
    if (!ClientDataSetNutzer.fieldByName(u"Kuerzel").text().isEmpty())
        return;
    // Closed before the insert and reopened afterwards so the dataset reads the new row.
    ClientDataSetNutzer.close();
    SQLQueryNutzerhinzu.params().byName(u"Kuerzel").setText(Kuerzel);
    try {
        TTransactionRunner::pRunAlone(SQLConnectionZMB, [this] { SQLQueryNutzerhinzu.exec(); });
    } catch (const db::DatabaseError &error) {
        // Another workstation logged in the same new short name first: its row is ours.
        if (error.code() != duplicateKey)
            throw;
    }
    ClientDataSetNutzer.open();
}
