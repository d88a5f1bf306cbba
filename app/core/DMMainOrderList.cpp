/*
 * Builds the date heading of the order list, locks a user's row for the caller's transaction,
 * reads the bill per provider and user, reads datasets anew and forwards the refresh setting to
 * the user settings. pSperreNutzer serves callers that change votes and favourites inside their
 * own transactions.
 */
#include "app/core/DMMain.h"

#include "platform/core/FormatSettings.h"
#include "platform/db/DisplayFormat.h"

#include <QDate>

// Dates of the order list are compared and shown as text in the short date format.

QString TDataModuleMain::fsHeute()
{
    return QDate::currentDate().toString(core::shortDateFormat());
}

QString TDataModuleMain::fsVoteDatum() const
{
    // A closed or empty vote list gives an empty text, for which pDatumanzeigen shows today.
    if (!ClientDataSetVote.isActive() || ClientDataSetVote.isEmpty())
        return QString();
    return ClientDataSetVote.fieldByName(u"Datum").text();
}

void TDataModuleMain::pDatumanzeigen()
{
    const QString sDatum = fsVoteDatum();
    m_view->pShowListDate(QStringLiteral("Liste vom ") + (sDatum.isEmpty() ? fsHeute() : sDatum));
}

void TDataModuleMain::pSperreNutzer(const QString &sKuerzel)
{
    // Held until the caller's transaction ends: the user's votes, counter rows and favourite
    // flags are then changed by one workstation at a time.
    SQLQueryUniversal.close();
    SQLQueryUniversal.setSql(
        QStringLiteral(" SELECT Kuerzel FROM nutzer WHERE Kuerzel = :Kuerzel FOR UPDATE"));
    SQLQueryUniversal.params().byName(u"Kuerzel").setText(sKuerzel);
    SQLQueryUniversal.open();
    // Only the locking read matters; its rows are not used.
    SQLQueryUniversal.close();
}

QList<TDataModuleMain::TAbrechnungZeile> TDataModuleMain::fAbrechnung()
{
    // Each row sums count times price over one user's votes at providers of one name.
    SQLQueryUniversal.setSql(QStringLiteral(
        " SELECT aa.Name AS Anbieter, av.Nutzer_Kuerzel AS ID, sum(av.Anzahl * ag.Preis) AS Preis "
        "FROM vote av JOIN gerichte ag ON (ag.ID = av.Gerichte_ID) JOIN anbieter aa ON "
        "(ag.Anbieter_ID = aa.ID) Group by aa.Name, av.Nutzer_Kuerzel"));
    SQLQueryUniversal.open();
    QList<TAbrechnungZeile> zeilen;
    for (SQLQueryUniversal.first(); !SQLQueryUniversal.eof(); SQLQueryUniversal.next())
        zeilen << TAbrechnungZeile{SQLQueryUniversal.fieldByName(u"Anbieter").text(),
                                   SQLQueryUniversal.fieldByName(u"ID").text(),
                                   fsBetrag(SQLQueryUniversal.fieldByName(u"Preis").toDecimal())};
    return zeilen;
}

QString TDataModuleMain::fsBetrag(const db::Decimal &betrag)
{
    // Two decimals and the euro sign: 7.5 shows as 7.50 €.
    return db::formatNumber(betrag, QStringLiteral("##0.00 €"));
}

void TDataModuleMain::pNeuLesen(db::ClientDataSet &dataSet)
{
    // Callers need not know whether the dataset was open: an open one is refreshed and a closed
    // one opened.
    if (dataSet.isActive())
        dataSet.refresh();
    else
        dataSet.open();
}

void TDataModuleMain::pVoteNeuLaden()
{
    const db::ClientDataSet::Bookmark bookmark = ClientDataSetVote.bookmark();
    pNeuLesen(ClientDataSetVote);
    // Bookmark 0 means no row was current. The list returns to the same vote only while that row
    // still exists.
    if (bookmark != 0 && ClientDataSetVote.bookmarkValid(bookmark))
        ClientDataSetVote.gotoBookmark(bookmark);
}

bool TDataModuleMain::fbAktualisierenLesen()
{
    return m_userIni.fbAktualisieren();
}

void TDataModuleMain::pAktualisierenSpeichern(bool bAktualisieren)
{
    m_userIni.pAktualisierenSpeichern(bAktualisieren);
}
