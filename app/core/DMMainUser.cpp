#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "platform/db/DatabaseError.h"

#include <initializer_list>

void TDataModuleMain::pAnwendungschliessen(const TNutzerFenster &fenster)
{
    pDatenbankErreichen();
    ClientDataSetNutzer.close();
    try {
        pNutzerFensterSchreiben(fenster);
    } catch (...) {
        // The program goes on with its user's row and the person's refresh settings, which the
        // next close tries again. What is reported is the write's error, not a reopen that
        // fails with it (a lost server).
        try {
            ClientDataSetNutzer.open();
            pAktualisierungBehalten(fenster);
        } catch (...) {
        }
        throw;
    }
    ClientDataSetNutzer.open();
}

void TDataModuleMain::pDatenbankErreichen()
{
    if (SQLConnectionZMB.isOpen())
        return;
    try {
        SQLConnectionZMB.open();
    } catch (const db::DatabaseError &error) {
        // No database to write to: as lost as a server that went away, the program can only end.
        throw db::EOleException(error.code(), error.message());
    }
}

void TDataModuleMain::pAktualisierungBehalten(const TNutzerFenster &fenster)
{
    ClientDataSetNutzer.edit();
    ClientDataSetNutzer.fieldByName(u"Intervall").setInteger(fenster.iIntervall);
    ClientDataSetNutzer.fieldByName(u"Aktualisierung").setInteger(fenster.bAktualisierung ? 1 : 0);
    ClientDataSetNutzer.post();
}

void TDataModuleMain::pNutzerFensterSchreiben(const TNutzerFenster &fenster)
{
    SQLQueryUniversal.setSql(
        QStringLiteral(" UPDATE nutzer SET Fenster_Breite = :Breite, Fenster_Hoehe = :Hoehe, "
                       "Intervall = :Intervall, Aktualisierung = :Akt WHERE Kuerzel = :Kuerzel"));
    db::Params &params = SQLQueryUniversal.params();
    params.byName(u"Kuerzel").setText(Kuerzel);
    params.byName(u"Hoehe").setInteger(fenster.iHoehe);
    params.byName(u"Breite").setInteger(fenster.iBreite);
    params.byName(u"Intervall").setInteger(fenster.iIntervall);
    params.byName(u"Akt").setInteger(fenster.bAktualisierung ? 1 : 0);
    TTransactionRunner::pRunAlone(SQLConnectionZMB, [this] { SQLQueryUniversal.exec(); });
}

void TDataModuleMain::pConnectNew(const QString &sDatabase)
{
    const std::initializer_list<db::ClientDataSet *> dataSets = {
        &ClientDataSetAnbieter, &ClientDataSetNutzer,    &ClientDataSetVote,   &ClientDataSetFav,
        &ClientDataSetGerichte, &ClientDataSetStatistik, &ClientDataSetDrucken};
    for (db::ClientDataSet *dataSet : dataSets)
        dataSet->close();
    SQLConnectionZMB.close();
    for (const char *name : {"HostName", "User_Name", "Password"}) {
        const QString key = QString::fromLatin1(name);
        SQLConnectionZMB.setParamValue(key, KolmSQLConnectionNew.paramValue(key));
    }
    SQLConnectionZMB.setParamValue(QStringLiteral("DataBase"), sDatabase);
    SQLConnectionZMB.open();
    for (db::ClientDataSet *dataSet : dataSets)
        dataSet->open();
    // The user logs in on the new database as at start-up: a short name new there gets its row.
    pNeuerNutzer();
    m_view->pGridFill();
    m_view->pEditfertig();
}
