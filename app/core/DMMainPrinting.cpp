/*
 * Lists the providers with votes, opens the print list of one provider, collects the printed votes
 * from a dataset, marks them printed, toggles the printed flag of one provider's votes and names
 * the PDF file of an order. Marking builds one UPDATE with one condition per vote and fills its
 * numbered parameters in the same order, and then the vote list is read anew. Writes go through
 * TTransactionRunner on the main connection.
 */
#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "platform/report/ReportError.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace {

// The provider name of the print dialog and the order list stands for every provider of that
// name: two providers may share one.
const QString votesOfProvider = QStringLiteral(
    "WHERE Gerichte_ID IN( SELECT ID FROM gerichte WHERE Anbieter_ID IN( SELECT ID FROM anbieter "
    "WHERE Name = :Option))");

QString pdfBaseFolder()
{
    // Uses PROGRAMDATA when it is set, else Qt's writable generic data location.
    const QString programData = qEnvironmentVariable("PROGRAMDATA");
    if (!programData.isEmpty())
        return programData;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void setOptionen(db::Param &param, const db::Value &optionen)
{
    // A null value becomes SQL NULL, which the <=> comparison of markiereWieGedrucktSql matches
    // against a NULL column, where = would match nothing.
    if (optionen.isNull())
        param.setNull();
    else
        param.setText(optionen.toText());
}

// Marks each printed vote only while it still is as printed: one condition per vote.
QString markiereWieGedrucktSql(qsizetype iVotes)
{
    QStringList wieGedruckt;
    // Two votes give (ID = :Vote_ID0 AND ...) OR (ID = :Vote_ID1 AND ...). The suffix is the
    // vote's index, which setzeWieGedruckt uses too. Zero votes would leave the WHERE empty, so
    // pDruckUpdate calls this only with votes.
    for (qsizetype n = 0; n < iVotes; ++n)
        wieGedruckt << QStringLiteral("(ID = :Vote_ID%1 AND Gerichte_ID = :Gerichte_ID%1 AND "
                                      "Anzahl = :Count%1 AND Optionen <=> :Option%1)")
                           .arg(n);
    return QStringLiteral(" UPDATE vote SET Gedruckt = 1 WHERE ") +
           wieGedruckt.join(QStringLiteral(" OR "));
}

void setzeWieGedruckt(db::Params &params, const QList<TDataModuleMain::TGedruckterVote> &votes)
{
    for (qsizetype n = 0; n < votes.size(); ++n) {
        const TDataModuleMain::TGedruckterVote &vote = votes.at(n);
        params.byName(QStringLiteral("Vote_ID%1").arg(n)).setInteger(vote.iID);
        params.byName(QStringLiteral("Gerichte_ID%1").arg(n)).setInteger(vote.iGerichte_ID);
        params.byName(QStringLiteral("Count%1").arg(n)).setInteger(vote.iAnzahl);
        setOptionen(params.byName(QStringLiteral("Option%1").arg(n)), vote.Optionen);
    }
}

} // namespace

QStringList TDataModuleMain::fslAnbieterMitVotes()
{
    // Joining nutzer keeps only votes of a known user. DISTINCT lists each provider name once,
    // even when two providers share it.
    SQLQueryUniversal.setSql(QStringLiteral(
        "SELECT DISTINCT anbieter.Name AS Name FROM vote JOIN nutzer ON "
        "(vote.Nutzer_Kuerzel=nutzer.Kuerzel) JOIN gerichte ON (vote.Gerichte_ID=gerichte.ID) "
        "JOIN anbieter ON (anbieter.ID=gerichte.Anbieter_ID)"));
    SQLQueryUniversal.open();
    QStringList names;
    for (SQLQueryUniversal.first(); !SQLQueryUniversal.eof(); SQLQueryUniversal.next())
        names << SQLQueryUniversal.fieldByName(u"Name").text();
    SQLQueryUniversal.close();
    return names;
}

void TDataModuleMain::pOpenDrucken(const QString &sAnbieter)
{
    // Closed first so that opening reads with the new provider name.
    ClientDataSetDrucken.close();
    ClientDataSetDrucken.params().byName(u"Anbieter").setText(sAnbieter);
    ClientDataSetDrucken.open();
}

QList<TDataModuleMain::TGedruckterVote>
TDataModuleMain::fGedruckteVotes(const db::ClientDataSet &dataSet)
{
    const qsizetype id = dataSet.fieldIndex(u"ID"), gericht = dataSet.fieldIndex(u"Gerichte_ID"),
                    anzahl = dataSet.fieldIndex(u"Anzahl"),
                    optionen = dataSet.fieldIndex(u"Optionen");
    QList<TGedruckterVote> votes;
    // Reads each row by index without moving the dataset. Optionen stays a value so that a null
    // reaches setOptionen.
    for (int n = 1; n <= dataSet.recordCount(); ++n)
        votes.append({dataSet.rowValue(n, id).toInteger(), dataSet.rowValue(n, gericht).toInteger(),
                      dataSet.rowValue(n, anzahl).toInteger(), dataSet.rowValue(n, optionen)});
    return votes;
}

// One statement marks the whole list: on a cluster each statement first waits for its node to
// catch up, and a transaction of one statement per vote stayed open so long that other
// workstations' changes of the list gave it up on every attempt.
void TDataModuleMain::pDruckUpdate(const QList<TGedruckterVote> &votes)
{
    // An empty list marks nothing but still reads the vote list anew.
    if (!votes.isEmpty()) {
        SQLQueryUniversal.setSql(markiereWieGedrucktSql(votes.size()));
        setzeWieGedruckt(SQLQueryUniversal.params(), votes);
        TTransactionRunner(SQLConnectionZMB, TTransactionRunner::TBrackets::RetriedOnLostConnection)
            .pRun([this] { SQLQueryUniversal.exec(); });
    }
    pNeuLesen(ClientDataSetVote);
}

void TDataModuleMain::pPrintedStateChange()
{
    if (!ClientDataSetVote.isActive() || ClientDataSetVote.isEmpty())
        return;
    // The current row decides the direction: Gedruckt 1 sets all the provider's votes to 0, and
    // any other value sets them to 1.
    const bool bGedruckt = ClientDataSetVote.fieldByName(u"Gedruckt").toInteger() == 1;
    SQLQueryUniversal.setSql((bGedruckt ? QStringLiteral(" UPDATE vote SET Gedruckt = 0 ")
                                        : QStringLiteral(" UPDATE vote SET Gedruckt = 1 ")) +
                             votesOfProvider);
    // The provider name of the current vote row fills :Option of votesOfProvider.
    SQLQueryUniversal.params().byName(u"Option").setText(
        ClientDataSetVote.fieldByName(u"Anbieter").text());
    TTransactionRunner::pRunAlone(SQLConnectionZMB, [this] { SQLQueryUniversal.exec(); });
    ClientDataSetVote.refresh();
}

QString TDataModuleMain::fsPdfFileName(const QDateTime &zeit) const
{
    const QDir folder(pdfBaseFolder() + QStringLiteral("/ZMBBestellungen"));
    // mkpath creates the folder and any missing parents, and succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        throw report::ReportError(
            QStringLiteral("Der Ordner für die Bestellungen kann nicht angelegt werden: ") +
            folder.path());
    // The name holds day, month, four-digit year, hours, minutes and seconds without separators,
    // so two orders in the same second get the same name.
    return folder.filePath(QStringLiteral("ZMBBestellung_") +
                           zeit.toString(QStringLiteral("ddMMyyyyHHmmss")) +
                           QStringLiteral(".pdf"));
}
