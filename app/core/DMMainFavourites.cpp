#include "app/core/DMMain.h"

namespace {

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

void TDataModuleMain::StatistikLschenClick()
{
    SQLQueryUniversal.setSql(
        QStringLiteral(" DELETE FROM favoriten WHERE Nutzer_Kuerzel = :Nutzer_Kuerzel AND "
                       "Gerichte_ID = :Gerichte_ID"));
    db::Params &params = SQLQueryUniversal.params();
    params.byName(u"Nutzer_Kuerzel").setText(ClientDataSetNutzer.fieldByName(u"Kuerzel").text());
    params.byName(u"Gerichte_ID").setInteger(statistikGerichtID(ClientDataSetStatistik));
    SQLQueryUniversal.exec();
    refreshIfOpen(ClientDataSetStatistik);
    refreshIfOpen(ClientDataSetGerichte);
}
