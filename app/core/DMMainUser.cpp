#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "platform/db/DatabaseError.h"

#include <initializer_list>

void TDataModuleMain::pAnwendungschliessen(const TNutzerFenster &fenster)
{
    pDatenbankErreichen();
    // The user's data stays open while its row is written: a write that fails leaves the session
    // as it was, with the person's refresh settings shown, used and written by the next close.
    pNutzerFensterSchreiben(fenster);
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
