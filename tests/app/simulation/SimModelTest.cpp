#include "tests/app/simulation/SimModel.h"

#include <gtest/gtest.h>

namespace {

TSimEvent timed(const char *op, int ws, qint64 t0, qint64 t1)
{
    TSimEvent e;
    e.op = QString::fromLatin1(op);
    e.ws = ws;
    e.t0 = t0;
    e.t1 = t1;
    return e;
}

// A repeat of the list row with the remarks "w1n4": one portion of dish 7.
TSimEvent repeat(int ws, qint64 t0, qint64 t1, const char *kuerzel)
{
    TSimEvent e = timed("vote", ws, t0, t1);
    e.kuerzel = QString::fromLatin1(kuerzel);
    e.dish = 7;
    e.anzahl = 1;
    e.remark = QStringLiteral("w1n4");
    return e;
}

TSimVoteRow repeatRow(qint64 id, const char *kuerzel)
{
    return {id, QString::fromLatin1(kuerzel), 7, 1, QStringLiteral("w1n4"), 0};
}

QStringList checked(const QList<TSimEvent> &events, const QList<TSimVoteRow> &votes,
                    const TSimPair &pair, qint64 counter)
{
    TSimSnapshot snapshot;
    snapshot.votes = votes;
    snapshot.favourites = {{pair, {counter, 1}}};
    snapshot.dishes = {pair.second};
    return TSimModel({}, events).check(snapshot);
}

} // namespace

// A vote cut off by a lost connection may have been stored (and its counter raised) before the
// error came: the model allows both outcomes, and attributes the vote row by its remarks.
TEST(SimModelTest, AVoteCutOffByAnErrorMayOrMayNotHaveBeenStored)
{
    TSimEvent vote;
    vote.op = QStringLiteral("vote");
    vote.t0 = 10;
    vote.t1 = 20;
    vote.kuerzel = QStringLiteral("EMIL");
    vote.dish = 7;
    vote.anzahl = 2;
    vote.remark = QStringLiteral("w5n1");
    vote.maybe = true;
    const TSimVoteRow row{41, vote.kuerzel, vote.dish, vote.anzahl, vote.remark, 0};
    const struct
    {
        QList<TSimVoteRow> votes;
        QMap<TSimPair, QPair<qint64, int>> favourites;
        bool agrees;
    } cases[] = {
        {{}, {}, true},                               // not stored
        {{row}, {{{vote.kuerzel, 7}, {2, 1}}}, true}, // stored
        {{}, {{{vote.kuerzel, 7}, {2, 1}}}, true},    // stored, then emptied elsewhere
        {{row}, {}, false},                           // a vote without its portions
        {{}, {{{vote.kuerzel, 7}, {4, 1}}}, false},   // counted twice
    };
    for (const auto &c : cases) {
        TSimSnapshot snapshot;
        snapshot.votes = c.votes;
        snapshot.favourites = c.favourites;
        snapshot.dishes = {7};
        TSimEvent emptied;
        emptied.op = QStringLiteral("emptyAll");
        emptied.t0 = 30;
        emptied.t1 = 40;
        QList<TSimEvent> events{vote};
        if (c.votes.isEmpty() && !c.favourites.isEmpty())
            events << emptied;
        TSimModel model({}, events);
        const QStringList faults = model.check(snapshot);
        EXPECT_EQ(faults.isEmpty(), c.agrees) << faults.join(u'\n').toStdString();
    }
}

// A counter row gone while its dish still stands: the fault names the deletions that may have
// taken it, of the dish and of the provider a workstation made it for, and no other.
TEST(SimModelTest, ACounterRowGoneWithItsDishStandingNamesTheDeletionsThatMayHaveTakenIt)
{
    const auto event = [](const char *op, qint64 t, qint64 dish, qint64 anbieter) {
        TSimEvent e;
        e.op = QString::fromLatin1(op);
        e.t0 = t;
        e.t1 = t + 5;
        e.dish = dish;
        e.anbieter = anbieter;
        return e;
    };
    TSimEvent vote = event("vote", 20, 7, 0);
    vote.kuerzel = QStringLiteral("BERT");
    vote.anzahl = 3;
    vote.stored = true;
    const QList<TSimEvent> events{event("saveDish", 10, 7, 4), vote,
                                  event("deleteProvider", 30, 0, 4),
                                  event("deleteProvider", 40, 0, 5), event("deleteDish", 50, 7, 0)};
    TSimSnapshot snapshot;
    snapshot.dishes = {7};
    const QStringList faults = TSimModel({}, events).check(snapshot);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QStringLiteral("deleteProvider ws0 [30..35]")));
    EXPECT_FALSE(faults.first().contains(QStringLiteral("deleteProvider ws0 [40..45]")));
    EXPECT_TRUE(faults.first().contains(QStringLiteral("deleteDish ws0 [50..55]")));
}

// Changing a vote moves its voter's counter by the difference of the portions and deleting it
// takes back the portions it holds then.
TEST(SimModelTest, ChangingOrDeletingAVoteMovesTheCounterByItsPortions)
{
    const auto event = [](const char *op, qint64 t, qint64 anzahl, const char *remark,
                          const char *before) {
        TSimEvent e;
        e.op = QString::fromLatin1(op);
        e.t0 = t;
        e.t1 = t + 5;
        e.kuerzel = QStringLiteral("EMIL");
        e.dish = 7;
        e.vote = 41;
        e.anzahl = anzahl;
        e.remark = QString::fromLatin1(remark);
        e.before = QString::fromLatin1(before);
        return e;
    };
    TSimEvent vote = event("vote", 10, 3, "a", "");
    vote.ids = {41};
    vote.stored = true;
    const QList<TSimEvent> changed{vote, event("change", 20, 5, "b", "a")};
    const QList<TSimEvent> deleted = changed + QList<TSimEvent>{event("delete", 30, 0, "", "b")};
    const TSimVoteRow row{41, QStringLiteral("EMIL"), 7, 5, QStringLiteral("b"), 0};
    const struct
    {
        QList<TSimEvent> events;
        QList<TSimVoteRow> votes;
        qint64 counter;
        bool agrees;
    } cases[] = {
        // agrees; the change left the counter
        {changed, {row}, 5, true},
        {changed, {row}, 3, false},
        // agrees; one portion or the portions first voted taken back; the change left the counter
        {deleted, {}, 0, true},
        {deleted, {}, 2, false},
        {deleted, {}, -2, false},
    };
    for (const auto &c : cases) {
        TSimSnapshot snapshot;
        snapshot.votes = c.votes;
        snapshot.favourites = {{{QStringLiteral("EMIL"), 7}, {c.counter, 1}}};
        snapshot.dishes = {7};
        const QStringList faults = TSimModel({}, c.events).check(snapshot);
        EXPECT_EQ(faults.isEmpty(), c.agrees) << c.counter << faults.join(u'\n').toStdString();
    }
}

// Two workstations of one short name repeat one list row at once, one inside the other's time
// span: the inner one found only the first vote, the outer one both. Each vote event made a vote
// of its own among those it found.
TEST(SimModelTest, VotesRepeatedAtOnceByOneShortNameEachTakeAVoteOfTheirOwnAmongThoseTheyFound)
{
    TSimEvent outer = repeat(2, 10, 50, "CARL");
    outer.ids = {61, 62};
    outer.stored = true;
    TSimEvent inner = repeat(3, 20, 30, "CARL");
    inner.ids = {61};
    inner.stored = true;
    const struct
    {
        const char *what;
        QList<TSimVoteRow> votes;
        qint64 counter;
        bool agrees;
    } cases[] = {
        {"both stored", {repeatRow(61, "CARL"), repeatRow(62, "CARL")}, 2, true},
        {"counted once", {repeatRow(61, "CARL"), repeatRow(62, "CARL")}, 1, false},
        {"one vote lost", {repeatRow(61, "CARL")}, 2, false},
        {"a third vote",
         {repeatRow(61, "CARL"), repeatRow(62, "CARL"), repeatRow(63, "CARL")},
         2,
         false},
    };
    for (const auto &c : cases) {
        const QStringList faults =
            checked({outer, inner}, c.votes, {QStringLiteral("CARL"), 7}, c.counter);
        EXPECT_EQ(faults.isEmpty(), c.agrees) << c.what << '\n' << faults.join(u'\n').toStdString();
    }
}

// A workstation repeats one list row twice, each time cut off by an error, and the whole list is
// emptied in between; vote 45 of that row is deleted later. The first repeat's row, had it made
// one, is not above 44, the highest ID the workstation read before its second repeat: vote 45 is
// the second's. Where no later read bounds the first (the second repeat came from another
// workstation of the short name), either may have made it.
TEST(SimModelTest, AVoteCutOffByAnErrorClaimsOnlyAVoteWhereItsRowCanBe)
{
    const struct
    {
        const char *what;
        int secondWs;
        qint64 counter;
        bool agrees;
    } cases[] = {
        {"the first stored nothing", 4, 0, true},
        {"the first's vote was emptied", 4, 1, true},
        {"vote 45 taken for the first's", 4, 2, false},
        {"unbounded: vote 45 the first's", 5, 2, true},
        {"unbounded: counted thrice", 5, 3, false},
    };
    for (const auto &c : cases) {
        TSimEvent first = repeat(4, 40, 50, "EMIL");
        first.highestBefore = 41;
        first.maybe = true;
        first.error = QStringLiteral("DatabaseError: Deadlock found");
        TSimEvent second = first;
        second.ws = c.secondWs;
        second.t0 = 70;
        second.t1 = 80;
        second.highestBefore = 44;
        TSimEvent deletion = timed("delete", 4, 90, 95);
        deletion.kuerzel = first.kuerzel;
        deletion.dish = first.dish;
        deletion.vote = 45;
        deletion.before = first.remark;
        const QList<TSimEvent> events{first, timed("emptyAll", 1, 55, 60), second, deletion};
        const QStringList faults = checked(events, {}, {QStringLiteral("EMIL"), 7}, c.counter);
        EXPECT_EQ(faults.isEmpty(), c.agrees) << c.what << '\n' << faults.join(u'\n').toStdString();
    }
}
