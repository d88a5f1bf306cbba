#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "base/Clipper.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlName.h"

namespace {

const QString anbieterLoeschen = QStringLiteral("Anbieter löschen");

bool askYesNo(const QString &sText, const QString &sCaption)
{
    return KolmMessageDlgDefaultButton(sText, forms::mtWarning, {forms::mbYes, forms::mbNo}, 0,
                                       forms::mbNo, sCaption) == forms::mrYes;
}

// The votes question of a provider deletion; true when there are none or the user agrees.
bool anbieterVotesBestaetigt(int iVotes)
{
    if (iVotes == 1)
        return askYesNo(QStringLiteral("Ein Gericht des Anbieters wurde gevoted. Möchten Sie den "
                                       "Anbieter dennoch mitsamt dem Vote löschen?"),
                        anbieterLoeschen);
    if (iVotes > 1)
        return askYesNo(QStringLiteral("Mehrere Gerichte des Anbieters wurden gevoted. Möchten "
                                       "Sie den Anbieter dennoch mitsamt den Votes löschen?"),
                        anbieterLoeschen);
    return true;
}

bool gerichtVotesBestaetigt(int iVotes)
{
    const QString caption = QStringLiteral("Gericht löschen");
    if (iVotes == 1)
        return askYesNo(QStringLiteral("Das zu löschende Gericht wurde gevoted. Möchten Sie das "
                                       "Gericht dennoch mitsamt dem Vote löschen?"),
                        caption);
    if (iVotes > 1)
        return askYesNo(QStringLiteral("Das zu löschende Gericht wurde mehrmals gevoted. Möchten "
                                       "Sie das Gericht dennoch mitsamt den Votes löschen?"),
                        caption);
    return true;
}

// The user's answer to a votes question. A cascade that runs again after a conflict with
// another workstation asks again only when the number of votes has changed meanwhile.
class VotesAntwort
{
public:
    explicit VotesAntwort(bool (*frage)(int)) : m_frage(frage) {}
    bool operator()(int iVotes)
    {
        if (m_iGefragt != iVotes) {
            m_bJa = m_frage(iVotes);
            m_iGefragt = iVotes;
        }
        return m_bJa;
    }

private:
    bool (*m_frage)(int);
    int m_iGefragt = -1;
    bool m_bJa = false;
};

// What hangs on a provider: the rows of each table in the order they must go.
const QString anbieterGerichte =
    QStringLiteral("Gerichte_ID IN (SELECT ID FROM gerichte WHERE Anbieter_ID = :Anbieter_ID)");

struct Loeschschritt
{
    QString sTabelle;
    QString sWhere;
};

const Loeschschritt anbieterVotes{QStringLiteral("vote"), anbieterGerichte};
const Loeschschritt anbieterRest[] = {
    {QStringLiteral("favoriten"), anbieterGerichte},
    {QStringLiteral("gerichte"), QStringLiteral("Anbieter_ID = :Anbieter_ID")},
    {QStringLiteral("anbieter"), QStringLiteral("ID = :Anbieter_ID")},
};

// The column that ties a table's rows to a dish.
QString gerichtSpalte(const QString &sTabelle)
{
    return sTabelle == QStringLiteral("gerichte") ? QStringLiteral("ID")
                                                  : QStringLiteral("Gerichte_ID");
}

} // namespace

// ---- deletion cascades ---------------------------------------------------------------------

namespace {

// Runs the cascade's statements inside one transaction on the main connection: commits when
// they report success, rolls back otherwise and on any error after the transaction began, which
// goes no further.
void imEinenZug(TDataModuleMain &dm, const std::function<bool()> &steps)
{
    bool bBegonnen = false;
    try {
        TTransactionRunner(dm.SQLConnectionZMB, TTransactionRunner::TBrackets::Plain,
                           dm.aTransDesc.IsolationLevel)
            .fbRun([&] {
                bBegonnen = true;
                return steps();
            });
    } catch (...) {
        if (!bBegonnen)
            throw;
        // A lost connection shows when the datasets are reopened.
    }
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

int anbieterAnzahl(TDataModuleMain &dm, const Loeschschritt &schritt, int iID)
{
    return anzahl(dm.SQLQueryUniversal,
                  QStringLiteral(" SELECT COUNT(1) AS ANZAHL FROM ") + schritt.sTabelle +
                      QStringLiteral(" WHERE ") + schritt.sWhere,
                  QStringLiteral("Anbieter_ID"), iID);
}

bool anbieterLoeschschritt(TDataModuleMain &dm, const Loeschschritt &schritt, int iID, int n)
{
    return loesche(dm.SQLQueryUniversal,
                   QStringLiteral(" DELETE FROM ") + schritt.sTabelle + QStringLiteral(" WHERE ") +
                       schritt.sWhere,
                   QStringLiteral("Anbieter_ID"), iID) == quint64(n);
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
    ClientDataSetAnbieter.close();
    ClientDataSetGerichte.close();
    VotesAntwort votesBestaetigt(anbieterVotesBestaetigt);
    imEinenZug(*this, [&] {
        const int iVotes = anbieterAnzahl(*this, anbieterVotes, iID);
        if (!votesBestaetigt(iVotes) || !anbieterLoeschschritt(*this, anbieterVotes, iID, iVotes))
            return false;
        for (const Loeschschritt &schritt : anbieterRest)
            if (!anbieterLoeschschritt(*this, schritt, iID, anbieterAnzahl(*this, schritt, iID)))
                return false;
        return true;
    });
    ClientDataSetAnbieter.open();
    ClientDataSetAnbieter.refresh();
    listenNeuLesen(*this);
    ClientDataSetGerichte.open();
}

int TDataModuleMain::iGetAnzahlDerEintraege(const QString &sTabelle, int iGerichtID)
{
    return anzahl(SQLQueryUniversal,
                  QStringLiteral("SELECT COUNT(1) AS ANZAHL FROM ") + db::quotedName(sTabelle) +
                      QStringLiteral(" WHERE ") + gerichtSpalte(sTabelle) +
                      QStringLiteral(" = :Gerichte_ID;"),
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
    ClientDataSetGerichte.close();
    VotesAntwort votesBestaetigt(gerichtVotesBestaetigt);
    imEinenZug(*this, [&] {
        // The votes go as counted for the question: one stored meanwhile stops the deletion.
        const int iVotes = iGetAnzahlDerEintraege(QStringLiteral("vote"), iID);
        if (!votesBestaetigt(iVotes) || !bDeleteQuery(QStringLiteral("vote"), iID, iVotes))
            return false;
        for (const QString &sTabelle : {QStringLiteral("favoriten"), QStringLiteral("gerichte")})
            if (!bDeleteQuery(sTabelle, iID, iGetAnzahlDerEintraege(sTabelle, iID)))
                return false;
        return true;
    });
    ClientDataSetGerichte.open();
    listenNeuLesen(*this);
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

void neuLesen(db::ClientDataSet &dataSet)
{
    if (dataSet.isActive())
        dataSet.refresh();
    else
        dataSet.open();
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
    neuLesen(ClientDataSetGerichte);
    neuLesen(ClientDataSetAnbieter);
    m_view->pEditfertig();
    if (!ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {db::Value(sName)}))
        ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {db::Value(QStringLiteral("neu"))});
    return true;
}

void TDataModuleMain::pGerichtNeu()
{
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
