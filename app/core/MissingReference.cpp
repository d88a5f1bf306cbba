/*
 * Turns a refused foreign-key write (server error ER_NO_REFERENCED_ROW_2) into the kind of row
 * that is missing and a German sentence for it. fFehlenderBezug reads the referenced table from
 * the server's message, and fsFehlenderBezug gives the text. pMitFehlendemBezugWeiterwerfen must
 * be called inside a catch handler: it rethrows the original error or a new one with the same code
 * and the text in front.
 */
#include "app/core/MissingReference.h"

#include "platform/db/DatabaseError.h"

#include <mysqld_error.h>

#include <QRegularExpression>

TFehlenderBezug fFehlenderBezug(const db::DatabaseError &error)
{
    if (error.code() != ER_NO_REFERENCED_ROW_2)
        return TFehlenderBezug::Keiner;
    // The server's message is translated, the constraint it quotes is not; identifiers come
    // quoted or not, as the session's SQL_QUOTE_SHOW_CREATE says.
    static const QRegularExpression referenced(QStringLiteral("REFERENCES `?(\\w+)`? \\("));
    // Without a REFERENCES clause in the message, captured(1) is empty and the result falls
    // through to Anderer. The name is lowercased first, so "GERICHTE" still gives Gericht.
    const QString table = referenced.match(error.message()).captured(1).toLower();
    if (table == QStringLiteral("gerichte"))
        return TFehlenderBezug::Gericht;
    if (table == QStringLiteral("anbieter"))
        return TFehlenderBezug::Anbieter;
    if (table == QStringLiteral("nutzer"))
        return TFehlenderBezug::Nutzer;
    return TFehlenderBezug::Anderer;
}

QString fsFehlenderBezug(TFehlenderBezug bezug)
{
    switch (bezug) {
    case TFehlenderBezug::Keiner:
        break;
    case TFehlenderBezug::Gericht:
        return QStringLiteral("Das Gericht wurde inzwischen gelöscht.");
    case TFehlenderBezug::Anbieter:
        return QStringLiteral("Der Anbieter wurde inzwischen gelöscht.");
    case TFehlenderBezug::Nutzer:
        return QStringLiteral("Ihr Kürzel ist in dieser Datenbank nicht (mehr) angelegt. Bitte "
                              "starten Sie das Programm neu, um sich wieder anzumelden.");
    case TFehlenderBezug::Anderer:
        return QStringLiteral("Die Datenbank hat einen Eintrag abgelehnt, der auf einen nicht "
                              "vorhandenen Datensatz verweist.");
    }
    return QString();
}

void pMitFehlendemBezugWeiterwerfen(const db::DatabaseError &error)
{
    const TFehlenderBezug bezug = fFehlenderBezug(error);
    // A bare throw rethrows the exception now being handled, so other errors keep their original
    // type; this is why the function only works inside a catch block.
    if (bezug == TFehlenderBezug::Keiner)
        throw;
    throw db::DatabaseError(error.code(),
                            fsFehlenderBezug(bezug) + QStringLiteral("\n") + error.message());
}
