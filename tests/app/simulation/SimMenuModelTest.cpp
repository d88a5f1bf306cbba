/*
 * Runs TSimMenuModel::check over a table of price-edit histories on dish 5 and their database
 * snapshots, and expects no faults exactly when a case is marked as agreeing. Each case gets a
 * fresh model and snapshot. Dish 6 always stands with its own price, while dish 5 stands only when
 * the case gives it a price, so an empty dish5 means the dish is gone.
 */
#include "tests/app/simulation/SimMenuModel.h"

#include <gtest/gtest.h>

namespace {

// How a save ended: accepted sets the event's stored flag, cutOff sets its maybe flag, and
// refusedSave sets neither.
enum TOutcome
{
    accepted,
    refusedSave,
    cutOff
};

// A price typed into dish 5 by workstation ws between t0 and t1.
TSimEvent priceSave(int ws, qint64 t0, qint64 t1, const QString &before, const QString &value,
                    TOutcome outcome)
{
    TSimEvent e;
    e.op = QStringLiteral("editDish");
    e.ws = ws;
    e.t0 = t0;
    e.t1 = t1;
    e.dish = 5;
    // The chosen row equals the row written to, so the keys went where the person chose; a case
    // below changes dish alone to send them astray.
    e.chosen = 5;
    e.anbieter = 2;
    e.field = QStringLiteral("PREIS");
    e.before = before;
    e.value = value;
    e.stored = outcome == accepted;
    e.maybe = outcome == cutOff;
    return e;
}

TSimEvent dishDeletion(qint64 t0, qint64 t1)
{
    TSimEvent e;
    e.op = QStringLiteral("deleteDish");
    e.t0 = t0;
    e.t1 = t1;
    e.dish = 5;
    return e;
}

} // namespace

TEST(SimMenuModelTest, FindsValuesInTheWrongRowAndLostOrUnexplainedSaves)
{
    const auto price = [](qint64 dish) {
        return TSimCell{QStringLiteral("gerichte"), dish, QStringLiteral("PREIS")};
    };
    const TSimEvent first = priceSave(1, 10, 20, "6.50", "100.01", accepted);
    // Only dish moves to 6 while chosen stays 5, so the typed value lands outside the row the
    // person picked.
    TSimEvent astray = priceSave(1, 10, 20, "7.00", "100.01", accepted);
    astray.dish = 6;
    // In both "at once" cases the second save began from 6.50, as the first did. When it is
    // refused, that earlier save is its reason. When it is also accepted, two accepted saves share
    // a start, which means one overwrote the other.
    const struct
    {
        const char *what;
        QList<TSimEvent> events;
        QString dish5; // empty: the dish is gone
        QString dish6;
        bool agrees;
    } cases[] = {
        {"a chain of saves",
         {first, priceSave(2, 30, 40, "100.01", "100.02", accepted)},
         "100.02",
         "7.00",
         true},
        {"the same field at once: one lands, one is refused",
         {first, priceSave(2, 15, 25, "6.50", "100.02", refusedSave)},
         "100.01",
         "7.00",
         true},
        {"the same field at once: both land",
         {first, priceSave(2, 15, 25, "6.50", "100.02", accepted)},
         "100.02",
         "7.00",
         false},
        {"an accepted save lost", {first}, "6.50", "7.00", false},
        {"a refused save's value stored",
         {priceSave(1, 10, 20, "6.50", "100.01", refusedSave)},
         "100.01",
         "7.00",
         false},
        {"a save refused without cause",
         {priceSave(1, 10, 20, "6.50", "100.01", refusedSave)},
         "6.50",
         "7.00",
         false},
        {"a value in another dish", {first}, "6.50", "100.01", false},
        {"keys gone into another dish", {astray}, "6.50", "100.01", false},
        {"deleted after the save", {first, dishDeletion(15, 30)}, QString(), "7.00", true},
        {"gone without a deletion", {first}, QString(), "7.00", false},
        {"a save cut off that landed",
         {priceSave(1, 10, 20, "6.50", "100.01", cutOff)},
         "100.01",
         "7.00",
         true},
        {"a save cut off that did not land",
         {priceSave(1, 10, 20, "6.50", "100.01", cutOff)},
         "6.50",
         "7.00",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSimSnapshot snapshot;
        snapshot.dishes = {6};
        snapshot.menu[price(6)] = c.dish6;
        if (!c.dish5.isEmpty()) {
            snapshot.dishes.insert(5);
            snapshot.menu[price(5)] = c.dish5;
        }
        TSimMenuModel model(c.events);
        const QStringList faults = model.check(snapshot);
        EXPECT_EQ(faults.isEmpty(), c.agrees) << faults.join(u'\n').toStdString();
    }
}
