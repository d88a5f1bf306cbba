#pragma once

#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <tuple>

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
