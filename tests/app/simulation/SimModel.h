#pragma once

#include "tests/app/simulation/SimEvent.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <limits>
#include <map>
#include <tuple>
#include <utility>

// A vote as the database holds it.
struct TSimVoteRow
{
    qint64 id = 0;
    QString kuerzel;
    qint64 dish = 0;
    qint64 anzahl = 0;
    QString remark;
    int gedruckt = 0;
};

using TSimPair = QPair<QString, qint64>; // short name, dish

// One field of one row of the menu: table "gerichte" or "anbieter", the row's ID, the field.
struct TSimCell
{
    QString table;
    qint64 row = 0;
    QString field;
    bool operator<(const TSimCell &o) const
    {
        return std::tie(table, row, field) < std::tie(o.table, o.row, o.field);
    }
    bool operator==(const TSimCell &o) const
    {
        return std::tie(table, row, field) == std::tie(o.table, o.row, o.field);
    }
};

// The database at the end of a simulation.
struct TSimSnapshot
{
    QList<TSimVoteRow> votes;
    QMap<TSimPair, QPair<qint64, int>> favourites; // counter sum and number of rows
    QSet<qint64> dishes;
    QSet<qint64> providers;
    QMap<qint64, QString> providerOfDish; // provider name
    QMap<TSimCell, QString> menu;         // the fields the workstations type into
    QStringList dangling;                 // rows pointing at a dish or provider that is gone
};

// The model the simulation checks the database against. It knows the votes present before the
// workstations started and every write they logged, each with the time span in which it
// happened. Writes of one short name and dish whose spans overlap may have happened in any
// order: the database must match one of the orders that the spans allow.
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
    int unverifiedPairs = 0; // too many overlapping writes to try every order

private:
    struct TState
    {
        qint64 row = noRow;
        std::map<qint64, std::pair<qint64, QString>> live; // vote -> its portions and remarks
        bool operator<(const TState &o) const { return row != o.row ? row < o.row : live < o.live; }
        bool operator==(const TState &o) const { return row == o.row && live == o.live; }
    };
    static constexpr qint64 noRow = std::numeric_limits<qint64>::min();
    static constexpr qint64 unknownVote = -1;

    void pAssignVoteIDs();
    void pAssignOpenVotes(const TSimSnapshot &snapshot);
    void pCheckVotes(const TSimSnapshot &snapshot, QStringList &faults) const;
    void pCheckMarks(const TSimSnapshot &snapshot, QStringList &faults) const;
    void pCheckPair(const TSimPair &pair, const TSimSnapshot &snapshot, QStringList &faults);
    QList<const TSimEvent *> fPairEvents(const TSimPair &pair) const;
    QList<const TSimEvent *> fDishDeletions(qint64 dish) const;
    static void pApply(const TSimEvent &event, qint64 vote, const QSet<qint64> &old, TState &state);
    static QString fsState(const TState &state);
    int fiAllowedRows(const TSimPair &pair) const;

    QList<TSimVoteRow> m_seeded;
    QSet<qint64> m_old;
    QList<TSimEvent> m_events;
    QMap<qint64, int> m_createdBy; // vote ID -> index of the vote event that stored it
    QMap<int, qint64> m_voteOf;    // index of a vote event -> its vote (unknownVote: not found)
    QMap<int, int> m_serverOf;
};
