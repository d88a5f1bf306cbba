#include "app/core/DMMain.h"

#include "app/core/MissingReference.h"
#include "app/core/TransactionRunner.h"
#include "app/core/VoteRemarks.h"
#include "base/Clipper.h"
#include "platform/db/DatabaseError.h"
#include "platform/forms/MessageDialog.h"

#include <QDate>

// Several workstations write the one order list at the same time, and each one's list is a
// snapshot that may be minutes old. So every decision that could touch another workstation's
// votes is taken by the statements themselves, on the rows as they are now.

namespace {

// The server's number for a text the column's character set cannot hold.
constexpr int incorrectStringValue = 1366;

const QString veraltetFrage =
    QStringLiteral("Die Vote-Liste ist veraltet.\nMöchten Sie Die Liste Löschen?\nAnsonsten kann "
                   "Ihr Vote nicht übernommen werden.");
// Two workstations of one short name on two nodes of a cluster can leave two favourites rows
// for one dish; the counter is their sum, so a vote or its deletion changes only one of them.
const QString nurEineZeile = QStringLiteral("ORDER BY ID LIMIT 1");

// The column allows NULL, which counts as 0: NULL plus the portions would stay NULL, change no
// row and so make a second row for the user and dish.
const QString zaehlerWert = QStringLiteral("IFNULL(Zaehler, 0)");

const QString nichtGespeichert = QStringLiteral("\nIhr Vote wurde nicht gespeichert.");

// The German message for a vote the database refused for its content, a dish deleted
// meanwhile among it; empty for other errors.
QString fsAbgelehnt(const db::DatabaseError &error)
{
    if (fFehlenderBezug(error) == TFehlenderBezug::Gericht)
        return fsFehlenderBezug(TFehlenderBezug::Gericht) + nichtGespeichert;
    if (error.code() == incorrectStringValue)
        return VoteRemarks::fsNichtSpeicherbar();
    return QString();
}

// The vote and counter changes: wrapped brackets, so a session lost before the transaction
// began is opened anew.
void inTransaction(TKolmSQLConnection &connection, const std::function<void()> &work)
{
    TTransactionRunner(connection, TTransactionRunner::TBrackets::RetriedOnLostConnection)
        .pRun(work);
}

quint64 execWith(db::Query &query, const QString &sql,
                 const std::function<void(db::Params &)> &bind = {})
{
    query.close();
    query.setSql(sql);
    if (bind)
        bind(query.params());
    return query.exec();
}

bool fbVeraltetBestaetigt()
{
    forms::MessageRequest request =
        forms::makeMessageRequest(veraltetFrage, forms::mtConfirmation,
                                  {forms::mbYes, forms::mbAbort}, forms::mbYes, QString());
    return forms::showMessageDialog(request) == forms::mrYes;
}

// The user, dish and change of a counter statement.
std::function<void(db::Params &)> zaehlerWerte(const QString &sKuerzel, qint64 iGericht_ID,
                                               qint64 iAenderung)
{
    return [=](db::Params &params) {
        params.byName(u"Gerichte_ID").setInteger(iGericht_ID);
        params.byName(u"Kuerzel").setText(sKuerzel);
        params.byName(u"AddZaehler").setInteger(iAenderung);
    };
}

// Moves the user's counter for the dish by iAenderung where a counter row is; the rows moved.
quint64 zaehlerAendern(TDataModuleMain &dm, const QString &sKuerzel, qint64 iGericht_ID,
                       qint64 iAenderung)
{
    return execWith(dm.SQLQueryUniversal,
                    QStringLiteral(" UPDATE favoriten SET Zaehler = ") + zaehlerWert +
                        QStringLiteral(" + :AddZaehler WHERE Gerichte_ID = :Gerichte_ID AND "
                                       "Nutzer_Kuerzel = :Kuerzel ") +
                        nurEineZeile,
                    zaehlerWerte(sKuerzel, iGericht_ID, iAenderung));
}

// Under the user's lock. The row may be gone since this workstation read its lists, and on a
// cluster even while this transaction runs ("Löschen" on another node, applied here meanwhile):
// so the counter is raised where a row still is, and a row is made where none is left.
void zaehlerErhoehen(TDataModuleMain &dm, const QString &sKuerzel, int iGericht_ID, int iAnzahl)
{
    if (zaehlerAendern(dm, sKuerzel, iGericht_ID, iAnzahl) == 0)
        execWith(dm.SQLQueryUniversal,
                 QStringLiteral(" INSERT INTO favoriten (Nutzer_Kuerzel,Gerichte_ID,Zaehler) "
                                "VALUES (:Kuerzel, :Gerichte_ID, :AddZaehler)"),
                 zaehlerWerte(sKuerzel, iGericht_ID, iAnzahl));
}

// The portions of the vote as stored now, its row locked until the transaction ends, so that no
// other workstation changes them before the counter follows; none when no vote meets the
// condition any more.
std::optional<qint64> gesperrteAnzahl(db::Query &query, const QString &sVote,
                                      const std::function<void(db::Params &)> &bind)
{
    query.close();
    query.setSql(QStringLiteral(" SELECT Anzahl FROM vote WHERE ") + sVote +
                 QStringLiteral(" FOR UPDATE"));
    bind(query.params());
    query.open();
    std::optional<qint64> anzahl;
    if (!query.eof())
        anzahl = query.fieldByName(u"Anzahl").toInteger();
    query.close();
    return anzahl;
}

// The list, the counter of the current dish and the statistics as they are now.
void neuLaden(TDataModuleMain &dm)
{
    TDataModuleMain::pNeuLesen(dm.ClientDataSetVote);
    TDataModuleMain::pNeuLesen(dm.ClientDataSetFav);
    TDataModuleMain::pNeuLesen(dm.ClientDataSetStatistik);
    dm.mainView().pGridFill();
}

// After a write the database refused, the lists show what is stored where they can be read.
// The refusal is what the person must hear: a read failing as well is only logged, and the lists
// keep what they showed.
void nachAblehnungNeuLaden(TDataModuleMain &dm, const db::DatabaseError &error,
                           const std::function<void()> &reload)
{
    dm.pStillLesen([&] {
        reload();
        if (fFehlenderBezug(error) == TFehlenderBezug::Gericht)
            dm.fSpeisekarteNeuLesen();
    });
}

// Runs the storing work, then reloads. A vote the database refuses for its content is
// reported once the lists show what is really stored (the menu too, when it lost the dish);
// other errors go on to the error report after the reload too, so that the list stays usable.
// A lost connection ends the program.
template <typename Work, typename Reload>
void speichern(TDataModuleMain &dm, Work work, Reload reload)
{
    try {
        work();
    } catch (const db::EOleException &) {
        throw;
    } catch (const db::DatabaseError &error) {
        nachAblehnungNeuLaden(dm, error, reload);
        const QString sMeldung = fsAbgelehnt(error);
        if (sMeldung.isEmpty())
            pMitFehlendemBezugWeiterwerfen(error);
        KolmMessageDlg(sMeldung, forms::mtError, {forms::mbOK}, 0, 0, QStringLiteral("Fehler"));
        return;
    }
    reload();
}

} // namespace

int TDataModuleMain::fiVoteID() const
{
    if (!ClientDataSetVote.isActive() || ClientDataSetVote.isEmpty())
        return 0;
    return int(ClientDataSetVote.fieldByName(u"ID").toInteger());
}

QString TDataModuleMain::fsVoteKuerzel() const
{
    if (!ClientDataSetVote.isActive() || ClientDataSetVote.isEmpty())
        return QString();
    return ClientDataSetVote.fieldByName(u"Kuerzel").text();
}

bool TDataModuleMain::fbAlteVotesVorhanden()
{
    SQLQueryUniversal.close();
    SQLQueryUniversal.setSql(
        QStringLiteral(" SELECT COUNT(*) AS Anzahl FROM vote WHERE Datum < :Heute"));
    SQLQueryUniversal.params().byName(u"Heute").setDate(QDate::currentDate());
    SQLQueryUniversal.open();
    const bool vorhanden = SQLQueryUniversal.fieldByName(u"Anzahl").toInteger() > 0;
    SQLQueryUniversal.close();
    return vorhanden;
}

void TDataModuleMain::pAlteVotesLoeschen()
{
    // Today's votes may already be in the list, stored by another workstation.
    TTransactionRunner::pRunAlone(SQLConnectionZMB, [this] {
        execWith(SQLQueryUniversal, QStringLiteral(" DELETE FROM vote WHERE Datum < :Heute"),
                 [](db::Params &params) { params.byName(u"Heute").setDate(QDate::currentDate()); });
    });
    pNeuLesen(ClientDataSetVote);
    m_view->pGridFill();
}

void TDataModuleMain::pListeleeren()
{
    // Not TRUNCATE: it starts the IDs anew, and an ID in another workstation's older list would
    // then name someone else's new vote.
    TTransactionRunner::pRunAlone(SQLConnectionZMB, [this] {
        execWith(SQLQueryUniversal, QStringLiteral(" DELETE FROM vote"));
    });
    pNeuLesen(ClientDataSetVote);
    m_view->pGridFill();
}

void TDataModuleMain::pVoten(const QString &sKuerzel, const QString &sOption, int iGericht_ID,
                             int iAnzahl)
{
    if (fbAlteVotesVorhanden()) {
        if (!fbVeraltetBestaetigt())
            return;
        pAlteVotesLoeschen();
    }
    speichern(
        *this,
        [&] {
            inTransaction(SQLConnectionZMB, [&] {
                pSperreNutzer(sKuerzel);
                execWith(SQLQueryVoten,
                         QStringLiteral(" INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, "
                                        "Gerichte_ID, Datum) VALUES (:Anzahl, :Option, "
                                        ":Nutzer_Kuerzel, :Gerichte_ID, :Datum)"),
                         [&](db::Params &params) {
                             params.byName(u"Anzahl").setInteger(iAnzahl);
                             params.byName(u"Option").setText(sOption);
                             params.byName(u"Nutzer_Kuerzel").setText(sKuerzel);
                             params.byName(u"Gerichte_ID").setInteger(iGericht_ID);
                             params.byName(u"Datum").setDate(QDate::currentDate());
                         });
                zaehlerErhoehen(*this, sKuerzel, iGericht_ID, iAnzahl);
            });
        },
        [this] { neuLaden(*this); });
}

void TDataModuleMain::pVoteUpdate(const QString &sKuerzel, const QString &sOldOptionen,
                                  const QString &sOption, int iGericht_ID, int iVoteID, int iAnzahl)
{
    // Changes the row only while it still holds what the user saw when the dialog opened.
    const QString sVote =
        QStringLiteral("Gerichte_ID = :Gerichte_ID AND Nutzer_Kuerzel = "
                       ":Nutzer_Kuerzel AND Optionen = :Old_Optionen AND ID = :ID");
    const auto bindVote = [&](db::Params &params) {
        params.byName(u"Gerichte_ID").setInteger(iGericht_ID);
        params.byName(u"Nutzer_Kuerzel").setText(sKuerzel);
        params.byName(u"Old_Optionen").setText(sOldOptionen);
        params.byName(u"ID").setInteger(iVoteID);
    };
    speichern(
        *this,
        [&] {
            inTransaction(SQLConnectionZMB, [&] {
                pSperreNutzer(sKuerzel);
                const std::optional<qint64> iAlt = gesperrteAnzahl(SQLQueryVoten, sVote, bindVote);
                if (!iAlt)
                    return;
                execWith(SQLQueryVoten,
                         QStringLiteral(" UPDATE vote SET Optionen = :Option, Anzahl = :Anzahl "
                                        "WHERE ") +
                             sVote,
                         [&](db::Params &params) {
                             bindVote(params);
                             params.byName(u"Option").setText(sOption);
                             params.byName(u"Anzahl").setInteger(iAnzahl);
                         });
                if (iAnzahl != *iAlt)
                    zaehlerAendern(*this, sKuerzel, iGericht_ID, iAnzahl - *iAlt);
            });
        },
        [this] { neuLaden(*this); });
}

void TDataModuleMain::pVotedelete()
{
    const int iVoteID = fiVoteID();
    if (iVoteID == 0)
        return;
    const QString sKuerzel = fsVoteKuerzel();
    const qint64 iGericht_ID = ClientDataSetVote.fieldByName(u"Gerichte_ID").toInteger();
    const QString sVote = QStringLiteral(
        "ID = :Vote_ID AND Nutzer_Kuerzel = :Kuerzel AND Gerichte_ID = :Gerichte_ID");
    const auto bindVote = [&](db::Params &params) {
        params.byName(u"Vote_ID").setInteger(iVoteID);
        params.byName(u"Kuerzel").setText(sKuerzel);
        params.byName(u"Gerichte_ID").setInteger(iGericht_ID);
    };
    inTransaction(SQLConnectionZMB, [&] {
        pSperreNutzer(sKuerzel);
        // The vote may be gone already; then its voter's counter was lowered with it.
        const std::optional<qint64> iAnzahl = gesperrteAnzahl(SQLQueryUniversal, sVote, bindVote);
        if (!iAnzahl)
            return;
        execWith(SQLQueryUniversal, QStringLiteral(" DELETE FROM vote WHERE ") + sVote, bindVote);
        zaehlerAendern(*this, sKuerzel, iGericht_ID, -*iAnzahl);
    });
    pNeuLesen(ClientDataSetVote);
    pNeuLesen(ClientDataSetStatistik);
    m_view->pGridFill();
}
