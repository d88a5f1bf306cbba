#pragma once

#include "tests/app/simulation/SimEvent.h"
#include "tests/app/simulation/SimSnapshot.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <set>
#include <tuple>

// Which stored vote each vote event of a simulation made. The votes of one voter, dish and
// remarks are told apart by their IDs only, and several workstations of one short name may
// repeat the same list row at once, so a vote's row is found by a matching:
// - a vote that stored one takes an ID it found afterwards (its candidates), or one that a
//   deletion or change named which may have come before it looked;
// - a vote cut off by an error takes any ID of its voter, dish and remarks that the database, a
//   deletion, a change or another vote's look showed, but only where its row can be: above the
//   highest ID its workstation read before it and not above the one read before that
//   workstation's next vote; or none, stored or not.
// No ID is taken twice, and as many as can be are taken: each of them was made by one of these
// votes. Where that leaves a choice, every choice is an alternative.
class TSimVoteClaims
{
public:
    using TClaims = QMap<int, qint64>;   // index of a vote event that may have stored -> its vote
    static constexpr qint64 noVote = -1; // stored or cut off, its row not found
    static constexpr int mostAlternatives = 64;

    // events sorted by their start; old: the votes there before the workstations started;
    // stored: the votes at the end.
    TSimVoteClaims(const QList<TSimEvent> &events, const QSet<qint64> &old,
                   const QList<TSimVoteRow> &stored);

    // Every way in which the vote events of the short name and dish may have made the votes;
    // empty when there are more than mostAlternatives.
    QList<TClaims> alternatives(const TSimPair &pair) const;
    // The vote events that made the vote in one of the alternatives, the first to start first.
    QList<int> makersOf(qint64 vote) const { return m_makers.value(vote); }

private:
    using TGroup = std::tuple<QString, qint64, QString>; // short name, dish, remarks

    QMap<TGroup, std::set<qint64>> fKnownVotes(const QSet<qint64> &old,
                                               const QList<TSimVoteRow> &stored) const;
    QList<qint64> fOptions(int vote, const std::set<qint64> &known) const;
    qint64 fiNextRead(int vote) const;
    void pClaim(const TSimPair &pair, const QList<int> &votes, const std::set<qint64> &known);

    const QList<TSimEvent> &m_events;
    QMap<TSimPair, QList<QList<TClaims>>> m_groupsOf; // each group's alternatives; none: too many
    QMap<qint64, QList<int>> m_makers;
};
