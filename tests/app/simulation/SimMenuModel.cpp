/*
 * Checks a simulation's menu edits, as logged by the workstations, against the database snapshot
 * taken at the end. The constructor groups the edits that typed a value by that value and by the
 * cell (table, row, field) their keys went into, and counts typed, stopped, accepted and
 * overlapping edits. check then reports saves that went into another row than chosen, typed values
 * found in a wrong cell or left by a refused save, refusals without a reason, cells whose value no
 * order of their saves produces, and rows that vanished with no later deletion. The groups hold
 * pointers into m_events, which must stay unchanged once the constructor has run.
 */
#include "tests/app/simulation/SimMenuModel.h"

#include <algorithm>

namespace {

// An edit whose value is empty was stopped because its row was deleted; only edits that typed
// something count here.
bool isEdit(const TSimEvent &event)
{
    return (event.is("editDish") || event.is("editProvider")) && !event.value.isEmpty();
}

// saveDish counts too, so that new-dish saves find dish deletions.
bool ofDish(const TSimEvent &event)
{
    return event.is("editDish") || event.is("saveDish");
}

// Refused for certain: neither accepted nor left open by an error.
bool refused(const TSimEvent &save)
{
    return !save.stored && !save.maybe;
}

// For example "dish 12 " followed by the field; any table other than gerichte is described as
// provider.
QString describe(const TSimCell &cell)
{
    return QStringLiteral("%1 %2 %3")
        .arg(cell.table == QStringLiteral("gerichte") ? QStringLiteral("dish")
                                                      : QStringLiteral("provider"))
        .arg(cell.row)
        .arg(cell.field);
}

// For example "editDish ws2 [100..250] 'old' -> 'new' accepted"; when the outcome was left open, "
// maybe: " and the error follow.
QString describe(const TSimEvent &save)
{
    return QStringLiteral("%1 ws%2 [%3..%4] '%5' -> '%6' %7%8")
        .arg(save.op)
        .arg(save.ws)
        .arg(save.t0)
        .arg(save.t1)
        .arg(save.before, save.value,
             save.stored ? QStringLiteral("accepted") : QStringLiteral("refused"),
             save.maybe ? QStringLiteral(" maybe: ") + save.error : QString());
}

} // namespace

TSimMenuModel::TSimMenuModel(QList<TSimEvent> events) : m_events(std::move(events))
{
    for (const TSimEvent &event : m_events) {
        // Empty values count as stopped, others as typed.
        if (event.is("editDish") || event.is("editProvider")) {
            if (event.value.isEmpty())
                ++stoppedAsDeleted;
            else
                ++typed;
        }
        if (!isEdit(event))
            continue;
        // A value typed by more than one edit keeps only the last of them, so pCheckTypedValues
        // sees only that one.
        m_typedBy[event.value] = &event;
        // Saves grouped by the cell the keys went into, in log order.
        m_saves[fCell(event)] << &event;
        if (event.stored)
            ++accepted;
    }
    pCountOverlaps();
}

TSimCell TSimMenuModel::fCell(const TSimEvent &edit)
{
    // Dish events name their row by dish, all others by anbieter.
    return ofDish(edit) ? TSimCell{QStringLiteral("gerichte"), edit.dish, edit.field}
                        : TSimCell{QStringLiteral("anbieter"), edit.anbieter, edit.field};
}

// The field of the row the person chose.
TSimCell TSimMenuModel::fChosenCell(const TSimEvent &edit)
{
    TSimCell cell = fCell(edit);
    cell.row = edit.chosen;
    return cell;
}

// An accepted save whose keys went into another row than the person chose.
bool TSimMenuModel::fbSavedAstray(const TSimEvent &edit)
{
    // For example chosen 5 while the keys went into dish 7, and the save was accepted.
    return isEdit(edit) && edit.stored && edit.chosen != fCell(edit).row;
}

// A value some save of the field typed: a chain does not start from it. A value typed into
// another field and found here is a fault of its own.
bool TSimMenuModel::fbTypedHere(const QList<const TSimEvent *> &saves, const QString &value)
{
    return std::any_of(saves.begin(), saves.end(),
                       [&](const TSimEvent *save) { return save->value == value; });
}

bool TSimMenuModel::fbRowThere(const TSimCell &cell, const TSimSnapshot &snapshot)
{
    return cell.table == QStringLiteral("gerichte") ? snapshot.dishes.contains(cell.row)
                                                    : snapshot.providers.contains(cell.row);
}

QList<const TSimEvent *> TSimMenuModel::fDeletions(const TSimEvent &save) const
{
    QList<const TSimEvent *> deletions;
    // A dish deletion only counts for saves of that very dish; a provider deletion counts for any
    // save with the same anbieter, dish saves included.
    for (const TSimEvent &e : m_events)
        if ((e.is("deleteDish") && ofDish(save) && e.dish == save.dish) ||
            (e.is("deleteProvider") && e.anbieter == save.anbieter))
            deletions << &e;
    return deletions;
}

bool TSimMenuModel::fbDeletedAfter(const TSimEvent &save) const
{
    const QList<const TSimEvent *> deletions = fDeletions(save);
    // The deletion counts as after when it ended no earlier than the save began, so overlapping
    // spans count too.
    return std::any_of(deletions.begin(), deletions.end(),
                       [&](const TSimEvent *deletion) { return deletion->t1 >= save.t0; });
}

QStringList TSimMenuModel::check(const TSimSnapshot &snapshot)
{
    QStringList faults;
    for (const TSimEvent &e : m_events)
        if (fbSavedAstray(e))
            faults << QStringLiteral("keys typed for %1 went into %2 and were saved: %3")
                          .arg(describe(fChosenCell(e)), describe(fCell(e)), describe(e));
    pCheckTypedValues(snapshot, faults);
    // Keys that went into no row at all made a new one, which the check above reports.
    for (auto it = m_saves.begin(); it != m_saves.end(); ++it)
        if (it.key().row != 0)
            pCheckCell(it.key(), it.value(), snapshot, faults);
    pCheckNewRows(snapshot, faults);
    return faults;
}

void TSimMenuModel::pCheckTypedValues(const TSimSnapshot &snapshot, QStringList &faults) const
{
    for (auto it = snapshot.menu.begin(); it != snapshot.menu.end(); ++it) {
        // Values no edit typed are skipped, as are values whose save went astray, which check has
        // already reported.
        const TSimEvent *save = m_typedBy.value(it.value());
        if (!save || fbSavedAstray(*save))
            continue;
        // The value sits in a cell other than the one the person chose for it.
        if (!(fChosenCell(*save) == it.key()))
            faults << QStringLiteral("'%1', typed for %2, is in %3: %4")
                          .arg(it.value(), describe(fChosenCell(*save)), describe(it.key()),
                               describe(*save));
        else if (refused(*save))
            faults << QStringLiteral("'%1' is in %2, but its save was refused: %3")
                          .arg(it.value(), describe(it.key()), describe(*save));
    }
}

// Whether the saves of one field that are not refused can form a chain from `current` (none:
// the field's value before anything was typed into it) that takes in every accepted one and
// ends with the value in the database (none: the row is gone).
bool TSimMenuModel::fbChain(const QList<const TSimEvent *> &saves, QList<bool> &used,
                            const std::optional<QString> &current,
                            const std::optional<QString> &inDatabase) const
{
    // Worked case: A turns the initial value into x and is accepted, B turns x into y and is
    // maybe. From no current value only A can start, then B may follow; the database holding x (B
    // left out) or y (B taken) both hold, while z does not.
    QList<qsizetype> acceptedNext;
    QList<qsizetype> maybeNext;
    for (qsizetype i = 0; i < saves.size(); ++i) {
        const QString &before = saves.at(i)->before;
        // With a current value only saves starting from it may come next; with none, only saves
        // whose before value no save typed, that is, the field's initial value.
        if (used.at(i) || (current ? before != *current : fbTypedHere(saves, before)))
            continue;
        (saves.at(i)->maybe ? maybeNext : acceptedNext) << i;
    }
    // Marks the save used, tries the rest of the chain from its value, and unmarks it, so that
    // other branches can take it.
    const auto onward = [&](qsizetype i) {
        used[i] = true;
        const bool holds = fbChain(saves, used, saves.at(i)->value, inDatabase);
        used[i] = false;
        return holds;
    };
    // Two accepted saves from one value: the second overwrote the first unseen. One accepted
    // save from it: a save cut off from the same value did not happen before it.
    if (acceptedNext.size() > 1)
        return false;
    if (acceptedNext.size() == 1)
        return onward(acceptedNext.first());
    // Every accepted save must be in the chain; maybe saves may be left out.
    bool allTaken = true;
    for (qsizetype i = 0; i < saves.size(); ++i)
        allTaken = allTaken && (used.at(i) || saves.at(i)->maybe);
    // A gone row ends every chain; otherwise the database must hold the current value, or, when
    // nothing was taken, a value no save typed.
    if (allTaken &&
        (!inDatabase || (current ? *inDatabase == *current : !fbTypedHere(saves, *inDatabase))))
        return true;
    // Only the maybe saves branch; any one that leads to a valid chain suffices.
    return std::any_of(maybeNext.begin(), maybeNext.end(), onward);
}

void TSimMenuModel::pCheckCell(const TSimCell &cell, const QList<const TSimEvent *> &saves,
                               const TSimSnapshot &snapshot, QStringList &faults)
{
    // Saves accepted or left open; only these can have written the field.
    QList<const TSimEvent *> landed;
    for (const TSimEvent *save : saves) {
        if (!refused(*save)) {
            landed << save;
            continue;
        }
        const QList<const TSimEvent *> deletions = fDeletions(*save);
        // A deletion that began before the refused save ended explains the refusal.
        const bool deleted = std::any_of(deletions.begin(), deletions.end(),
                                         [&](const TSimEvent *d) { return d->t0 <= save->t1; });
        // So does another save, not refused, from the same before value that began before this one
        // ended: it changed the field first.
        const bool changed = std::any_of(saves.begin(), saves.end(), [&](const TSimEvent *other) {
            return other != save && !refused(*other) && other->before == save->before &&
                   other->t0 <= save->t1;
        });
        // The program also gives a save up when another workstation held the row on every
        // attempt, and says so.
        const bool locked = save->error.contains(QStringLiteral("gesperrt"));
        // Each refusal is counted under one reason only, deletion before change before lock.
        if (deleted)
            ++refusedDeleted;
        else if (changed)
            ++refusedChanged;
        else if (locked)
            ++refusedLocked;
        else
            faults << QStringLiteral("%1: refused, though the row was not deleted, the field "
                                     "not changed and the row not locked: %2")
                          .arg(describe(cell), describe(*save));
    }
    const bool there = fbRowThere(cell, snapshot);
    // An accepted save on a gone row needs a deletion after it.
    for (const TSimEvent *save : landed)
        if (!there && save->stored && !fbDeletedAfter(*save))
            faults << QStringLiteral("%1 is gone, though no deletion came after its save: %2")
                          .arg(describe(cell), describe(*save));
    QList<bool> used(landed.size(), false);
    const std::optional<QString> inDatabase =
        there ? std::optional(snapshot.menu.value(cell)) : std::nullopt;
    // The chain starts with no current value, from the field's value before anything was typed.
    if (fbChain(landed, used, std::nullopt, inDatabase))
        return;
    // The fault lists every save of the cell, the refused ones included.
    QStringList lines{QStringLiteral("%1 holds '%2', which no order of its saves leaves:")
                          .arg(describe(cell), inDatabase.value_or(QStringLiteral("(gone)")))};
    for (const TSimEvent *save : saves)
        lines << QStringLiteral("    ") + describe(*save);
    faults << lines.join(u'\n');
}

void TSimMenuModel::pCheckNewRows(const TSimSnapshot &snapshot, QStringList &faults) const
{
    for (const TSimEvent &e : m_events) {
        const bool dish = e.is("saveDish");
        if (!(dish || e.is("saveProvider")) || !e.stored)
            continue;
        const qint64 row = dish ? e.dish : e.anbieter;
        const bool there = dish ? snapshot.dishes.contains(row) : snapshot.providers.contains(row);
        // A row ID of 0 names no row, so such saves cannot be looked up.
        if (row != 0 && !there && !fbDeletedAfter(e))
            faults << QStringLiteral("new %1 %2 ('%3') is gone, though no deletion came after "
                                     "its save")
                          .arg(dish ? QStringLiteral("dish") : QStringLiteral("provider"))
                          .arg(row)
                          .arg(dish ? e.remark : e.provider);
    }
}

// Edits of one row by two workstations at the same time.
void TSimMenuModel::pCountOverlaps()
{
    QList<const TSimEvent *> edits;
    for (const TSimEvent &e : m_events)
        if (isEdit(e))
            edits << &e;
    // Each pair is counted once; spans overlap unless one starts after the other ends, so [10, 20]
    // and [15, 30] overlap while [10, 20] and [21, 30] do not.
    for (qsizetype i = 0; i < edits.size(); ++i)
        for (qsizetype j = i + 1; j < edits.size(); ++j) {
            const TSimEvent &a = *edits.at(i);
            const TSimEvent &b = *edits.at(j);
            const TSimCell ca = fCell(a);
            const TSimCell cb = fCell(b);
            if (a.ws == b.ws || ca.table != cb.table || ca.row != cb.row || a.t0 > b.t1 ||
                b.t0 > a.t1)
                continue;
            ++(ca.field == cb.field ? sameFieldOverlaps : otherFieldOverlaps);
        }
}
