/*
 * Writes a user's favourite flag for the current dish, moves the dish list to a random other dish,
 * forwards sort choices to the user settings and deletes the favourite row behind the statistics
 * row. The favourite write and the deletion each run in one transaction that first locks the
 * user's row through pSperreNutzer, then works on the favoriten table through the shared
 * SQLQueryUniversal. Afterwards the affected datasets are read anew, and during the favourite
 * write a scoped guard keeps the dish list's controls still.
 */
#include "app/core/DMMain.h"

#include "app/core/MissingReference.h"
#include "app/core/TransactionRunner.h"
#include "base/Clipper.h"
#include "platform/db/DatabaseError.h"
#include "platform/forms/MessageDialog.h"

#include <QRandomGenerator>

namespace {

// Keeps the controls of a dataset from following it while it moves.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(db::ClientDataSet &dataSet) : m_dataSet(dataSet)
    {
        m_dataSet.disableControls();
    }
    // Runs on every exit, also when the transaction throws, so the controls are not left disabled.
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    db::ClientDataSet &m_dataSet;
};

bool hatFavoritenzeile(db::Query &query, const QString &sKuerzel, int iGerichtID)
{
    // A locking read: it waits for a deletion in progress (on a cluster node, another node's
    // "Löschen" being applied), so the flag is not set on a row that is gone a moment later.
    query.setSql(QStringLiteral(" SELECT ID FROM favoriten WHERE Gerichte_ID = :Gerichte_ID AND "
                                "Nutzer_Kuerzel = :Kuerzel FOR UPDATE"));
    query.params().byName(u"Gerichte_ID").setInteger(iGerichtID);
    query.params().byName(u"Kuerzel").setText(sKuerzel);
    query.open();
    // A missing row is taken as ID 0.
    const bool bVorhanden = query.fieldByName(u"ID").toInteger() != 0;
    query.close();
    return bVorhanden;
}

// Sets only the flag. The Kuerzel and Gerichte_ID values are those left on the query by
// hatFavoritenzeile, which must run just before on the same query.
void setzeFavorit(db::Query &query, int iFlag)
{
    query.setSql(QStringLiteral(" UPDATE favoriten SET Favorit = :Bool WHERE Nutzer_Kuerzel = "
                                ":Kuerzel AND Gerichte_ID = :Gerichte_ID"));
    query.params().byName(u"Bool").setInteger(iFlag);
    query.exec();
}

// A new row starts as a favourite and, like setzeFavorit, takes its user and dish from the
// parameters hatFavoritenzeile set.
void neueFavoritenzeile(db::Query &query)
{
    query.setSql(QStringLiteral(" INSERT INTO favoriten (Nutzer_Kuerzel,Gerichte_ID,Favorit) "
                                "VALUES (:Kuerzel, :Gerichte_ID, 1)"));
    query.exec();
}

// The dishes' IDs in the order of the list, read without moving it.
QList<int> gerichtIDs(const db::ClientDataSet &gerichte)
{
    const qsizetype idSpalte = gerichte.fieldIndex(u"ID");
    QList<int> ids;
    for (int n = 1; n <= gerichte.recordCount(); ++n)
        ids << int(gerichte.rowValue(n, idSpalte).toInteger());
    return ids;
}

// The statistics row's dish; 0 on an empty list, which deletes nothing.
qint64 statistikGerichtID(const db::ClientDataSet &statistik)
{
    if (!statistik.isActive() || statistik.isEmpty())
        return 0;
    return statistik.fieldByName(u"Gericht_ID").toInteger();
}

void refreshIfOpen(db::ClientDataSet &dataSet)
{
    if (dataSet.isActive())
        dataSet.refresh();
}

} // namespace

// The flag becomes 1 when bFavoritChecked equals bClick, else 0: bClick true with the box checked
// gives 1, and bClick false with it checked gives 0. Without a row, one is inserted as a favourite
// whatever the flags.
void TDataModuleMain::pFavoritsetzen(bool bClick, bool bFavoritChecked)
{
    ControlsDisabled still(ClientDataSetGerichte);
    const int iGerichtID = int(ClientDataSetGerichte.fieldByName(u"ID").toInteger());
    try {
        TTransactionRunner(SQLConnectionZMB, TTransactionRunner::TBrackets::Plain,
                           aTransDesc.IsolationLevel)
            .pRun([&] {
                // The user is locked before the favourite row is read, so the check and the write
                // that follows are done by one workstation at a time.
                pSperreNutzer(Kuerzel);
                if (hatFavoritenzeile(SQLQueryUniversal, Kuerzel, iGerichtID))
                    setzeFavorit(SQLQueryUniversal, bFavoritChecked == bClick ? 1 : 0);
                else
                    neueFavoritenzeile(SQLQueryUniversal);
            });
    } catch (const db::DatabaseError &error) {
        // Another workstation deleted the dish since this one read the menu.
        if (fFehlenderBezug(error) != TFehlenderBezug::Gericht)
            pMitFehlendemBezugWeiterwerfen(error);
        KolmMessageDlg(fsFehlenderBezug(TFehlenderBezug::Gericht), forms::mtError, {forms::mbOK}, 0,
                       0, QStringLiteral("Fehler"));
    }
    // Reached after success and after the missing-dish message alike, so the lists drop a dish
    // deleted elsewhere.
    pNeuLesen(ClientDataSetFav);
    pNeuLesen(ClientDataSetStatistik);
    ClientDataSetGerichte.refresh();
}

int TDataModuleMain::fiWaehleZufallsgericht(const QList<int> &ids, int iAktuell,
                                            QRandomGenerator &random)
{
    QList<int> andere;
    // Duplicates are skipped so each other dish is equally likely: ids 4, 7, 7, 9 with 7 current
    // leave 4 and 9, one of which bounded(2) picks.
    for (int id : ids)
        if (id != iAktuell && !andere.contains(id))
            andere << id;
    // With no other dish, the current one stays chosen.
    if (andere.isEmpty())
        return iAktuell;
    return andere.at(int(random.bounded(qsizetype(andere.size()))));
}

void TDataModuleMain::pZufallsgericht(QRandomGenerator &random)
{
    db::ClientDataSet &gerichte = ClientDataSetGerichte;
    const int iAktuell = int(gerichte.fieldByName(u"ID").toInteger());
    // ID 0 means there is no current dish, so nothing is picked.
    if (iAktuell == 0)
        return;
    const int iGewaehlt = fiWaehleZufallsgericht(gerichtIDs(gerichte), iAktuell, random);
    if (iGewaehlt != iAktuell)
        gerichte.locate(QStringLiteral("ID"), {db::Value(qint64(iGewaehlt))});
}

int TDataModuleMain::fiSortierungLesen(const QString &sID)
{
    return m_userIni.fiSortierung(sID);
}

void TDataModuleMain::pSortierungSpeichern(const QString &sID, TSortierung sortierung)
{
    m_userIni.pSortierungSpeichern(sID, int(sortierung));
}

void TDataModuleMain::StatistikLschenClick()
{
    // The user comes from the users list and the dish from the statistics row. The whole favourite
    // row goes, not only its flag.
    const QString sKuerzel = ClientDataSetNutzer.fieldByName(u"Kuerzel").text();
    const qint64 iGerichtID = statistikGerichtID(ClientDataSetStatistik);
    TTransactionRunner(SQLConnectionZMB, TTransactionRunner::TBrackets::Plain).pRun([&] {
        pSperreNutzer(sKuerzel);
        SQLQueryUniversal.setSql(
            QStringLiteral(" DELETE FROM favoriten WHERE Nutzer_Kuerzel = :Nutzer_Kuerzel AND "
                           "Gerichte_ID = :Gerichte_ID"));
        db::Params &params = SQLQueryUniversal.params();
        params.byName(u"Nutzer_Kuerzel").setText(sKuerzel);
        params.byName(u"Gerichte_ID").setInteger(iGerichtID);
        SQLQueryUniversal.exec();
    });
    // Closed lists stay closed; only open ones are read anew.
    refreshIfOpen(ClientDataSetStatistik);
    refreshIfOpen(ClientDataSetGerichte);
}
