/*
 * Fills a client dataset in memory with order rows so that report tests need no database server.
 * fillOrderRows defines the six fields only when the dataset has none, then creates it and appends
 * one record per OrderRow. It ends on the first record, so layouts start from the top.
 */
#pragma once

#include "platform/db/ClientDataSet.h"

#include <QString>

// An order list in memory with the fields the order list dataset has, for laying reports out
// without a server.
struct OrderRow
{
    QString provider;
    QString shortName;
    QString dish;
    int portions;
    QString remarks;
    // A decimal string, parsed into a Decimal when the row is stored.
    const char16_t *price;
};

// An empty list leaves a created dataset with its fields and no records, which tests then fill by
// hand.
inline void fillOrderRows(db::ClientDataSet &rows, std::initializer_list<OrderRow> orders)
{
    using db::FieldType;
    if (rows.fieldCount() == 0) {
        rows.addField(QStringLiteral("Anbieter"), FieldType::String, 45);
        rows.addField(QStringLiteral("Kuerzel"), FieldType::String, 5);
        rows.addField(QStringLiteral("Gericht"), FieldType::String, 250);
        rows.addField(QStringLiteral("Anzahl"), FieldType::Int8);
        rows.addField(QStringLiteral("Optionen"), FieldType::String, 200);
        rows.addField(QStringLiteral("Preis"), FieldType::Decimal, 2, 7);
    }
    rows.createDataSet();
    for (const OrderRow &order : orders) {
        rows.append();
        rows.fieldByName(u"Anbieter").setValue(order.provider);
        rows.fieldByName(u"Kuerzel").setValue(order.shortName);
        rows.fieldByName(u"Gericht").setValue(order.dish);
        rows.fieldByName(u"Anzahl").setValue(order.portions);
        rows.fieldByName(u"Optionen").setValue(order.remarks);
        rows.fieldByName(u"Preis").setValue(*db::Decimal::fromString(order.price));
        rows.post();
    }
    rows.first();
}
