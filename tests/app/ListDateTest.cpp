/*
 * Checks the date the view shows for the list: with no votes it names today, and after a vote
 * dated yesterday is stored and the votes are refreshed, it names yesterday.
 */
#include "tests/app/AppDatabaseFixture.h"

#include "platform/core/FormatSettings.h"

#include <QDate>

#include <gtest/gtest.h>

using ListDateTest = AppDatabaseFixture;

TEST_F(ListDateTest, EmptyListShowsTodayAndAnOldListItsOwnDay)
{
    auto dm = openedDataModule("ABC");
    dm->pDatumanzeigen();
    const QString today = QDate::currentDate().toString(core::shortDateFormat());
    EXPECT_EQ(view.listDate, "Liste vom " + today);

    const int dish = addDish(addProvider("Pizzeria"), "Margherita", "6.50");
    db::Params params;
    params.add(QStringLiteral("Gerichte_ID")).setInteger(dish);
    // The vote is written through another workstation's connection, so the data module sees it
    // only after the refresh below.
    otherWorkstation().exec(
        QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, Datum) "
                       "VALUES (1, '', 'ABC', :Gerichte_ID, CURDATE() - INTERVAL 1 DAY)"),
        params);
    dm->ClientDataSetVote.refresh();
    dm->pDatumanzeigen();
    const QString yesterday = QDate::currentDate().addDays(-1).toString(core::shortDateFormat());
    EXPECT_EQ(view.listDate, "Liste vom " + yesterday);
}
