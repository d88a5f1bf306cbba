#pragma once

#include "tests/app/simulation/SimEvent.h"
#include "tests/app/simulation/SimSnapshot.h"
#include "tests/app/simulation/SimVoteClaims.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

// The model the simulation checks the database against. It knows the votes present before the
// workstations started and every write they logged, each with the time span in which it
// happened. Writes of one short name and dish whose spans overlap may have happened in any
// order: the database must match one of the orders that the spans allow, for one of the ways
// in which the vote events may have made the votes.
class TSimModel
{
public:
    TSimModel(QList<TSimVoteRow> seeded, QList<TSimEvent> events);

    // The server each workstation wrote on (workstation number -> server); none: one server.
    // Row locks are per server on a cluster, so one short name writing on two servers in the
    // same instant may leave one favourites row for a dish on each.
    void setServers(QMap<int, int> serverOf) { m_serverOf = std::move(serverOf); }

    // Every way in which the database differs from the model; empty when it matches.
    QStringList check(const TSimSnapshot &snapshot);

    int checkedPairs = 0;
    int unverifiedPairs = 0; // too many overlapping writes, or ways to make the votes, to try

private:
    struct TState
    {
        qint64 row = noRow;
        std::map<qint64, std::pair<qint64, QString>> live; // vote -> its portions and remarks
        bool operator<(const TState &o) const { return row != o.row ? row < o.row : live < o.live; }
        bool operator==(const TState &o) const { return row == o.row && live == o.live; }
    };
    static constexpr qint64 noRow = std::numeric_limits<qint64>::min();

    void pCheckVotes(const TSimSnapshot &snapshot, const TSimVoteClaims &claims,
                     QStringList &faults) const;
    void pCheckMarks(const TSimSnapshot &snapshot, const TSimVoteClaims &claims,
                     QStringList &faults) const;
    void pCheckPair(const TSimPair &pair, const TSimSnapshot &snapshot,
                    const TSimVoteClaims &claims, QStringList &faults);
    std::optional<std::set<TState>> fOutcomes(const TSimPair &pair,
                                              const QList<const TSimEvent *> &events,
                                              const TSimVoteClaims::TClaims &claims) const;
    QList<const TSimEvent *> fPairEvents(const TSimPair &pair) const;
    QList<const TSimEvent *> fDishDeletions(qint64 dish) const;
    static void pApply(const TSimEvent &event, qint64 vote, const QSet<qint64> &old, TState &state);
    static QString fsState(const TState &state);
    int fiAllowedRows(const TSimPair &pair) const;

    QList<TSimVoteRow> m_seeded;
    QSet<qint64> m_old;
    QList<TSimEvent> m_events;
    QMap<int, int> m_serverOf;
};
