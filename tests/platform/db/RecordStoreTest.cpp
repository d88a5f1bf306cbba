/*
 * Checks how RecordStore::reload matches freshly read rows to the rows it holds, so that a row
 * still present keeps its id. The helper loads the held rows through assign and reloads the read
 * rows. It then lists the ids in the new order. A read row that finds no untaken held row of equal
 * key gets a new id, above those already given.
 */
#include "platform/db/RecordStore.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

std::vector<quint64> idsAfterReload(const std::vector<RowValues> &held,
                                    const std::vector<RowValues> &read,
                                    const std::vector<qsizetype> &keyColumns = {})
{
    // Only the ids are returned, so the tests see how rows were matched and not the values stored.
    RecordStore store;
    std::vector<StoredRow> rows;
    for (const RowValues &values : held)
        rows.push_back(StoredRow{0, values, {}, RowStatus::Unmodified, false});
    store.assign(std::move(rows)); // ids 1, 2, ...
    store.reload(read, keyColumns);
    std::vector<quint64> ids;
    for (qsizetype i = 0; i < store.count(); ++i)
        ids.push_back(store.at(i).id);
    return ids;
}

} // namespace

// In the second case the held rows a, b, b, c get ids 1 to 4. Read b takes the first b (2), a
// takes 1, and the second b takes the remaining b (3). d matches nothing and gets 5. The held c,
// with no read row, is gone.
TEST(RecordStoreTest, aReloadGivesEachRowTheFirstUntakenHeldRowOfEqualKey)
{
    const RowValues a{1, QStringLiteral("Pizza")}, b{2, QStringLiteral("Pasta")},
        c{3, QStringLiteral("Salat")}, d{4, QStringLiteral("Suppe")};
    const struct
    {
        std::vector<RowValues> held, read;
        std::vector<quint64> ids;
    } cases[] = {
        {{a, b, c}, {a, b, c}, {1, 2, 3}},
        {{a, b, b, c}, {b, a, b, d}, {2, 1, 3, 5}},
        {{a, b, c}, {a, d, c}, {1, 4, 3}},
        {{a, b}, {a, b, b}, {1, 2, 3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsAfterReload(c.held, c.read), c.ids);
}

// With key column 0, the renamed row matches pizza by its number and keeps id 1. Without key
// columns all values are compared, so it counts as a new row and gets 3.
TEST(RecordStoreTest, aReloadComparesOnlyTheKeyColumnsWhenThereAreSome)
{
    const RowValues pizza{1, QStringLiteral("Pizza")}, pizzaRenamed{1, QStringLiteral("Pinsa")},
        pasta{2, QStringLiteral("Pasta")};
    EXPECT_EQ(idsAfterReload({pizza, pasta}, {pasta, pizzaRenamed}, {0}),
              (std::vector<quint64>{2, 1}));
    EXPECT_EQ(idsAfterReload({pizza, pasta}, {pasta, pizzaRenamed}), (std::vector<quint64>{2, 3}));
}

TEST(RecordStoreTest, equalDecimalsOfOtherScalesAreOneKey)
{
    // 6.5 and 6.50 are equal as decimals, so the read row keeps id 1.
    const RowValues held{*Decimal::fromString(u"6.5")}, read{*Decimal::fromString(u"6.50")};
    EXPECT_EQ(idsAfterReload({held}, {read}), (std::vector<quint64>{1}));
}
