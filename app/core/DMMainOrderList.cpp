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
