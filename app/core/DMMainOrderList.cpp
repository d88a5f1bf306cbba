#include "app/core/DMMain.h"

#include "platform/core/FormatSettings.h"

#include <QDate>

// Dates of the order list are compared and shown as text in the short date format.

QString TDataModuleMain::fsHeute()
{
    return QDate::currentDate().toString(core::shortDateFormat());
}

QString TDataModuleMain::fsVoteDatum() const
{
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
    SQLQueryUniversal.close();
}
