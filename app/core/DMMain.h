#pragma once

#include "app/core/IniPaths.h"
#include "app/core/MainView.h"
#include "app/core/MissingReference.h"
#include "app/core/UserIni.h"
#include "base/KolmClientDataSet.h"
#include "base/KolmDataSetProvider.h"
#include "base/KolmSQLConnection.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDataLink.h"
#include "platform/db/Query.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QRandomGenerator;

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
    // Writes the report to the error log without showing it; a log that cannot be written is
    // told once per run, never raised.
    void setErrorLogger(ErrorReporter logger) { m_logError = std::move(logger); }
    void pLogError(const QString &sLead, std::exception_ptr error) const;
    // Runs a read whose failure the person has heard of already or need not hear: it goes to the
    // error log, led by the class and sSender when one is named. A lost connection goes on, to
    // end the program.
    void pStillLesen(const std::function<void()> &read, const QString &sSender = QString()) const;
    // The lead of an error that no handler of the program expected: its class and the name of
    // the object in whose handling it arose.
    static QString fsFehlerKopf(std::exception_ptr error, const QString &sSender);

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
    // Opens the main connection when it names a database that holds the program's tables;
    // otherwise leaves it closed and answers false.
    bool fbOpenOnProgramTables();

    // ---- schema (DMMainSchema.cpp) --------------------------------------------------------
    // The one-line creation script for the database. A name that cannot safely stand between
    // backquotes raises db::DatabaseError with a German message.
    static QString fsMakeSQLToSeachForDatabases(const QString &sDatabase);
    // The German message for a database on the connection's server that lacks one of the six
    // tables, naming them and what the user can do; none when it holds them all.
    static std::optional<QString> fsFehlendeTabellen(TKolmSQLConnection &connection,
                                                     const QString &sDatabase);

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
    // Outside edit mode: reads the providers and the current provider's dishes anew, so that
    // what other workstations changed shows. The current provider and dish stay current while
    // they exist; when the provider is gone, the one now current shows its dishes. Tells which
    // of the two another workstation deleted (the provider before its dish), else Keiner; a
    // dish that only left the favourites is not deleted.
    TFehlenderBezug fSpeisekarteNeuLesen();
    // Outside edit mode: reads again what a read that failed left unread on the menu, the current
    // provider's dishes with its details or the current dish's favourite row; nothing when all
    // is read.
    void pUngelesenesLesen();
    // Whether the provider details show the current dish's provider columns: while the list
    // has dishes and no edit runs. Otherwise they show the provider row.
    bool fbAnbieterDetailsAufGerichte() const;
    // The minimum order and its label can be edited exactly while "Kann liefern" is ticked:
    // bLiefert is the box's state after a click that the row does not hold yet; without it, the
    // current provider row's flag. Applied whenever that row or its flag changes.
    void pLieferminimumFreigeben(bool bLiefert);
    void pLieferminimumFreigeben();

    // ---- dataset events (DMMainDishQuery.cpp) ---------------------------------------------
    void ClientDataSetAnbieterBeforeEdit();
    void ClientDataSetAnbieterAfterEdit();
    void ClientDataSetAnbieterAfterPost();
    void ClientDataSetAnbieterAfterScroll();
    void ClientDataSetGerichteBeforeEdit();
    void ClientDataSetGerichteAfterScroll();
    // Both reconcile events: the refused row's error in the error report, led by a German text
    // that says why where the program knows it, and that the changes were not saved.
    void pReportReconcileError(const db::ClientDataSet &dataSet,
                               const db::ClientDataSet::ReconcileError &error);
    // A provider or dish that was not saved: the reason (when known) and that the changes were
    // not saved lead the error's report.
    void pReportNichtGespeichert(const QString &sGrund, std::exception_ptr error);

    // ---- order list view (DMMainOrderList.cpp) --------------------------------------------
    // "Liste vom " and the current vote row's date, or today's on an empty list.
    void pDatumanzeigen();
    // The current vote row's date as text, empty on an empty list; today's date as text.
    QString fsVoteDatum() const;
    static QString fsHeute();
    // Inside a transaction: locks the user's row in nutzer until the transaction ends. Every
    // change of the user's counters, votes and favourite flags holds it.
    void pSperreNutzer(const QString &sKuerzel);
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
    // Reads a dataset again after a change. An open one keeps what it shows when the read
    // fails, so a failure leaves no list empty; a closed one is opened.
    static void pNeuLesen(db::ClientDataSet &dataSet);
    // The refresh flag in the user INI (on when none is stored), and storing it; as the sort
    // choice, it holds for the session whether the file takes it or not.
    bool fbAktualisierenLesen();
    void pAktualisierenSpeichern(bool bAktualisieren);

    // ---- the main window's user row and connection (DMMainUser.cpp) -----------------------
    // What the main window writes into the user's row when it closes.
    struct TNutzerFenster
    {
        int iHoehe = 0;
        int iBreite = 0;
        int iIntervall = 0;
        bool bAktualisierung = false;
    };
    // Writes window size and refresh settings into the user's row. The user dataset stays open
    // and as it was, also when the write fails (its error goes on to the caller). A main
    // connection that cannot be opened raises EOleException.
    void pAnwendungschliessen(const TNutzerFenster &fenster);
    // Reopens the program's data on the database sDatabase of the server that
    // KolmSQLConnectionNew is set to, with the user's row there (made when missing); the
    // settlement is filled anew and edit mode left.
    void pConnectNew(const QString &sDatabase);

    // ---- voting and the order list (DMMainVoting.cpp) ------------------------------------
    // Places a vote of sKuerzel for today and raises the user's counter for the dish by the
    // portions. When the database holds votes of an earlier day, asks first whether to empty
    // them; any answer but Yes stores nothing. A dish deleted meanwhile is reported and nothing
    // is stored.
    void pVoten(const QString &sKuerzel, const QString &sOption, int iGericht_ID, int iAnzahl);
    // Changes remarks and portions of the vote while it still has that voter, dish and remarks,
    // and moves the user's counter for the dish by the change of the portions as the vote held
    // them (another workstation may have changed them since the list was read); otherwise
    // nothing changes.
    void pVoteUpdate(const QString &sKuerzel, const QString &sOldOptionen, const QString &sOption,
                     int iGericht_ID, int iVoteID, int iAnzahl);
    // Deletes the current vote row if it still exists with its voter and dish, and then lowers
    // that voter's counter for the dish by the portions it held, holding the voter's lock.
    // Counters are never recomputed from the votes, and they may fall below 0.
    void pVotedelete();
    // Empties the whole list; vote IDs are never used again.
    void pListeleeren();
    // Removes only the votes of days before today.
    void pAlteVotesLoeschen();
    // Whether the database holds votes of a day before today.
    bool fbAlteVotesVorhanden();
    // The current vote row's ID and voter; 0 and empty on an empty list.
    int fiVoteID() const;
    QString fsVoteKuerzel() const;
    // ---- menu editing (DMMainMenu.cpp) ----------------------------------------------------
    // Deletes the current provider with its dishes, their votes and favourites rows / the
    // current dish with its votes and favourites rows, after the user's consent, in one
    // transaction each. The votes go only as many as the user agreed to: when another
    // workstation voted or deleted a vote since the question, it is asked again with the new
    // number. A deletion that removes other rows than were counted, or an error, rolls
    // everything back, and the user is told that nothing was deleted and why; a lost connection
    // goes on to end the program. The datasets are reopened, on the row that was to go when it
    // is still there.
    void pAnbieterdelete();
    void pGerichtdelete();
    // Rows of the table (vote, favoriten or gerichte) that hang on the dish / are the dish;
    // inside a transaction they stay locked until it ends.
    int iGetAnzahlDerEintraege(const QString &sTabelle, int iGerichtID);
    // Deletes them; true when exactly iAnzahl rows went (nothing runs for none).
    bool bDeleteQuery(const QString &sTabelle, int iGerichtID, int iAnzahl);
    // A new provider row; the dishes close while it is edited.
    void pAnbieterNeu();
    // Posts and applies the provider, reads both lists anew and makes the provider named
    // sName (else the one named "neu") current. False when the database refused the row: it
    // stays unsaved and the refusal has been reported.
    bool fbAnbieterSpeichern(const QString &sName);
    // A new dish row of the current provider, whose dishes are read first when they could not
    // be before.
    void pGerichtNeu();
    // Posts and applies the dish for the current provider, leaves edit mode and reads the
    // dishes anew with the saved dish current; false as above.
    bool fbGerichtSpeichern();
    // Drops the unsaved changes of the providers / dishes.
    void pAnbieterVerwerfen();
    void pGerichtVerwerfen();
    // ---- favourites and statistics (DMMainFavourites.cpp) ---------------------------------
    // Sets the user's favourite flag of the current dish: 1 when bFavoritChecked (the star's
    // hidden check box) equals bClick, else 0; the first time creates the user's row for the
    // dish. The user's row in nutzer is locked meanwhile, so one user on several workstations
    // keeps one row per dish.
    void pFavoritsetzen(bool bClick, bool bFavoritChecked);
    // Moves the dishes to another dish of the list, drawn at random; stays when there is none.
    void pZufallsgericht(QRandomGenerator &random);
    // One of ids other than iAktuell, each equally likely; iAktuell when there is none.
    static int fiWaehleZufallsgericht(const QList<int> &ids, int iAktuell,
                                      QRandomGenerator &random);
    // The sort choice for a short name in the user INI (0 when none is stored), and storing it;
    // a choice the file cannot take holds for the session all the same (TUserIni).
    int fiSortierungLesen(const QString &sID);
    void pSortierungSpeichern(const QString &sID, TSortierung sortierung);
    // Deletes the user's favourites row of the current statistics row's dish (its counter and
    // flag) without asking, holding the user's lock; refreshes the statistics and the dishes.
    void StatistikLschenClick();
    // ---- printing, PDF export and sending (DMMainPrinting.cpp) -----------------------------
    // A vote as a printed or sent order list showed it.
    struct TGedruckterVote
    {
        qint64 iID = 0;
        qint64 iGerichte_ID = 0;
        qint64 iAnzahl = 0;
        db::Value Optionen;
    };
    // The names of the providers that have votes, each once, as the server returns them.
    QStringList fslAnbieterMitVotes();
    // Opens ClientDataSetDrucken with the votes for every provider of that name.
    void pOpenDrucken(const QString &sAnbieter);
    // The votes of a dataset with the order list's columns (ID, Gerichte_ID, Anzahl, Optionen).
    static QList<TGedruckterVote> fGedruckteVotes(const db::ClientDataSet &dataSet);
    // Marks as ordered exactly the votes given that are still as printed: votes stored or
    // changed on other workstations since stay unmarked. Reopens the order list.
    void pDruckUpdate(const QList<TGedruckterVote> &votes);
    // Gives every vote of the current order-list row's provider (every provider of that name)
    // the opposite of the row's ordered mark; refreshes the order list. Nothing on an empty list.
    void pPrintedStateChange();
    // "ZMBBestellungen/ZMBBestellung_" + ddMMyyyyHHmmss + ".pdf" below the program-data folder
    // (without one: the XDG data home); the folder is created when missing, ReportError when
    // that fails.
    QString fsPdfFileName(const QDateTime &zeit) const;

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
    // DMMainUser.cpp
    void pNutzerFensterSchreiben(const TNutzerFenster &fenster);
    // Opens the main connection when it is closed; raises EOleException when it cannot.
    void pDatenbankErreichen();
    // DMMainDishQuery.cpp
    void pEnableDishControls(bool bEnabled);
    void pBindAnbieterDetails();
    // Why the row of the provider or dish dataset was refused: characters the database cannot
    // hold, a provider deleted meanwhile, or, when its update found no row, the row deleted or
    // changed on another workstation since it was read; empty for other errors.
    QString fsAbgelehnteZeile(const db::ClientDataSet &dataSet,
                              const db::ClientDataSet::ReconcileError &error);
    // DMMainMenu.cpp
    // Whether the table holds the row of that ID.
    bool fbVorhanden(const QString &sTabelle, qint64 iID);

    TIniPaths m_iniPaths;
    TUserIni m_userIni;
    TNoMainView m_noView;
    IMainView *m_view = &m_noView;
    ErrorReporter m_reportError;
    ErrorReporter m_logError;
    // Follows the current provider row's "Kann liefern".
    db::FieldDataLink m_liefertLink;
};
