/*
 * Checks a database snapshot of votes and favourites counters against the writes the workstations
 * logged. The constructor sorts the events by start time, and every later step indexes or points
 * into that sorted list, including the vote claims built in check. check starts from the
 * snapshot's dangling entries and flags pairs with more favourites rows than concurrent servers
 * allow. It then checks each vote's origin and content and each ordered mark. Finally, for every
 * short-name and dish pair whose dish still stands, it replays the pair's writes in every order
 * their spans allow and reports the database when it matches none of the outcomes.
 */
#include "tests/app/simulation/SimModel.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

QString describe(const TSimEvent &e)
{
    // Each arg() fills the lowest-numbered marker still open, so the calls run from %1 to %14
    // while the text places them otherwise: h (%14) comes before stored and a, and the cut-off
    // note (%9) trails the line.
    return QStringLiteral(
               "%1 ws%2 [%3..%4] k=%5 d=%6 v=%7 n=%8 r=%10 ids=%11 h=%14 stored=%12 a=%13%9")
        .arg(e.op)
        .arg(e.ws)
        .arg(e.t0)
        .arg(e.t1)
        .arg(e.kuerzel)
        .arg(e.dish)
        .arg(e.vote)
        .arg(e.anzahl)
        .arg(e.maybe ? QStringLiteral(" maybe: ") + e.error : QString())
        .arg(e.remark)
        .arg(e.ids.size())
        .arg(e.stored)
        .arg(e.anbieter)
        .arg(e.highestBefore);
}

// The most writes one cluster may hold before fOutcomes gives up; 7 writes already mean 5040
// orders to try for each earlier state.
constexpr int largestCluster = 7;

} // namespace

TSimModel::TSimModel(QList<TSimVoteRow> seeded, QList<TSimEvent> events)
    : m_seeded(std::move(seeded)), m_events(std::move(events))
{
    // The sort is stable, so writes with the same start keep their logged order. fOutcomes'
    // clustering needs start order, and the pointers and indices taken later rely on this list not
    // changing again.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const TSimEvent &a, const TSimEvent &b) { return a.t0 < b.t0; });
    for (const TSimVoteRow &vote : m_seeded)
        m_old.insert(vote.id);
}

// One row, and one more for each further server on which a workstation of the short name
// made a row for the dish while one on another server was making one.
int TSimModel::fiAllowedRows(const TSimPair &pair) const
{
    QList<const TSimEvent *> making;
    for (const TSimEvent *e : fPairEvents(pair))
        if (e->is("vote") || e->is("star"))
            making << e;
    QSet<int> servers;
    // Each overlapping pair on two servers adds a's server, and the loops see both orders, so both
    // servers enter the set. Overlaps on servers 1 and 2 allow two rows. Without setServers every
    // workstation reads as server 0, so one row is allowed.
    for (const TSimEvent *a : making)
        for (const TSimEvent *b : making)
            if (m_serverOf.value(a->ws) != m_serverOf.value(b->ws) && a->t0 <= b->t1 &&
                b->t0 <= a->t1)
                servers << m_serverOf.value(a->ws);
    return std::max(1, int(servers.size()));
}

QStringList TSimModel::check(const TSimSnapshot &snapshot)
{
    const TSimVoteClaims claims(m_events, m_old, snapshot.votes);
    QStringList faults = snapshot.dangling;
    for (auto it = snapshot.favourites.begin(); it != snapshot.favourites.end(); ++it)
        if (it.value().second > fiAllowedRows(it.key()))
            faults << QStringLiteral("%1 favourites rows for %2 and dish %3")
                          .arg(it.value().second)
                          .arg(it.key().first)
                          .arg(it.key().second);
    pCheckVotes(snapshot, claims, faults);
    pCheckMarks(snapshot, claims, faults);
    // Pairs are gathered from seeded votes, stored votes, counters and logged writes, so a pair
    // whose rows all vanished is still checked.
    std::set<TSimPair> pairs;
    for (const TSimVoteRow &vote : m_seeded + snapshot.votes)
        pairs.insert({vote.kuerzel, vote.dish});
    for (auto it = snapshot.favourites.begin(); it != snapshot.favourites.end(); ++it)
        pairs.insert(it.key());
    for (const TSimEvent &event : m_events)
        if (!event.kuerzel.isEmpty() && event.dish != 0)
            pairs.insert({event.kuerzel, event.dish});
    for (const TSimPair &pair : pairs)
        if (snapshot.dishes.contains(pair.second))
            pCheckPair(pair, snapshot, claims, faults);
    return faults;
}

// Every vote was cast by a workstation and holds what its voter stored or last changed.
void TSimModel::pCheckVotes(const TSimSnapshot &snapshot, const TSimVoteClaims &claims,
                            QStringList &faults) const
{
    QMap<qint64, TSimVoteRow> seeded;
    for (const TSimVoteRow &vote : m_seeded)
        seeded[vote.id] = vote;
    for (const TSimVoteRow &vote : snapshot.votes) {
        QList<QPair<qint64, QString>> allowed;
        QString kuerzel;
        qint64 dish = 0;
        // A seeded vote may hold its seeded content, and a new one may hold the content of the
        // first event claimed to have made it. A vote that neither explains is reported once, and
        // its content is not judged.
        if (seeded.contains(vote.id)) {
            const TSimVoteRow &s = seeded[vote.id];
            allowed << qMakePair(s.anzahl, s.remark);
            kuerzel = s.kuerzel;
            dish = s.dish;
        } else if (const QList<int> makers = claims.makersOf(vote.id); !makers.isEmpty()) {
            const TSimEvent &e = m_events.at(makers.first());
            allowed << qMakePair(e.anzahl, e.remark);
            kuerzel = e.kuerzel;
            dish = e.dish;
        } else {
            faults << QStringLiteral("vote %1 of %2 (dish %3 x%4 '%5') was cast by no workstation")
                          .arg(vote.id)
                          .arg(vote.kuerzel)
                          .arg(vote.dish)
                          .arg(vote.anzahl)
                          .arg(vote.remark);
            continue;
        }
        // Every change of this vote by the same short name adds its result, whatever its time, so
        // the vote may hold any value its voter set.
        for (const TSimEvent &e : m_events)
            if (e.is("change") && e.vote == vote.id && e.kuerzel == kuerzel)
                allowed << qMakePair(e.anzahl, e.remark);
        if (vote.kuerzel != kuerzel || vote.dish != dish ||
            !allowed.contains(qMakePair(vote.anzahl, vote.remark)))
            faults << QStringLiteral("vote %1 holds %2 dish %3 x%4 '%5', which its voter never "
                                     "stored")
                          .arg(vote.id)
                          .arg(vote.kuerzel)
                          .arg(vote.dish)
                          .arg(vote.anzahl)
                          .arg(vote.remark);
    }
}

// A vote is marked as ordered only when a printed or sent list showed it, or a provider's mark
// was toggled after it was cast.
void TSimModel::pCheckMarks(const TSimSnapshot &snapshot, const TSimVoteClaims &claims,
                            QStringList &faults) const
{
    for (const TSimVoteRow &vote : snapshot.votes) {
        if (vote.gedruckt != 1)
            continue;
        const QList<int> makers = claims.makersOf(vote.id);
        // With no maker the cast time is the smallest value, so any toggle of the dish's provider
        // explains the mark.
        const qint64 cast =
            makers.isEmpty() ? std::numeric_limits<qint64>::min() : m_events.at(makers.first()).t0;
        const bool explained =
            std::any_of(m_events.begin(), m_events.end(), [&](const TSimEvent &e) {
                return (e.is("print") && e.ids.contains(vote.id)) ||
                       (e.is("toggle") && e.t1 > cast &&
                        e.provider == snapshot.providerOfDish.value(vote.dish));
            });
        if (!explained)
            faults << QStringLiteral("vote %1 is marked as ordered but was never printed or sent")
                          .arg(vote.id);
    }
}

QList<const TSimEvent *> TSimModel::fPairEvents(const TSimPair &pair) const
{
    QList<const TSimEvent *> events;
    for (const TSimEvent &e : m_events) {
        // This takes the pair's own ops plus every emptyAll and emptyOld whatever their pair,
        // because pApply clears votes for those. The result keeps m_events' start order.
        const bool ofPair = e.kuerzel == pair.first && e.dish == pair.second;
        if ((ofPair && (e.is("vote") || e.is("delete") || e.is("change") || e.is("star") ||
                        e.is("loeschen"))) ||
            e.is("emptyAll") || e.is("emptyOld"))
            events << &e;
    }
    return events;
}

// A dish's deletions and those of the provider a workstation made it for (dishes keep their
// provider): where a counter row of a dish still there went.
QList<const TSimEvent *> TSimModel::fDishDeletions(qint64 dish) const
{
    qint64 provider = 0;
    // The loop keeps the last saveDish of the dish; with none, the provider stays 0 and no
    // provider deletion is listed.
    for (const TSimEvent &e : m_events)
        if (e.is("saveDish") && e.dish == dish)
            provider = e.anbieter;
    QList<const TSimEvent *> deletions;
    for (const TSimEvent &e : m_events)
        if ((e.is("deleteDish") && e.dish == dish) ||
            (e.is("deleteProvider") && provider != 0 && e.anbieter == provider))
            deletions << &e;
    return deletions;
}

void TSimModel::pApply(const TSimEvent &event, qint64 vote, const QSet<qint64> &old, TState &state)
{
    // Deleting or changing a vote moves the counter by the portions the vote holds, where a
    // counter row is.
    const auto moveCounter = [&](qint64 by) {
        if (state.row != noRow)
            state.row += by;
    };
    const auto found = state.live.find(event.vote);
    if (event.is("vote")) {
        // A vote creates the counter row if it is missing and adds its portions. The vote enters
        // live only when a vote ID is claimed, and try_emplace leaves an existing entry alone.
        state.row = (state.row == noRow ? 0 : state.row) + event.anzahl;
        if (vote != TSimVoteClaims::noVote)
            state.live.try_emplace(vote, event.anzahl, event.remark);
    } else if (event.is("delete")) {
        if (found != state.live.end()) {
            moveCounter(-found->second.first);
            state.live.erase(found);
        }
    } else if (event.is("change")) {
        // A change applies only while the vote still carries the remark the change read. For
        // example, going from 3 portions "a" to 5 portions "b" moves the counter by 2, and a later
        // delete then takes back 5.
        if (found != state.live.end() && found->second.second == event.before) {
            moveCounter(event.anzahl - found->second.first);
            found->second = {event.anzahl, event.remark};
        }
    } else if (event.is("star")) {
        if (state.row == noRow)
            state.row = 0;
    } else if (event.is("loeschen")) {
        // Removing the counter row leaves the votes in place; later deletes and changes then move
        // no counter.
        state.row = noRow;
    } else if (event.is("emptyAll")) {
        state.live.clear();
    } else if (event.is("emptyOld")) {
        std::erase_if(state.live, [&](const auto &entry) { return old.contains(entry.first); });
    }
}

QString TSimModel::fsState(const TState &state)
{
    QStringList ids;
    for (const auto &[id, vote] : state.live)
        ids << QStringLiteral("%1 x%2 '%3'").arg(id).arg(vote.first).arg(vote.second);
    return QStringLiteral("counter %1, votes {%2}")
        .arg(state.row == noRow ? QStringLiteral("none") : QString::number(state.row),
             ids.join(u','));
}

// The counter and the votes of the pair after its writes, in every order their time spans allow,
// with each vote event's vote as claimed; none when too many writes overlap to try every order.
std::optional<std::set<TSimModel::TState>>
TSimModel::fOutcomes(const TSimPair &pair, const QList<const TSimEvent *> &events,
                     const TSimVoteClaims::TClaims &claims) const
{
    // Events point into m_events, so the pointer difference is the event's index, which is the key
    // the claims use.
    const auto indexOf = [&](const TSimEvent *e) { return int(e - m_events.constData()); };
    const auto voteOf = [&](const TSimEvent *e) {
        return claims.value(indexOf(e), TSimVoteClaims::noVote);
    };
    TState start;
    for (const TSimVoteRow &vote : m_seeded)
        if (vote.kuerzel == pair.first && vote.dish == pair.second)
            start.live[vote.id] = {vote.anzahl, vote.remark};
    std::set<TState> states{start};

    qsizetype i = 0;
    // Consecutive events join a cluster while each starts no later than the latest end so far:
    // spans 10..20, 15..30, 25..40 and 50..60 make one cluster of three and one of one. Only
    // writes within a cluster are reordered.
    while (i < events.size()) {
        QList<const TSimEvent *> cluster{events.at(i)};
        qint64 end = events.at(i)->t1;
        for (++i; i < events.size() && events.at(i)->t0 <= end; ++i) {
            cluster << events.at(i);
            end = std::max(end, events.at(i)->t1);
        }
        // A vote event that stored nothing.
        cluster.removeIf(
            [&](const TSimEvent *e) { return e->is("vote") && !claims.contains(indexOf(e)); });
        if (cluster.size() > largestCluster)
            return std::nullopt;
        // Starting from the sorted order, next_permutation visits every ordering of the cluster
        // once.
        std::vector<int> order(cluster.size());
        std::iota(order.begin(), order.end(), 0);
        std::set<TState> next;
        do {
            bool possible = true;
            // An order is kept only if each later-placed write ended no earlier than each
            // earlier-placed one started. So 25..30 cannot come before 10..20, since 20 is below
            // 25.
            for (size_t a = 0; a < order.size() && possible; ++a)
                for (size_t b = a + 1; b < order.size() && possible; ++b)
                    possible = cluster.at(order[b])->t1 >= cluster.at(order[a])->t0;
            if (!possible)
                continue;
            for (const TState &state : states) {
                std::set<TState> branch{state};
                for (int k : order) {
                    const TSimEvent &e = *cluster.at(k);
                    std::set<TState> after;
                    for (TState s : branch) {
                        // An error left open whether the write happened; a vote found in
                        // the database did.
                        if (e.maybe && voteOf(&e) == TSimVoteClaims::noVote)
                            after.insert(s);
                        // pApply works on the copy s, so the unapplied state inserted just before
                        // stays as it was.
                        pApply(e, voteOf(&e), m_old, s);
                        after.insert(s);
                    }
                    branch = after;
                }
                next.insert(branch.begin(), branch.end());
            }
        } while (std::next_permutation(order.begin(), order.end()));
        states = next;
    }
    return states;
}

// The short name's counter for the dish and its votes of the dish, against every order of the
// writes that their time spans allow and every way in which the votes may have been made.
void TSimModel::pCheckPair(const TSimPair &pair, const TSimSnapshot &snapshot,
                           const TSimVoteClaims &claims, QStringList &faults)
{
    const QList<const TSimEvent *> events = fPairEvents(pair);
    // Each alternative is one way the vote events may have made the votes; the database may match
    // any of them.
    const QList<TSimVoteClaims::TClaims> alternatives = claims.alternatives(pair);
    std::set<TState> states;
    for (const TSimVoteClaims::TClaims &claimed : alternatives) {
        const std::optional<std::set<TState>> outcomes = fOutcomes(pair, events, claimed);
        // If any one alternative is too large, the whole pair is marked unverified and nothing is
        // reported for it.
        if (!outcomes) {
            ++unverifiedPairs;
            return;
        }
        states.insert(outcomes->begin(), outcomes->end());
    }
    if (alternatives.isEmpty()) {
        ++unverifiedPairs;
        return;
    }

    // Without a favourites row, the actual counter stays noRow, which matches states where no row
    // was made or one was removed; the row count plays no part here.
    TState actual;
    const auto favourite = snapshot.favourites.find(pair);
    if (favourite != snapshot.favourites.end())
        actual.row = favourite.value().first;
    for (const TSimVoteRow &vote : snapshot.votes)
        if (vote.kuerzel == pair.first && vote.dish == pair.second)
            actual.live[vote.id] = {vote.anzahl, vote.remark};
    ++checkedPairs;
    if (states.count(actual))
        return;
    QStringList lines{QStringLiteral("%1 and dish %2: the database holds %3; possible were:")
                          .arg(pair.first)
                          .arg(pair.second)
                          .arg(fsState(actual))};
    // At most four possible states are listed, followed by every write of the pair and the
    // deletions that could account for a missing counter row.
    int shown = 0;
    for (const TState &state : states)
        if (shown++ < 4)
            lines << QStringLiteral("  ") + fsState(state);
    lines << QStringLiteral("  after:");
    for (const TSimEvent *e : events)
        lines << QStringLiteral("    ") + describe(*e);
    lines << QStringLiteral("  deletions of the dish or of the provider it was made for:");
    for (const TSimEvent *e : fDishDeletions(pair.second))
        lines << QStringLiteral("    ") + describe(*e);
    faults << lines.join(u'\n');
}
