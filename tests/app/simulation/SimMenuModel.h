#pragma once

#include "tests/app/simulation/SimEvent.h"
#include "tests/app/simulation/SimSnapshot.h"

#include <optional>

// The model the simulation checks the menu against. Every value a workstation types into a
// dish or provider is one no one typed before, so where it shows tells for which row and field
// it was typed. The rules:
// - the keys a person types for a row go into that row, and a typed value shows only in the
//   field of the row the person chose; a refused save's value shows nowhere;
// - the accepted saves of one field of one row form one chain: each began from the value the
//   one before left, the first from a value no save of the field typed. Two accepted saves
//   that began from the same value mean that one overwrote the other unseen. The database
//   holds the chain's last value, or the row is gone and a deletion of it (or of its provider)
//   ended after each accepted save began;
// - a refused save had its reason: its row was deleted, a save of the same field that began
//   from the same value came first, or the program said the row was locked;
// - a new dish or provider whose save was accepted is there, or was deleted afterwards.
// A save cut off by an error may or may not have happened.
class TSimMenuModel
{
public:
    explicit TSimMenuModel(QList<TSimEvent> events);

    // Every way in which the database's menu differs from the model; empty when it matches.
    QStringList check(const TSimSnapshot &snapshot);

    // What the workstations' edits met, for the run's figures.
    int typed = 0;
    int accepted = 0;
    int refusedDeleted = 0;
    int refusedChanged = 0;
    int refusedLocked = 0;
    int stoppedAsDeleted = 0; // told on the click into the field that the row is gone
    int sameFieldOverlaps = 0;
    int otherFieldOverlaps = 0;

private:
    static TSimCell fCell(const TSimEvent &edit);
    static TSimCell fChosenCell(const TSimEvent &edit);
    static bool fbSavedAstray(const TSimEvent &edit);
    static bool fbTypedHere(const QList<const TSimEvent *> &saves, const QString &value);
    static bool fbRowThere(const TSimCell &cell, const TSimSnapshot &snapshot);
    QList<const TSimEvent *> fDeletions(const TSimEvent &save) const;
    bool fbDeletedAfter(const TSimEvent &save) const;
    bool fbChain(const QList<const TSimEvent *> &saves, QList<bool> &used,
                 const std::optional<QString> &current,
                 const std::optional<QString> &inDatabase) const;
    void pCheckTypedValues(const TSimSnapshot &snapshot, QStringList &faults) const;
    void pCheckCell(const TSimCell &cell, const QList<const TSimEvent *> &saves,
                    const TSimSnapshot &snapshot, QStringList &faults);
    void pCheckNewRows(const TSimSnapshot &snapshot, QStringList &faults) const;
    void pCountOverlaps();

    QList<TSimEvent> m_events;
    QMap<QString, const TSimEvent *> m_typedBy; // typed value -> the save that typed it
    QMap<TSimCell, QList<const TSimEvent *>> m_saves;
};
