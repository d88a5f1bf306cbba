#pragma once

#include <QString>

namespace db {
class DatabaseError;
}

// The server refuses a row whose reference names a row that is not there (its foreign key:
// error 1452). What is missing, read from the referenced table the server's message names: a
// dish or a provider that another workstation deleted meanwhile, or the user's own row, which
// the database does not (or no longer) hold.
enum class TFehlenderBezug
{
    Keiner, // another error
    Gericht,
    Anbieter,
    Nutzer,
    Anderer
};

TFehlenderBezug fFehlenderBezug(const db::DatabaseError &error);
// The German text that says what is missing; empty for Keiner.
QString fsFehlenderBezug(TFehlenderBezug bezug);
// Called while error is being handled: raises it again, a refused reference with the German
// text in front of the server's, so that the error report says in German what is missing.
[[noreturn]] void pMitFehlendemBezugWeiterwerfen(const db::DatabaseError &error);
