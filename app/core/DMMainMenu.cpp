#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "base/Clipper.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlName.h"

namespace {

const QString anbieterLoeschen = QStringLiteral("Anbieter löschen");
const QString gerichtLoeschen = QStringLiteral("Gericht löschen");

bool askYesNo(const QString &sText, const QString &sCaption)
{
    return KolmMessageDlgDefaultButton(sText, forms::mtWarning, {forms::mbYes, forms::mbNo}, 0,
                                       forms::mbNo, sCaption) == forms::mrYes;
}

// The votes question of a provider deletion, led by sVorweg; true when there are none or the
// user agrees.
bool anbieterVotesBestaetigt(int iVotes, const QString &sVorweg)
{
    if (iVotes == 1)
        return askYesNo(sVorweg + QStringLiteral("Ein Gericht des Anbieters wurde gevoted. Möchten "
                                                 "Sie den Anbieter dennoch mitsamt dem Vote "
                                                 "löschen?"),
                        anbieterLoeschen);
    if (iVotes > 1)
        return askYesNo(sVorweg + QStringLiteral("Mehrere Gerichte des Anbieters wurden gevoted. "
                                                 "Möchten Sie den Anbieter dennoch mitsamt den "
                                                 "Votes löschen?"),
                        anbieterLoeschen);
    return true;
}

bool gerichtVotesBestaetigt(int iVotes, const QString &sVorweg)
{
    if (iVotes == 1)
        return askYesNo(sVorweg + QStringLiteral("Das zu löschende Gericht wurde gevoted. Möchten "
                                                 "Sie das Gericht dennoch mitsamt dem Vote "
                                                 "löschen?"),
                        gerichtLoeschen);
    if (iVotes > 1)
        return askYesNo(sVorweg +
                            QStringLiteral("Das zu löschende Gericht wurde mehrmals gevoted. "
                                           "Möchten Sie das Gericht dennoch mitsamt den Votes "
                                           "löschen?"),
                        gerichtLoeschen);
    return true;
}

// Put in front of a votes question asked again: without it the question reads as before, and
// the user could not tell that the deletion now takes other votes than those agreed to.
QString fsVotesInzwischen(int iZugestimmt, int iVotes)
{
    const QString sJetzt = iVotes == 1 ? QStringLiteral("jetzt ist es 1 Vote.")
                                       : QStringLiteral("jetzt sind es %1 Votes.").arg(iVotes);
    return (iVotes > iZugestimmt ? QStringLiteral("Inzwischen wurde weiter gevoted, ")
                                 : QStringLiteral("Inzwischen wurden Votes gelöscht, ")) +
           sJetzt + u'\n';
}

// The rows of each table that hang on a provider (or are the provider).
QString anbieterWhere(const QString &sTabelle)
{
    if (sTabelle == QStringLiteral("anbieter"))
        return QStringLiteral("ID = :Anbieter_ID");
    if (sTabelle == QStringLiteral("gerichte"))
        return QStringLiteral("Anbieter_ID = :Anbieter_ID");
    return QStringLiteral("Gerichte_ID IN (SELECT ID FROM gerichte WHERE Anbieter_ID = "
                          ":Anbieter_ID)");
}

// The column that ties a table's rows to a dish.
QString gerichtSpalte(const QString &sTabelle)
{
    return sTabelle == QStringLiteral("gerichte") ? QStringLiteral("ID")
                                                  : QStringLiteral("Gerichte_ID");
}

int anzahl(db::Query &query, const QString &sSql, const QString &sParam, qint64 iID)
{
    query.setSql(sSql);
    query.params().byName(sParam).setInteger(iID);
    query.open();
    const int n = int(query.fieldByName(u"ANZAHL").toInteger());
    query.close();
    return n;
}

quint64 loesche(db::Query &query, const QString &sSql, const QString &sParam, int iID)
{
    query.setSql(sSql);
    query.params().byName(sParam).setInteger(iID);
    return query.exec();
}

} // namespace

// ---- deletion cascades ---------------------------------------------------------------------

namespace {

// A deletion cascade: its tables in the order their rows go, the votes first; how a table's rows
// are counted (locking them) and deleted (true when exactly the rows counted went); the votes
// question; the caption of its questions and what the user is told when nothing was deleted.
struct TKaskade
{
    QStringList tabellen;
    std::function<int(const QString &)> fiZaehlen;
    std::function<bool(const QString &, int)> fbLoeschen;
    bool (*fbVotesBestaetigt)(int iVotes, const QString &sVorweg);
    QString sCaption;
    QString sNichtGeloescht;
};

enum class TLauf
{
    Geloescht,
    VotesGeaendert, // not the number of votes the user agreed to delete
    Abgewichen      // a deletion removed other rows than were counted
};

// One run inside the transaction. The rows the others hang on are counted first, and counting
// locks the rows: until the transaction ends, no other workstation can store a vote or favourite
// on them or take one away, so the deletions meet exactly the rows counted.
TLauf lauf(const TKaskade &kaskade, int iZugestimmt, int &iVotes)
{
    QList<int> anzahlen(kaskade.tabellen.size());
    for (qsizetype i = anzahlen.size() - 1; i >= 0; --i)
        anzahlen[i] = kaskade.fiZaehlen(kaskade.tabellen.at(i));
    iVotes = anzahlen.first();
    if (iVotes != iZugestimmt)
        return TLauf::VotesGeaendert;
    for (qsizetype i = 0; i < anzahlen.size(); ++i)
        if (!kaskade.fbLoeschen(kaskade.tabellen.at(i), anzahlen.at(i)))
            return TLauf::Abgewichen;
    return TLauf::Geloescht;
}

// What came of a cascade: deleted; or not, with the reason when the user did not decline it,
// and the error that stopped it.
struct TLoeschung
{
    bool bGeloescht = false;
    QString sGrund;
    std::exception_ptr fehler;
};

// Runs the cascade in one transaction on the main connection. Votes are deleted only as many as
// the user agreed to (none before the question): when their number differs, the transaction
// ends, so that no workstation waits while the user reads, and the question comes again with
// the new number. A lost connection goes on to end the program; any other error ended the
// cascade, rolled back.
TLoeschung loeschen(TDataModuleMain &dm, const TKaskade &kaskade)
{
    for (int iZugestimmt = 0;;) {
        TLauf ausgang = TLauf::Geloescht;
        int iVotes = 0;
        try {
            TTransactionRunner(dm.SQLConnectionZMB, TTransactionRunner::TBrackets::Plain,
                               dm.aTransDesc.IsolationLevel)
                .fbRun([&] {
                    ausgang = lauf(kaskade, iZugestimmt, iVotes);
                    return ausgang == TLauf::Geloescht;
                });
        } catch (const db::EOleException &) {
            throw;
        } catch (const db::DatabaseError &) {
            return {false, QString(), std::current_exception()};
        }
        if (ausgang == TLauf::Geloescht)
            return {true, QString(), nullptr};
        if (ausgang == TLauf::Abgewichen)
            return {false,
                    QStringLiteral("Die Daten wurden währenddessen an einem anderen Arbeitsplatz "
                                   "geändert."),
                    nullptr};
        const QString sVorweg =
            iZugestimmt > 0 ? fsVotesInzwischen(iZugestimmt, iVotes) : QString();
        if (!kaskade.fbVotesBestaetigt(iVotes, sVorweg))
            return {};
        iZugestimmt = iVotes;
    }
}

// Tells why a deletion the user did not decline was not done: an error in the error report,
// led by the reason, otherwise a message.
void nichtGeloeschtMelden(TDataModuleMain &dm, const TKaskade &kaskade, const TLoeschung &loeschung)
{
    const QString sText = loeschung.sGrund.isEmpty()
                              ? kaskade.sNichtGeloescht
                              : loeschung.sGrund + u'\n' + kaskade.sNichtGeloescht;
    if (loeschung.fehler)
        dm.pReportError(sText, loeschung.fehler);
    else if (!loeschung.sGrund.isEmpty())
        KolmMessageDlg(sText, forms::mtWarning, {forms::mbOK}, 0, 0, kaskade.sCaption);
}

TKaskade anbieterKaskade(TDataModuleMain &dm, int iID)
{
    return {{QStringLiteral("vote"), QStringLiteral("favoriten"), QStringLiteral("gerichte"),
             QStringLiteral("anbieter")},
            [&dm, iID](const QString &sTabelle) {
                return anzahl(dm.SQLQueryUniversal,
                              QStringLiteral(" SELECT COUNT(1) AS ANZAHL FROM ") + sTabelle +
                                  QStringLiteral(" WHERE ") + anbieterWhere(sTabelle) +
                                  QStringLiteral(" FOR UPDATE"),
                              QStringLiteral("Anbieter_ID"), iID);
            },
            [&dm, iID](const QString &sTabelle, int n) {
                return loesche(dm.SQLQueryUniversal,
                               QStringLiteral(" DELETE FROM ") + sTabelle +
                                   QStringLiteral(" WHERE ") + anbieterWhere(sTabelle),
                               QStringLiteral("Anbieter_ID"), iID) == quint64(n);
            },
            anbieterVotesBestaetigt,
            anbieterLoeschen,
            QStringLiteral("Der Anbieter wurde nicht gelöscht.")};
}

TKaskade gerichtKaskade(TDataModuleMain &dm, int iID)
{
    return {
        {QStringLiteral("vote"), QStringLiteral("favoriten"), QStringLiteral("gerichte")},
        [&dm, iID](const QString &sTabelle) { return dm.iGetAnzahlDerEintraege(sTabelle, iID); },
        [&dm, iID](const QString &sTabelle, int n) { return dm.bDeleteQuery(sTabelle, iID, n); },
        gerichtVotesBestaetigt,
        gerichtLoeschen,
        QStringLiteral("Das Gericht wurde nicht gelöscht.")};
}

// After a cascade the list is read anew, on the row that was to go when it is still there, else
// on its first row. It stays open through the cascade: a read that fails leaves it showing what
// it showed.
void zurueckZurZeile(db::ClientDataSet &dataSet, int iID, const TLoeschung &loeschung)
{
    TDataModuleMain::pNeuLesen(dataSet);
    if (loeschung.bGeloescht || !dataSet.locate(QStringLiteral("ID"), {db::Value(qint64(iID))}))
        dataSet.first();
}

void listenNeuLesen(TDataModuleMain &dm)
{
    if (dm.ClientDataSetVote.isActive())
        dm.ClientDataSetVote.refresh();
    if (dm.ClientDataSetStatistik.isActive())
        dm.ClientDataSetStatistik.refresh();
    dm.mainView().pGridFill();
}

} // namespace

void TDataModuleMain::pAnbieterdelete()
{
    const int iID = int(ClientDataSetAnbieter.fieldByName(u"ID").toInteger());
    if (iID == 0 ||
        !askYesNo(QStringLiteral("Möchten Sie diesen Anbieter wirklich löschen?\nDamit werden "
                                 "auch alle zugehörigen Gerichte dieses Anbieters gelöscht!\n"
                                 "Außerdem werden auch alle Favoriten der jeweiligen Gerichte "
                                 "gelöscht!"),
                  anbieterLoeschen))
        return;
    const TKaskade kaskade = anbieterKaskade(*this, iID);
    const TLoeschung loeschung = loeschen(*this, kaskade);
    // Moving to it reads the dishes of the provider the list shows then.
    zurueckZurZeile(ClientDataSetAnbieter, iID, loeschung);
    listenNeuLesen(*this);
    nichtGeloeschtMelden(*this, kaskade, loeschung);
}

int TDataModuleMain::iGetAnzahlDerEintraege(const QString &sTabelle, int iGerichtID)
{
    return anzahl(SQLQueryUniversal,
                  QStringLiteral("SELECT COUNT(1) AS ANZAHL FROM ") + db::quotedName(sTabelle) +
                      QStringLiteral(" WHERE ") + gerichtSpalte(sTabelle) +
                      QStringLiteral(" = :Gerichte_ID FOR UPDATE"),
                  QStringLiteral("Gerichte_ID"), iGerichtID);
}

bool TDataModuleMain::bDeleteQuery(const QString &sTabelle, int iGerichtID, int iAnzahl)
{
    if (iAnzahl < 1)
        return true;
    return loesche(SQLQueryUniversal,
                   QStringLiteral("DELETE FROM ") + db::quotedName(sTabelle) +
                       QStringLiteral(" WHERE ") + gerichtSpalte(sTabelle) +
                       QStringLiteral(" = :Gerichte_ID;"),
                   QStringLiteral("Gerichte_ID"), iGerichtID) == quint64(iAnzahl);
}

bool TDataModuleMain::fbVorhanden(const QString &sTabelle, qint64 iID)
{
    return anzahl(SQLQueryUniversal,
                  QStringLiteral("SELECT COUNT(1) AS ANZAHL FROM ") + db::quotedName(sTabelle) +
                      QStringLiteral(" WHERE ID = :ID"),
                  QStringLiteral("ID"), iID) > 0;
}

void TDataModuleMain::pGerichtdelete()
{
    const int iID = int(ClientDataSetGerichte.fieldByName(u"ID").toInteger());
    if (iID == 0 ||
        !askYesNo(QStringLiteral("Möchten Sie dieses Gericht wirklich löschen?\nDamit werden "
                                 "auch alle Favoriten dieses Gerichtes gelöscht!"),
                  QStringLiteral("Gericht Löschen")))
        return;
    const TKaskade kaskade = gerichtKaskade(*this, iID);
    const TLoeschung loeschung = loeschen(*this, kaskade);
    zurueckZurZeile(ClientDataSetGerichte, iID, loeschung);
    listenNeuLesen(*this);
    nichtGeloeschtMelden(*this, kaskade, loeschung);
}

// ---- adding, saving and cancelling ---------------------------------------------------------

namespace {

// Posts the dataset and writes it to the database; false when a row was refused (the
// reconcile handling has reported it) or the runner gave up on another workstation's
// transaction (its error, which says so, is reported here); the change stays in the log either
// way. An apply given up in such a conflict was rolled back whole and left the log as it was,
// so it runs again meanwhile.
bool gespeichert(TDataModuleMain &dm, db::ClientDataSet &dataSet)
{
    if (dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert)
        dataSet.post();
    int iAbgelehnt = 0;
    try {
        TTransactionRunner(dm.SQLConnectionZMB, TTransactionRunner::TBrackets::ByTheWork).pRun([&] {
            iAbgelehnt = dataSet.applyUpdates(0);
        });
    } catch (const db::DatabaseError &error) {
        if (!TTransactionRunner::fbIsConflict(error))
            throw;
        dm.pReportError(QString(), std::current_exception());
        return false;
    }
    return iAbgelehnt == 0;
}

// The ID the server gave the row this connection inserted last.
qint64 neueID(db::Query &query)
{
    query.setSql(QStringLiteral("SELECT LAST_INSERT_ID() AS ID"));
    query.open();
    const qint64 iID = query.fieldByName(u"ID").toInteger();
    query.close();
    return iID;
}

void verwerfen(db::ClientDataSet &dataSet)
{
    if (!dataSet.isActive())
        return;
    dataSet.cancel();
    dataSet.cancelUpdates();
}

} // namespace

void TDataModuleMain::pAnbieterNeu()
{
    ClientDataSetAnbieter.append();
    ClientDataSetGerichte.close();
}

bool TDataModuleMain::fbAnbieterSpeichern(const QString &sName)
{
    if (!gespeichert(*this, ClientDataSetAnbieter))
        return false;
    pNeuLesen(ClientDataSetGerichte);
    pNeuLesen(ClientDataSetAnbieter);
    m_view->pEditfertig();
    if (!ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {db::Value(sName)}))
        ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {db::Value(QStringLiteral("neu"))});
    return true;
}

void TDataModuleMain::pGerichtNeu()
{
    // Dishes that could not be read are read first: a failure is told as what it is.
    if (!ClientDataSetGerichte.isActive())
        pAnbieterselect();
    ClientDataSetGerichte.append();
}

bool TDataModuleMain::fbGerichtSpeichern()
{
    db::ClientDataSet &gerichte = ClientDataSetGerichte;
    if (gerichte.state() == db::DataSetState::Browse)
        gerichte.edit();
    // A new dish goes to the current provider. A dish keeps its own: without a sort choice the
    // list of a provider may show the favourites of every provider.
    if (gerichte.state() == db::DataSetState::Insert)
        gerichte.fieldByName(u"ANBIETER_ID").setInteger(iAnbieter_ID);
    const qint64 iID = gerichte.fieldByName(u"ID").toInteger();
    if (!gespeichert(*this, gerichte))
        return false;
    // A new dish has its ID from the server only; the list read anew returns to the dish.
    const qint64 iGespeichert = iID != 0 ? iID : neueID(SQLQueryUniversal);
    m_view->pEditfertig();
    gerichte.refresh();
    gerichte.locate(QStringLiteral("ID"), {db::Value(iGespeichert)});
    return true;
}

void TDataModuleMain::pAnbieterVerwerfen()
{
    verwerfen(ClientDataSetAnbieter);
}

void TDataModuleMain::pGerichtVerwerfen()
{
    verwerfen(ClientDataSetGerichte);
}
