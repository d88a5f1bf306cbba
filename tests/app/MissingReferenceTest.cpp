/*
 * Checks that fFehlenderBezug reads, from a database error's code and message, which referenced
 * table a failed foreign key pointed at. Each case pairs an error code and a server message with
 * the expected TFehlenderBezug, and the loop builds a db::DatabaseError from them and compares the
 * result.
 */
#include "app/core/MissingReference.h"

#include "platform/db/DatabaseError.h"

#include <gtest/gtest.h>

// The referenced table is read from the server's message in any language, its names quoted or
// not (the program's sessions ask for them unquoted).
TEST(MissingReferenceTest, TellsWhatIsMissingFromTheReferencedTable)
{
    // The cases cover backquoted and bare names, an upper-case ANBIETER that still maps to
    // Anbieter, a referenced table outside the known ones (Anderer), and an empty message
    // (Anderer). Code 1451 yields Keiner even though its text names gerichte.
    const struct
    {
        int code;
        const char *message;
        TFehlenderBezug bezug;
    } cases[] = {
        {1452,
         "Cannot add or update a child row: a foreign key constraint fails (zmb.`vote`, "
         "CONSTRAINT fk_Vote_Gerichte1 FOREIGN KEY (Gerichte_ID) REFERENCES `gerichte` (`ID`) ON "
         "DELETE NO ACTION ON UPDATE NO ACTION)",
         TFehlenderBezug::Gericht},
        {1452,
         "Kann Kind-Zeile nicht hinzufügen oder aktualisieren: eine Fremdschlüsselbedingung "
         "schlägt fehl (`zmb`.`favoriten`, CONSTRAINT `fk_Favoriten_Nutzer1` FOREIGN KEY "
         "(`Nutzer_Kuerzel`) REFERENCES `nutzer` (`Kuerzel`) ON DELETE NO ACTION)",
         TFehlenderBezug::Nutzer},
        {1452,
         "a foreign key constraint fails (zmb.gerichte, CONSTRAINT fk_Gerichte_Anbieter FOREIGN "
         "KEY (Anbieter_ID) REFERENCES ANBIETER (ID))",
         TFehlenderBezug::Anbieter},
        {1452,
         "a foreign key constraint fails (x.y, CONSTRAINT c FOREIGN KEY (a) REFERENCES z (b))",
         TFehlenderBezug::Anderer},
        {1452, "", TFehlenderBezug::Anderer},
        {1451, "REFERENCES `gerichte` (`ID`)", TFehlenderBezug::Keiner},
    };
    // The message is streamed with a failure, so the report shows which case went wrong.
    for (const auto &c : cases)
        EXPECT_EQ(fFehlenderBezug(db::DatabaseError(c.code, QString::fromUtf8(c.message))), c.bezug)
            << c.message;
}
