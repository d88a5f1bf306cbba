/*
 * Checks the SQL text that TDataModuleMain::fsMakeSQLToSeachForDatabases builds for a database
 * name, and then the schema that this text creates on a live server. The first three tests call
 * the static function directly. One compares the whole script for "essen" with scriptForEssen, one
 * checks that allowed names land unchanged between backquotes, and one checks that refused names
 * raise db::DatabaseError. The SchemaTest cases run on AppDatabaseFixture's database and read the
 * server's catalogue, or insert rows, to prove engines, collations, auto-increment starts, column
 * defaults and a foreign key. The last case runs the script through the data module's setup query
 * and drops the new database again.
 */
#include "app/core/DMMain.h"
#include "platform/db/DatabaseError.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/support/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Written out in full, so that any change of a single character shows.
const char *const scriptForEssen =
    "CREATE DATABASE  IF NOT EXISTS `essen`;USE `essen`; SET NAMES utf8 ;"
    "set foreign_key_checks=0;"
    "/* DROP TABLE IF EXISTS `anbieter`; */ SET character_set_client = utf8mb4 ;"
    "CREATE TABLE `anbieter` (  `ID` int(11) NOT NULL AUTO_INCREMENT,"
    "  `Name` varchar(45) NOT NULL DEFAULT 'neu',  `TelNr` varchar(45) DEFAULT NULL,"
    "  `Mo` tinyint(1) DEFAULT '0',  `Di` tinyint(1) DEFAULT '0',  `Mi` tinyint(1) DEFAULT '0',"
    "  `Do` tinyint(1) DEFAULT '0',  `Fr` tinyint(1) DEFAULT '0',  `Sa` tinyint(1) DEFAULT '0',"
    "  `So` tinyint(1) DEFAULT '0',  `Ferien_von` date DEFAULT NULL,"
    "  `Ferien_bis` date DEFAULT NULL,  `Liefert` tinyint(1) DEFAULT '0',"
    "  `Lieferminimum` decimal(5,2) DEFAULT '0.00',  `Vorteil` decimal(5,2) DEFAULT '0.00',"
    "  PRIMARY KEY (`ID`),  UNIQUE KEY `ID_UNIQUE` (`ID`)"
    ") ENGINE=InnoDB AUTO_INCREMENT=46 DEFAULT CHARSET=utf8;"
    "/*DROP TABLE IF EXISTS `einstellungen`; */ SET character_set_client = utf8mb4 ;"
    "CREATE TABLE `einstellungen` (  `nudelmenge` int(11) NOT NULL DEFAULT '175',"
    "  `hackfleischmenge` int(11) NOT NULL DEFAULT '150',"
    "  PRIMARY KEY (`nudelmenge`,`hackfleischmenge`)"
    ") ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_german1_ci;"
    "/* DROP TABLE IF EXISTS `favoriten`; */ SET character_set_client = utf8mb4 ;"
    "CREATE TABLE `favoriten` (  `ID` int(20) NOT NULL AUTO_INCREMENT,"
    "  `Nutzer_Kuerzel` varchar(5) NOT NULL,  `Gerichte_ID` int(11) NOT NULL,"
    "  `Zaehler` int(11) DEFAULT '0',  `Favorit` tinyint(1) DEFAULT '0',"
    "  PRIMARY KEY (`ID`,`Nutzer_Kuerzel`,`Gerichte_ID`),  UNIQUE KEY `ID_UNIQUE` (`ID`),"
    "  KEY `fk_Favoriten_Nutzer1_idx` (`Nutzer_Kuerzel`),"
    "  KEY `fk_Favoriten_Gerichte1_idx` (`Gerichte_ID`),"
    "  CONSTRAINT `fk_Favoriten_Gerichte1` FOREIGN KEY (`Gerichte_ID`) REFERENCES `gerichte` "
    "(`ID`) ON DELETE NO ACTION ON UPDATE NO ACTION,"
    "  CONSTRAINT `fk_Favoriten_Nutzer1` FOREIGN KEY (`Nutzer_Kuerzel`) REFERENCES `nutzer` "
    "(`Kuerzel`) ON DELETE NO ACTION ON UPDATE NO ACTION"
    ") ENGINE=InnoDB AUTO_INCREMENT=306 DEFAULT CHARSET=utf8;"
    "/* DROP TABLE IF EXISTS `gerichte`; */ SET character_set_client = utf8mb4 ;"
    "CREATE TABLE `gerichte` (  `ID` int(11) NOT NULL AUTO_INCREMENT,  `Bild` longblob,"
    "  `Gerichtname` varchar(45) NOT NULL DEFAULT 'neu',"
    "  `Beschreibung` varchar(150) DEFAULT '',  `Preis` decimal(5,2) NOT NULL DEFAULT '0.00',"
    "  `Mengenrechner` tinyint(1) DEFAULT '0',  `Schaerfe` tinyint(4) NOT NULL DEFAULT '0',"
    "  `Anbieter_ID` int(11) NOT NULL DEFAULT '0',  PRIMARY KEY (`ID`),"
    "  UNIQUE KEY `ID_UNIQUE` (`ID`),  KEY `fk_Gerichte_Anbieter_idx` (`Anbieter_ID`),"
    "  CONSTRAINT `fk_Gerichte_Anbieter` FOREIGN KEY (`Anbieter_ID`) REFERENCES `anbieter` "
    "(`ID`) ON DELETE NO ACTION ON UPDATE NO ACTION"
    ") ENGINE=InnoDB AUTO_INCREMENT=107 DEFAULT CHARSET=utf8;"
    "/* DROP TABLE IF EXISTS `nutzer`; */ SET character_set_client = utf8mb4 ;"
    "CREATE TABLE `nutzer` (  `Kuerzel` varchar(5) NOT NULL,"
    "  `Intervall` tinyint(4) NOT NULL DEFAULT '5',  `Aktualisierung` tinyint(1) DEFAULT NULL,"
    "  `Fenster_Breite` smallint(6) NOT NULL DEFAULT '935',"
    "  `Fenster_Hoehe` smallint(6) NOT NULL DEFAULT '790',"
    "  `Startuhrzeit` time NOT NULL DEFAULT '12:00:00',  PRIMARY KEY (`Kuerzel`),"
    "  UNIQUE KEY `Kuerzel_UNIQUE` (`Kuerzel`)) ENGINE=InnoDB DEFAULT CHARSET=utf8;"
    "/* DROP TABLE IF EXISTS `vote`; */ SET character_set_client = utf8mb4 ;"
    "CREATE TABLE `vote` (  `ID` int(11) NOT NULL AUTO_INCREMENT,"
    "  `Anzahl` tinyint(4) DEFAULT NULL,  `Optionen` varchar(200) DEFAULT NULL,"
    "  `Gedruckt` tinyint(1) DEFAULT '0',  `Nutzer_Kuerzel` varchar(5) NOT NULL,"
    "  `Gerichte_ID` int(11) NOT NULL,  `Datum` date NOT NULL,  PRIMARY KEY (`ID`),"
    "  UNIQUE KEY `ID_UNIQUE` (`ID`),  KEY `fk_Vote_Nutzer1_idx` (`Nutzer_Kuerzel`),"
    "  KEY `fk_Vote_Gerichte1_idx` (`Gerichte_ID`),"
    "  CONSTRAINT `fk_Vote_Gerichte1` FOREIGN KEY (`Gerichte_ID`) REFERENCES `gerichte` (`ID`) "
    "ON DELETE NO ACTION ON UPDATE NO ACTION,"
    "  CONSTRAINT `fk_Vote_Nutzer1` FOREIGN KEY (`Nutzer_Kuerzel`) REFERENCES `nutzer` "
    "(`Kuerzel`) ON DELETE NO ACTION ON UPDATE NO ACTION"
    ") ENGINE=InnoDB AUTO_INCREMENT=3 DEFAULT CHARSET=utf8;";

} // namespace

TEST(CreationScript, IsTheOneLineScriptForAPlainName)
{
    const QString script = TDataModuleMain::fsMakeSQLToSeachForDatabases(QStringLiteral("essen"));
    // Comparing as std::string makes gtest print both scripts in full when they differ, so a
    // single changed space, default or AUTO_INCREMENT start is easy to find.
    EXPECT_EQ(script.toStdString(), scriptForEssen);
    EXPECT_FALSE(script.contains(u'\n') || script.contains(u'\r'));
}

TEST(CreationScript, TakesEveryNameTheServerAllowsUnchanged)
{
    // The accepted names cover a digit with an underscore, a trailing dollar sign, mixed case and
    // exactly 64 characters. Since 65 characters is among the refused names below, 64 is the
    // longest name that passes.
    for (const QString &name : {QStringLiteral("Essen_2024"), QStringLiteral("kantine$"),
                                QStringLiteral("Mittagstisch"), QString(64, u'x')}) {
        const QString script = TDataModuleMain::fsMakeSQLToSeachForDatabases(name);
        // %1 appears twice, so the name must come out verbatim both after IF NOT EXISTS and after
        // USE. Streaming the name tells which pass of the loop failed.
        EXPECT_TRUE(script.startsWith(
            QStringLiteral("CREATE DATABASE  IF NOT EXISTS `%1`;USE `%1`;").arg(name)))
            << name.toStdString();
    }
}

TEST(CreationScript, RefusesNamesThatCannotStandBetweenBackquotes)
{
    // Each name is refused for its own reason: empty, 65 characters, a backquote that would close
    // the quoting, an embedded NUL, a backquote followed by a further statement, a space, a slash
    // and a dot.
    for (const QString &name :
         {QString(), QString(65, u'x'), QStringLiteral("a`b"), QStringLiteral("a") + QChar(0),
          QStringLiteral("essen`; DROP DATABASE mysql; --"), QStringLiteral("mit leer"),
          QStringLiteral("a/b"), QStringLiteral("a.b")}) {
        try {
            TDataModuleMain::fsMakeSQLToSeachForDatabases(name);
            // This is reached only when the call returned without throwing. An exception of any
            // type other than db::DatabaseError escapes the loop and fails the test as an error.
            ADD_FAILURE() << "accepted: " << name.toStdString();
        } catch (const db::DatabaseError &refused) {
            // Only this German fragment of the message is checked, so the rest of the wording may
            // change without breaking the test.
            EXPECT_TRUE(refused.message().contains(QStringLiteral("kein zulässiger Name")));
        }
    }
}

class SchemaTest : public AppDatabaseFixture
{
protected:
    // Returns the single value of an admin query as text, so results of any column type are
    // compared as strings; for example, the ID 306 comes back as "306".
    QString columnOf(const QString &select) { return queryAdminValue(select); }
};

TEST_F(SchemaTest, CreatesTheSixEmptyTablesWithTheirEngineAndCharset)
{
    // GROUP_CONCAT, ordered by TABLE_NAME, folds all tables of the fixture's current database into
    // one comma-separated string of name:engine:collation:rows. A single comparison therefore also
    // catches an extra or a missing table.
    const QString tables = columnOf(QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', ENGINE, ':', TABLE_COLLATION, ':', "
        "TABLE_ROWS) ORDER BY TABLE_NAME) FROM information_schema.TABLES "
        "WHERE TABLE_SCHEMA = DATABASE()"));
    // The script asks for CHARSET=utf8, which is expected back as utf8mb3_general_ci; only
    // einstellungen keeps latin1_german1_ci. Every row count is 0, so the script creates the
    // tables without data.
    EXPECT_EQ(tables.toStdString(),
              "anbieter:InnoDB:utf8mb3_general_ci:0,einstellungen:InnoDB:latin1_german1_ci:0,"
              "favoriten:InnoDB:utf8mb3_general_ci:0,gerichte:InnoDB:utf8mb3_general_ci:0,"
              "nutzer:InnoDB:utf8mb3_general_ci:0,vote:InnoDB:utf8mb3_general_ci:0");
}

TEST_F(SchemaTest, FirstRowsTakeTheDesignedIdentities)
{
    // The script's AUTO_INCREMENT values set the first identities: anbieter starts at 46, gerichte
    // at 107, favoriten at 306 and vote at 3. The first insert into each table must take exactly
    // that ID.
    const int anbieter = addProvider(QStringLiteral("Pizzeria"));
    const int gericht = addDish(anbieter, QStringLiteral("Margherita"), QStringLiteral("6.50"));
    addFavourite(QStringLiteral("ABC"), gericht, 1, 0);
    // Only the NOT NULL columns without a default are filled here; CURDATE() supplies Datum.
    execAdmin(QStringLiteral("INSERT INTO vote (Anzahl, Nutzer_Kuerzel, Gerichte_ID, Datum) "
                             "VALUES (1, 'ABC', %1, CURDATE())")
                  .arg(gericht));
    EXPECT_EQ(anbieter, 46);
    EXPECT_EQ(gericht, 107);
    // Each of these tables now holds a single row, so the one-value query is unambiguous.
    EXPECT_EQ(columnOf(QStringLiteral("SELECT ID FROM favoriten")), QStringLiteral("306"));
    EXPECT_EQ(columnOf(QStringLiteral("SELECT ID FROM vote")), QStringLiteral("3"));
}

TEST_F(SchemaTest, NewUserRowTakesTheDefaults)
{
    addUser(QStringLiteral("ABC"));
    // Aktualisierung defaults to NULL, which CONCAT_WS would skip. IFNULL turns it into the text
    // NULL so that all five fields stay in place: 5|NULL|935|790|12:00:00.
    EXPECT_EQ(
        columnOf(QStringLiteral("SELECT CONCAT_WS('|', Intervall, IFNULL(Aktualisierung, 'NULL'), "
                                "Fenster_Breite, Fenster_Hoehe, Startuhrzeit) FROM nutzer")),
        QStringLiteral("5|NULL|935|790|12:00:00"));
}

TEST_F(SchemaTest, RefusesToDeleteADishThatHasVotes)
{
    const int gericht = addDish(addProvider(QStringLiteral("Pizzeria")),
                                QStringLiteral("Margherita"), QStringLiteral("6.50"));
    addUser(QStringLiteral("ABC"));
    // The vote refers to the dish through fk_Vote_Gerichte1, declared ON DELETE NO ACTION, so the
    // delete below must fail.
    execAdmin(QStringLiteral("INSERT INTO vote (Anzahl, Nutzer_Kuerzel, Gerichte_ID, Datum) "
                             "VALUES (1, 'ABC', %1, CURDATE())")
                  .arg(gericht));
    db::Params params;
    params.add(QStringLiteral("ID")).setInteger(gericht);
    // The delete goes through a second connection with the ID bound as :ID, and the server's
    // refusal must surface as db::DatabaseError.
    EXPECT_THROW(
        otherWorkstation().exec(QStringLiteral("DELETE FROM gerichte WHERE ID = :ID"), params),
        db::DatabaseError);
}

TEST_F(SchemaTest, ScriptCreatesANewDatabaseOnTheServerLevelConnection)
{
    auto dm = connectedDataModule();
    // Appending _neu to the fixture's database name keeps the new database apart from the one the
    // fixture uses.
    const QString name = databaseName + QStringLiteral("_neu");
    dm->SQLQuerySetupDataBase.setSql(TDataModuleMain::fsMakeSQLToSeachForDatabases(name));
    // The setup query must report a count above zero for the multi-statement script.
    EXPECT_GT(dm->SQLQuerySetupDataBase.exec(), 0u);
    // The table count is read before the drop, because the schema is gone afterwards. The drop
    // also comes ahead of the check, so a wrong count still leaves no extra database on the
    // server.
    const QString tables = columnOf(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
            .arg(name));
    execAdmin(QStringLiteral("DROP DATABASE `%1`").arg(name));
    EXPECT_EQ(tables, QStringLiteral("6"));
}
