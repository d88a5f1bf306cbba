#include "tests/app/simulation/SimVoteClaims.h"

#include <algorithm>

namespace {

// A vote event that may have made a vote.
bool mayHaveStored(const TSimEvent &event)
{
    return event.is("vote") && (event.stored || event.maybe);
}

// A deletion or change of a vote, named by its voter, dish and the remarks the list showed.
bool namesVote(const TSimEvent &event)
{
    return event.is("delete") || event.is("change");
}

// Every choice of one option or none for each vote from the next one on, no ID twice, that
// takes the most IDs: branch and bound, options before none. Stops once more than limit are
// found.
struct TChoices
{
    const QList<QList<qint64>> &options;
    qsizetype limit;
    QList<qint64> chosen;
    QList<QList<qint64>> best;
    int most = -1;

    void choose(qsizetype next, int taken)
    {
        if (best.size() > limit || taken + (options.size() - next) < most)
            return;
        if (next == options.size()) {
            if (taken > most)
                best.clear();
            most = taken;
            best << chosen;
            return;
        }
        for (qint64 id : options.at(next))
            if (!chosen.contains(id))
                pWith(id, next, taken + 1);
        pWith(TSimVoteClaims::noVote, next, taken);
    }

    void pWith(qint64 id, qsizetype next, int taken)
    {
        chosen << id;
        choose(next + 1, taken);
        chosen.removeLast();
    }
};

} // namespace

TSimVoteClaims::TSimVoteClaims(const QList<TSimEvent> &events, const QSet<qint64> &old,
                               const QList<TSimVoteRow> &stored)
    : m_events(events)
{
    QMap<TGroup, QList<int>> votesOf;
    for (int i = 0; i < m_events.size(); ++i) {
        const TSimEvent &e = m_events.at(i);
        if (mayHaveStored(e))
            votesOf[{e.kuerzel, e.dish, e.remark}] << i;
    }
    const QMap<TGroup, std::set<qint64>> known = fKnownVotes(old, stored);
    for (auto it = votesOf.begin(); it != votesOf.end(); ++it)
        pClaim({std::get<0>(it.key()), std::get<1>(it.key())}, it.value(), known.value(it.key()));
    for (QList<int> &makers : m_makers) {
        std::sort(makers.begin(), makers.end());
        makers.erase(std::unique(makers.begin(), makers.end()), makers.end());
    }
}

// The votes of each voter, dish and remarks that anything showed, but for the old ones.
QMap<TSimVoteClaims::TGroup, std::set<qint64>>
TSimVoteClaims::fKnownVotes(const QSet<qint64> &old, const QList<TSimVoteRow> &stored) const
{
    QMap<TGroup, std::set<qint64>> known;
    for (const TSimEvent &e : m_events) {
        if (mayHaveStored(e))
            known[{e.kuerzel, e.dish, e.remark}].insert(e.ids.begin(), e.ids.end());
        else if (namesVote(e))
            known[{e.kuerzel, e.dish, e.before}].insert(e.vote);
    }
    for (const TSimVoteRow &row : stored)
        known[{row.kuerzel, row.dish, row.remark}].insert(row.id);
    for (std::set<qint64> &votes : known)
        std::erase_if(votes, [&](qint64 id) { return old.contains(id); });
    return known;
}

// The IDs the vote may have made, above the highest one read before it.
QList<qint64> TSimVoteClaims::fOptions(int vote, const std::set<qint64> &known) const
{
    const TSimEvent &v = m_events.at(vote);
    QList<qint64> options;
    const auto offer = [&](qint64 id) {
        if (id > v.highestBefore && known.count(id) != 0 && !options.contains(id))
            options << id;
    };
    if (v.maybe) {
        const qint64 ceiling = fiNextRead(vote);
        for (qint64 id : known)
            if (ceiling < 0 || id <= ceiling)
                offer(id);
        return options;
    }
    for (qint64 id : v.ids)
        offer(id);
    // Deleted or changed (by another workstation of the short name) before its workstation
    // looked for it.
    for (const TSimEvent &e : m_events)
        if (namesVote(e) && e.kuerzel == v.kuerzel && e.dish == v.dish && e.before == v.remark &&
            e.t0 <= v.t1 && e.t1 >= v.t0)
            offer(e.vote);
    return options;
}

// The highest vote ID the workstation read before its next vote; -1: none. A row stored before
// is not above it, unless it was deleted before that read.
qint64 TSimVoteClaims::fiNextRead(int vote) const
{
    for (int i = vote + 1; i < m_events.size(); ++i) {
        const TSimEvent &e = m_events.at(i);
        if (e.is("vote") && e.ws == m_events.at(vote).ws && e.highestBefore >= 0)
            return e.highestBefore;
    }
    return -1;
}

void TSimVoteClaims::pClaim(const TSimPair &pair, const QList<int> &votes,
                            const std::set<qint64> &known)
{
    QList<QList<qint64>> options;
    for (int vote : votes)
        options << fOptions(vote, known);
    TChoices choices{options, mostAlternatives, {}, {}};
    choices.choose(0, 0);
    QList<TClaims> alternatives;
    for (const QList<qint64> &chosen : choices.best) {
        TClaims claims;
        for (qsizetype k = 0; k < votes.size(); ++k) {
            claims[votes.at(k)] = chosen.at(k);
            if (chosen.at(k) != noVote)
                m_makers[chosen.at(k)] << votes.at(k);
        }
        alternatives << claims;
    }
    if (alternatives.size() > mostAlternatives)
        alternatives.clear();
    m_groupsOf[pair] << alternatives;
}

QList<TSimVoteClaims::TClaims> TSimVoteClaims::alternatives(const TSimPair &pair) const
{
    QList<TClaims> all{TClaims()};
    for (const QList<TClaims> &group : m_groupsOf.value(pair)) {
        QList<TClaims> combined;
        for (const TClaims &claims : all)
            for (const TClaims &more : group) {
                TClaims both = claims;
                both.insert(more);
                combined << both;
            }
        if (group.isEmpty() || combined.size() > mostAlternatives)
            return {};
        all = combined;
    }
    return all;
}
