#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>

// One operation of a simulated workstation as its log line records it: what was done, to which
// rows, and the time span in which its writes happened (steady clock, comparable between the
// processes of one machine).
struct TSimEvent
{
    QString op; // vote, delete, change, emptyAll, emptyOld, star, loeschen, print, editDish, ...
    int ws = 0;
    qint64 t0 = 0;
    qint64 t1 = 0;
    QString kuerzel;
    qint64 dish = 0;
    qint64 vote = 0;
    qint64 anzahl = 0;
    QString remark;
    QString before; // delete, change: the vote's remarks as the list showed them; editDish,
                    // editProvider: the field's value as the panel showed it to the keys
    QString provider;
    qint64 anbieter = 0; // the provider's ID
    qint64 chosen = 0;   // editDish, editProvider: the row the person chose; dish and anbieter
                         // name the row the keys went into
    QString field;       // editDish, editProvider: the field typed into
    QString value;       // and the value typed; empty when nothing was typed
    QList<qint64> ids;   // vote: candidates for the new vote's ID; print: the votes printed
    qint64 highestBefore = -1; // vote: the highest vote ID read just before writing; -1: none
    bool stored = false;       // a vote or a menu save: the program reported no refusal
    bool maybe = false;        // an error left open whether the write happened
    QString error;

    bool is(const char *name) const { return op == QLatin1String(name); }

    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    QJsonObject toJson() const
    {
        QJsonArray idList;
        for (qint64 id : ids)
            idList.append(id);
        return {{"op", op},       {"ws", ws},         {"t0", t0},       {"t1", t1},
                {"k", kuerzel},   {"d", dish},        {"v", vote},      {"n", anzahl},
                {"r", remark},    {"b", before},      {"p", provider},  {"ids", idList},
                {"a", anbieter},  {"c", chosen},      {"f", field},     {"val", value},
                {"maybe", maybe}, {"stored", stored}, {"error", error}, {"h", highestBefore}};
    }

    static TSimEvent fromJson(const QJsonObject &o)
    {
        TSimEvent e;
        e.op = o["op"].toString();
        e.ws = o["ws"].toInt();
        e.t0 = o["t0"].toInteger();
        e.t1 = o["t1"].toInteger();
        e.kuerzel = o["k"].toString();
        e.dish = o["d"].toInteger();
        e.vote = o["v"].toInteger();
        e.anzahl = o["n"].toInteger();
        e.remark = o["r"].toString();
        e.before = o["b"].toString();
        e.provider = o["p"].toString();
        e.anbieter = o["a"].toInteger();
        e.chosen = o["c"].toInteger();
        e.field = o["f"].toString();
        e.value = o["val"].toString();
        for (const auto &id : o["ids"].toArray())
            e.ids << id.toInteger();
        e.highestBefore = o["h"].toInteger(-1);
        e.maybe = o["maybe"].toBool();
        e.stored = o["stored"].toBool();
        e.error = o["error"].toString();
        return e;
    }
};
