/*
 * Puts quotes, SQL text, wildcards, control and direction characters, umlauts and four-byte
 * characters through the direct login, the database-name check, the reading of the stored password
 * and the saving of votes, providers and dishes. The fixture seeds one provider, one dish and an
 * XYZ favourite. everything() snapshots every table through another workstation's connection and
 * column() reads one column, so a test can check both that a value arrived unchanged and that no
 * earlier row was altered or lost. MessageBoxRecorder and reportedErrors catch the messages a
 * refused value raises.
 */
#include "app/core/CommandLine.h"
#include "platform/db/DatabaseError.h"
#include "platform/ini/IniFile.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

// Values a user types or a file holds, at each place they enter the program: each is stored
// exactly as given or refused with a German message, and what was stored before stays.

namespace {

class HostileInputTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        pizzeria = addProvider(QStringLiteral("Pizzeria"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        // The favourite belongs to XYZ, so the favoriten table keeps a row that the snapshots
        // compare even though ABC's rows are left out.
        addFavourite(QStringLiteral("XYZ"), margherita, 3, 1);
    }

    // Every row of the program's tables, as another workstation reads them, but for the
    // counters of ABC, whose votes raise them.
    QStringList everything()
    {
        QStringList rows;
        for (const char *table : {"anbieter", "gerichte", "nutzer", "favoriten", "vote"}) {
            // Ordering by the first column makes two snapshots list their rows in the same order;
            // qstrcmp compares the table name as a C string.
            const QString sql =
                QStringLiteral("SELECT * FROM %1 %2 ORDER BY 1")
                    .arg(table, qstrcmp(table, "favoriten") == 0
                                    ? QStringLiteral("WHERE Nutzer_Kuerzel <> 'ABC'")
                                    : QString());
            for (const auto &row : otherWorkstation().select(sql).rows) {
                QStringList values;
                for (const auto &value : row)
                    values << value.toText();
                // Each row becomes one string of the form "table:v1|v2|...", so contains() can
                // test a whole row at once.
                rows << QString::fromLatin1(table) + u':' + values.join(u'|');
            }
        }
        return rows;
    }

    QStringList column(const QString &sql)
    {
        QStringList values;
        // Only the first column of each row is taken.
        for (const auto &row : otherWorkstation().select(sql).rows)
            values << row.at(0).toText();
        return values;
    }

    int pizzeria = 0, margherita = 0;
};

// A character outside the Basic Multilingual Plane, four bytes in UTF-8.
const QString emoji = QStringLiteral("🌶");

} // namespace

// From the command line or the login dialog to the user's row: names are parameters, never SQL.
TEST_F(HostileInputTest, ShortNamesLogInAsTypedOrAreRefusedWithoutHarm)
{
    const struct
    {
        QStringList arguments;
        QString loggedIn; // empty: no direct login, the login dialog asks
        bool refused;     // the database cannot hold the name
    } cases[] = {
        {{"/id=A'--"}, "A'--", false},
        {{"/id=a;b\""}, "a;b\"", false},
        {{"/id=%_\\"}, "%_\\", false},
        {{"/id=ÄÖÜß"}, "ÄÖÜß", false},
        {{"/id=AB'; DROP TABLE nutzer;--"}, QString(), false},
        {{"/id=", "/ID=" + emoji}, emoji, true},
        {{"/id=A\tB"}, "A\tB", false},
    };
    const QStringList before = everything();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QString fitting;
        for (const QString &sID : CommandLine::fslDirectLoginIDs(c.arguments)) {
            if (CommandLine::fbDirectLoginFits(sID)) {
                fitting = sID;
                break;
            }
        }
        EXPECT_EQ(fitting, c.loggedIn);
        // No fitting ID means the login dialog would ask instead, so there is nothing to log in
        // here.
        if (fitting.isEmpty())
            continue;
        auto dm = connectedDataModule();
        if (c.refused) {
            EXPECT_THROW(dm->pLogin(fitting), db::DatabaseError);
            continue;
        }
        dm->pLogin(fitting);
        // The logged-in row's Kuerzel reads back exactly as typed, with quotes, tab and umlauts
        // included.
        EXPECT_EQ(dm->ClientDataSetNutzer.fieldByName(u"Kuerzel").text(), fitting);
    }
    const QStringList after = everything();
    // Every row from before is still there; rows the logins added are allowed.
    for (const QString &row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    // Counting through the other connection checks the table as a whole, which the row comparison
    // cannot do since it allows new rows.
    EXPECT_EQ(column("SELECT COUNT(*) FROM nutzer"), QStringList{"6"});
}

TEST_F(HostileInputTest, DatabaseNamesThatCouldChangeTheCreationScriptAreRefused)
{
    const struct
    {
        QString name;
        bool allowed;
    } names[] = {
        {"zmb_Büro$2", true},
        {QString(64, u'd'), true},
        {QString(65, u'd'), false},
        {"", false},
        {"zmb`; DROP DATABASE mysql; -- ", false},
        {"zmb;DROP DATABASE x", false},
        {"../etc", false},
        {"zmb x", false},
        {QStringLiteral("zmb") + QChar(0), false},
        {QStringLiteral("zmb\u202Egnp"), false},
        {QStringLiteral("𝔸"), false},
    };
    // By the table above, 64 characters pass and 65 do not, "zmb_Büro$2" passes, and spaces,
    // backquotes, semicolons, slashes, a NUL, a direction mark and a character outside the Basic
    // Multilingual Plane are each refused.
    for (const auto &n : names) {
        SCOPED_TRACE(n.name.toStdString());
        try {
            const QString script = TDataModuleMain::fsMakeSQLToSeachForDatabases(n.name);
            EXPECT_TRUE(n.allowed);
            // An allowed name appears in the script verbatim between backquotes.
            EXPECT_TRUE(script.startsWith("CREATE DATABASE  IF NOT EXISTS `" + n.name + "`;"));
        } catch (const db::DatabaseError &error) {
            EXPECT_FALSE(n.allowed);
            // A refused name raises a DatabaseError whose German message says the name is not
            // allowed.
            EXPECT_TRUE(error.message().contains("ist kein zulässiger Name"))
                << error.message().toStdString();
        }
    }
}

// A damaged stored password never stops the start: it reads as some password, the login fails
// and the connection dialog asks anew; the other settings are read as they are.
TEST_F(HostileInputTest, DamagedStoredPasswordsReadAsAPasswordWithoutHarm)
{
    const QString passwords[] = {
        "",
        "=",
        "====",
        "!!!!",
        "ÿÿÿÿ",
        QString(70000, u'A'),
        QStringLiteral("q7f") + QChar(0) + QStringLiteral("XyA"),
        "%00%0a",
        "\"'",
        QString(1000, u'/'),
    };
    ini::IniFile aIni(programDataFolder() + QStringLiteral("/ZMB.INI"));
    for (const QString &stored : passwords) {
        SCOPED_TRACE(stored.left(20).toStdString());
        // HostName is written afresh each round beside the damaged password, to show that the
        // other settings still come through as written.
        aIni.writeString("Database", "HostName", "db1");
        try {
            aIni.writeString("Database", "Password", stored);
        } catch (const ini::EIniFileException &) {
            continue; // a text the file cannot hold
        }
        TKolmSQLConnection connection;
        TDataModuleMain::pGetConnectionParams(connection, aIni);
        EXPECT_EQ(connection.paramValue(u"HostName"), "db1");
        // Whatever the damaged text reads as, no NUL reaches the connection's password.
        EXPECT_FALSE(connection.paramValue(u"Password").contains(QChar(0)));
    }
}

// Remarks of a vote, provider and dish fields: stored exactly or refused with a message, and
// the rows stored before stay as they were.
TEST_F(HostileInputTest, RemarksAndMenuFieldsAreStoredExactlyOrRefused)
{
    const struct
    {
        const char *what;
        QString value;
        bool stored;
    } values[] = {
        {"SQL", "'); DELETE FROM vote; --", true},
        {"quotes and backslashes", "\\'\"\\\\%_", true},
        {"line breaks and tabs", "a\r\nb\tc", true},
        {"writing direction turned", QStringLiteral("\u202Eabc\u202C"), true},
        {"a character beyond three bytes", "Pizza " + emoji, false},
        {"HTML", "<b>fett</b><script>x</script>", true},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(v.what);
        // A snapshot is taken per value, since stored values from earlier rounds add provider and
        // dish rows.
        const QStringList before = everything();
        auto dm = openedDataModule(QStringLiteral("ABC"));
        MessageBoxRecorder boxes;
        dm->pVoten(QStringLiteral("ABC"), v.value, margherita, 1);
        // Errors reported during the vote are cleared, so the expected 2 for a refused value
        // counts only the provider and dish saves.
        reportedErrors.clear();
        dm->pAnbieterNeu();
        // The name and phone number get at most the first 45 characters of the value; the dish
        // description gets the whole value.
        dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(v.value.left(45));
        dm->ClientDataSetAnbieter.fieldByName(u"TELNR").setText(v.value.left(45));
        EXPECT_EQ(dm->fbAnbieterSpeichern(v.value.left(45)), v.stored);
        // A refused provider is discarded before the list is moved back to the seeded provider.
        if (!v.stored)
            dm->pAnbieterVerwerfen();
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                     {db::Value(QStringLiteral("Pizzeria"))}));
        dm->pGerichtNeu();
        dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(v.value.left(45));
        dm->ClientDataSetGerichte.fieldByName(u"BESCHREIBUNG").setText(v.value);
        EXPECT_EQ(dm->fbGerichtSpeichern(), v.stored);
        const QStringList after = everything();
        for (const QString &row : before)
            EXPECT_TRUE(after.contains(row)) << row.toStdString();
        if (v.stored) {
            EXPECT_TRUE(column("SELECT Optionen FROM vote").contains(v.value));
            // Every stored value here is shorter than 45 characters, so the telephone column holds
            // it whole too.
            EXPECT_TRUE(column("SELECT TelNr FROM anbieter").contains(v.value));
            EXPECT_TRUE(column("SELECT Beschreibung FROM gerichte").contains(v.value));
            EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
            EXPECT_EQ(boxes.count(), 0);
        } else {
            // A refused value changes nothing at all: the two snapshots match exactly.
            EXPECT_EQ(after, before);
            EXPECT_EQ(boxes.count(), 1);
            // One error each from the provider save and the dish save.
            EXPECT_EQ(reportedErrors.size(), 2);
        }
        // Votes are emptied between values so that the next value's vote is the only one.
        otherWorkstation().exec(QStringLiteral("DELETE FROM vote"));
    }
}
