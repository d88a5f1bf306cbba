#pragma once

#include "app/core/IniPaths.h"
#include "app/core/MainView.h"
#include "base/KolmClientDataSet.h"
#include "base/KolmDataSetProvider.h"
#include "base/KolmSQLConnection.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace ini {
class IniFile;
}

// The transaction of the delete cascades.
struct TTransactionDesc
{
    int TransactionID = 0;
    db::IsolationLevel IsolationLevel = db::IsolationLevel::ReadCommitted;
};

// Holds every database component of the program: the two connections, one chain of query,
// provider, client dataset and data source per kind of ordering data, and the general-purpose
// queries whose texts other parts of the program set just before running them. Windows read
// and write data only through these components; what the data module wants a window to enable
// or show goes through IMainView. Knows no widget; used on the user-interface thread only.
//
// The class is implemented in several files, one per concern: DMMain.cpp (components,
// start-up connection, login), DMMainSchema.cpp (creation script, schema check),
// DMMainDataSets.cpp (SQL texts, parameters, fields), DMMainDishQuery.cpp (opening, dish query,
// dish details, dataset events).
class TDataModuleMain
{
public:
    // Shows the connection dialog modally and returns its modal result.
    using LoginDialog = std::function<int(TDataModuleMain &)>;
    // Reports a caught exception with a lead text (the error report dialog in the program).
    using ErrorReporter = std::function<void(const QString &sLead, std::exception_ptr error)>;

    explicit TDataModuleMain(TIniPaths iniPaths = TIniPaths());
    TDataModuleMain(const TDataModuleMain &) = delete;
    TDataModuleMain &operator=(const TDataModuleMain &) = delete;

    // ---- collaborators -------------------------------------------------------------------
    // The main window, once it exists; before that nothing is enabled or shown.
    void setMainView(IMainView *view);
    IMainView &mainView() const { return *m_view; }
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }
    void pReportError(const QString &sLead, std::exception_ptr error) const;

    // ---- connection settings and start-up connection (DMMain.cpp) -------------------------
    // Connects with the stored settings; when they fail, shows the dialog. bError tells
    // whether a working connection to a database with the program's tables came out of it.
    void DataModuleCreate(const LoginDialog &showLoginDialog);
    const TIniPaths &iniPaths() const { return m_iniPaths; }
    QString pGetINIPath() const { return m_iniPaths.pGetINIPath(); }
    static bool IsDirectoryWriteable(const QString &AName)
    {
        return TIniPaths::IsDirectoryWriteable(AName);
    }
    // DataBase, HostName, User_Name and Password (decoded) from section "Database". A stored
    // password that does not decode is taken as empty.
    static void pGetConnectionParams(TKolmSQLConnection &KolmSQLConnection, ini::IniFile &aIni);
    static QString fsStoredPassword(const ini::IniFile &aIni);
    // Whether the main connection names a database and connects.
    bool fbMainConnectionWorks();

    // ---- schema (DMMainSchema.cpp) --------------------------------------------------------
    // The one-line creation script for the database. A name that cannot safely stand between
    // backquotes raises db::DatabaseError with a German message.
    static QString fsMakeSQLToSeachForDatabases(const QString &sDatabase);
    // Raises with a German message when the current database lacks one of the six tables.
    void pCheckSchema();

    // ---- login (DMMain.cpp) --------------------------------------------------------------
    void pLogin(const QString &sKuerzel);
    void pNeuerNutzer();

    // ---- opening, dish query and dish details (DMMainDishQuery.cpp) -----------------------
    void pOpenDataSets();
    void pAnbieterselect();
    void pGerichtselect();
    // The dish query's text for a provider (0: the favourites view) and sort choice, with the
    // short name as parameter :Kuerzel; without a sort choice a real provider's text stays
    // sCurrent.
    static QString fsGerichteSQL(int iAnbieterID, std::optional<TSortierung> sortierung,
                                 const QString &sCurrent);
    // A real provider's dishes in that order.
    static QString fsGerichteAnbieterSQL(const QString &sOrder);

    // ---- dataset events (DMMainDishQuery.cpp) ---------------------------------------------
    void ClientDataSetAnbieterBeforeEdit();
    void ClientDataSetAnbieterAfterEdit();
    void ClientDataSetAnbieterAfterPost();
    void ClientDataSetAnbieterAfterScroll();
    void ClientDataSetGerichteBeforeEdit();
    void ClientDataSetGerichteAfterScroll();
    // Both reconcile events: the refused row's error in the error report.
    void pReportReconcileError(const db::ClientDataSet::ReconcileError &error) const;

    // ---- order list view (DMMainOrderList.cpp) --------------------------------------------
    // "Liste vom " and the current vote row's date, or today's on an empty list.
    void pDatumanzeigen();
    // The current vote row's date as text, empty on an empty list; today's date as text.
    QString fsVoteDatum() const;
    static QString fsHeute();
    // The settlement of every vote in table vote, listed or ordered: one row per provider and
    // short name, in the server's order of the groups.
    struct TAbrechnungZeile
    {
        QString Anbieter;
        QString ID;
        QString Preis; // "##0.00 €"
    };
    QList<TAbrechnungZeile> fAbrechnung();
    static QString fsBetrag(const db::Decimal &betrag);
    // Reloads the order list from the database and returns to the row that was current when
    // the reloaded list still holds it.
    void pVoteNeuLaden();

    // ---- the main window's user row and connection (DMMainUser.cpp) -----------------------
    // What the main window writes into the user's row when it closes.
    struct TNutzerFenster
    {
        int iHoehe = 0;
        int iBreite = 0;
        int iIntervall = 0;
        bool bAktualisierung = false;
    };
    // Writes window size and refresh settings into the user's row; the user dataset's
    // unapplied edits are dropped.
    void pAnwendungschliessen(const TNutzerFenster &fenster);
    // Reopens the program's data on the database sDatabase of the server that
    // KolmSQLConnectionNew is set to; the settlement is filled anew and edit mode left.
    void pConnectNew(const QString &sDatabase);

    // ---- voting and the order list (later: DMMainVoting.cpp) ------------------------------
    // ---- menu editing (later: DMMainMenu.cpp) ----------------------------------------------
    // ---- favourites and statistics (later: DMMainFavourites.cpp) ---------------------------
    // ---- printing, PDF export and sending (later: DMMainPrinting.cpp) ----------------------
    // The report and PDF components belong here beside ClientDataSetDrucken.

    // ---- state ---------------------------------------------------------------------------
    QString Kuerzel;     // the logged-in short name, upper case
    bool bError = false; // no working connection came out of start-up
    TTransactionDesc aTransDesc;
    int iAnbieter_ID = 0; // the current provider; 0: the favourites pseudo provider

    // ---- connections ---------------------------------------------------------------------
    TKolmSQLConnection SQLConnectionZMB;     // the ordering database
    TKolmSQLConnection KolmSQLConnectionNew; // server level: database list and creation

    // ---- dataset chains: query, provider, client dataset, data source ---------------------
    db::Query SQLQueryAnbieter{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderAnbieter;
    db::ClientDataSet ClientDataSetAnbieter;
    db::DataSource JvDataSourceAnbieter;

    db::Query SQLQueryNutzer{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderNutzer;
    db::ClientDataSet ClientDataSetNutzer;
    db::DataSource JvDataSourceNutzer;

    db::Query SQLQueryVote{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderVote;
    db::ClientDataSet ClientDataSetVote;
    db::DataSource JvDataSourceVote;

    db::Query SQLQueryFav{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderFav;
    db::ClientDataSet ClientDataSetFav;
    db::DataSource JvDataSourceFav;

    db::Query SQLQueryGerichte{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderGerichte;
    db::ClientDataSet ClientDataSetGerichte;
    db::DataSource JvDataSourceGerichte;

    db::Query SQLQueryDrucken{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderDrucken;
    db::ClientDataSet ClientDataSetDrucken;
    db::DataSource JvDataSourceDrucken;

    db::Query SQLQueryStatistik{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderStatistik;
    db::ClientDataSet ClientDataSetStatistik;
    db::DataSource JvDataSourceStatistik;

    db::Query SQLQueryEinstellungen{&SQLConnectionZMB};
    db::DataSetProvider DataSetProviderEinstellungen;
    db::ClientDataSet ClientDataSetEinstellungen;

    db::Query SQLQueryListDataBases{&KolmSQLConnectionNew};
    TKolmDataSetProvider KolmDataSetProviderListDataBases;
    TKolmClientDataSet ClientDataSetListDataBases;

    // ---- single queries ------------------------------------------------------------------
    db::Query SQLQueryNutzerhinzu{&SQLConnectionZMB};
    db::Query SQLQueryUniversal{&SQLConnectionZMB}; // texts set by their users
    db::Query SQLQueryVoten{&SQLConnectionZMB};     // texts set by their users
    db::Query SQLQuerySetupDataBase{&KolmSQLConnectionNew};

private:
    // DMMainDataSets.cpp
    void pDesignQueries();
    void pDesignParams();
    void pDesignFields();
    void pWireChains();
    void pWireEvents();
    // DMMain.cpp
    void pConnectAtStart(const LoginDialog &showLoginDialog);
    // DMMainDishQuery.cpp
    void pEnableDishControls(bool bEnabled);
    void pBindAnbieterDetails();

    TIniPaths m_iniPaths;
    TNoMainView m_noView;
    IMainView *m_view = &m_noView;
    ErrorReporter m_reportError;
};
