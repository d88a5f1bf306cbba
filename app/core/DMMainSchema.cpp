/*
 * Builds the SQL script that creates the program's database with its six tables, and checks an
 * existing database for tables the program lacks. fsMakeSQLToSeachForDatabases puts a database
 * header in front of one block per table. Each block comes from tableBlock, with its column lines
 * written out and its foreign keys made by constraint. fsFehlendeTabellen reads the schema's table
 * names from information_schema and compares them with programTables, so that list and the blocks
 * must name the same tables.
 */
#include "app/core/DMMain.h"

#include "platform/db/Param.h"
#include "platform/db/SqlName.h"

#include <QStringList>

namespace {

// Appended to every foreign key that constraint builds; the leading space separates it from the
// REFERENCES clause.
const QString foreignKeyActions = QStringLiteral(" ON DELETE NO ACTION ON UPDATE NO ACTION");

// Lines are joined with commas, so none may end in one. closing must close the parenthesis and end
// with a semicolon, because fsMakeSQLToSeachForDatabases appends the next block right behind it.
// Example: table "x" with lines {"  `a` int", "  PRIMARY KEY (`a`)"} gives "CREATE TABLE `x` (
// `a` int,  PRIMARY KEY (`a`))" followed by closing.
QString tableBlock(const QString &comment, const QString &table, const QStringList &lines,
                   const QString &closing)
{
    // The client character set is set again after the comment, so each block carries it on its
    // own.
    return comment + QStringLiteral(" SET character_set_client = utf8mb4 ;CREATE TABLE `") + table +
           QStringLiteral("` (") + lines.join(u',') + closing;
}

// The DROP stands inside a block comment, so running the script removes no table that already
// exists.
QString dropComment(const QString &table)
{
    return QStringLiteral("/* DROP TABLE IF EXISTS `%1`; */").arg(table);
}

QString anbieterBlock()
{
    return tableBlock(dropComment(QStringLiteral("anbieter")), QStringLiteral("anbieter"),
                      {QStringLiteral("  `ID` int(11) NOT NULL AUTO_INCREMENT"),
                       QStringLiteral("  `Name` varchar(45) NOT NULL DEFAULT 'neu'"),
                       QStringLiteral("  `TelNr` varchar(45) DEFAULT NULL"),
                       QStringLiteral("  `Mo` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Di` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Mi` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Do` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Fr` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Sa` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `So` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Ferien_von` date DEFAULT NULL"),
                       QStringLiteral("  `Ferien_bis` date DEFAULT NULL"),
                       QStringLiteral("  `Liefert` tinyint(1) DEFAULT '0'"),
                       QStringLiteral("  `Lieferminimum` decimal(5,2) DEFAULT '0.00'"),
                       QStringLiteral("  `Vorteil` decimal(5,2) DEFAULT '0.00'"),
                       QStringLiteral("  PRIMARY KEY (`ID`)"),
                       QStringLiteral("  UNIQUE KEY `ID_UNIQUE` (`ID`)")},
                      QStringLiteral(") ENGINE=InnoDB AUTO_INCREMENT=46 DEFAULT CHARSET=utf8;"));
}

QString einstellungenBlock()
{
    // This block writes its own comment text rather than taking it from dropComment, and the DROP
    // stays commented all the same. Unlike the other tables, this one has no ID: its primary key
    // spans both amount columns, and it uses latin1.
    return tableBlock(
        QStringLiteral("/*DROP TABLE IF EXISTS `einstellungen`; */"),
        QStringLiteral("einstellungen"),
        {QStringLiteral("  `nudelmenge` int(11) NOT NULL DEFAULT '175'"),
         QStringLiteral("  `hackfleischmenge` int(11) NOT NULL DEFAULT '150'"),
         QStringLiteral("  PRIMARY KEY (`nudelmenge`,`hackfleischmenge`)")},
        QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_german1_ci;"));
}

// Example: ("fk_Gerichte_Anbieter", "Anbieter_ID", "anbieter", "ID") yields "  CONSTRAINT
// `fk_Gerichte_Anbieter` FOREIGN KEY (`Anbieter_ID`) REFERENCES `anbieter` (`ID`)" plus
// foreignKeyActions. The four-argument arg fills %1 to %4 in one pass, so a value holding "%2" is
// not substituted again.
QString constraint(const QString &name, const QString &column, const QString &table,
                   const QString &target)
{
    return QStringLiteral("  CONSTRAINT `%1` FOREIGN KEY (`%2`) REFERENCES `%3` (`%4`)")
               .arg(name, column, table, target) +
           foreignKeyActions;
}

// This table references gerichte and nutzer, and the script creates both after this block; the
// foreign key switch in fsMakeSQLToSeachForDatabases lets that order pass. The primary key spans
// ID together with the user and dish columns.
QString favoritenBlock()
{
    return tableBlock(
        dropComment(QStringLiteral("favoriten")), QStringLiteral("favoriten"),
        {QStringLiteral("  `ID` int(20) NOT NULL AUTO_INCREMENT"),
         QStringLiteral("  `Nutzer_Kuerzel` varchar(5) NOT NULL"),
         QStringLiteral("  `Gerichte_ID` int(11) NOT NULL"),
         QStringLiteral("  `Zaehler` int(11) DEFAULT '0'"),
         QStringLiteral("  `Favorit` tinyint(1) DEFAULT '0'"),
         QStringLiteral("  PRIMARY KEY (`ID`,`Nutzer_Kuerzel`,`Gerichte_ID`)"),
         QStringLiteral("  UNIQUE KEY `ID_UNIQUE` (`ID`)"),
         QStringLiteral("  KEY `fk_Favoriten_Nutzer1_idx` (`Nutzer_Kuerzel`)"),
         QStringLiteral("  KEY `fk_Favoriten_Gerichte1_idx` (`Gerichte_ID`)"),
         constraint(QStringLiteral("fk_Favoriten_Gerichte1"), QStringLiteral("Gerichte_ID"),
                    QStringLiteral("gerichte"), QStringLiteral("ID")),
         constraint(QStringLiteral("fk_Favoriten_Nutzer1"), QStringLiteral("Nutzer_Kuerzel"),
                    QStringLiteral("nutzer"), QStringLiteral("Kuerzel"))},
        QStringLiteral(") ENGINE=InnoDB AUTO_INCREMENT=306 DEFAULT CHARSET=utf8;"));
}

// Each dish points to one provider through Anbieter_ID and the key fk_Gerichte_Anbieter.
QString gerichteBlock()
{
    return tableBlock(
        dropComment(QStringLiteral("gerichte")), QStringLiteral("gerichte"),
        {QStringLiteral("  `ID` int(11) NOT NULL AUTO_INCREMENT"),
         QStringLiteral("  `Bild` longblob"),
         QStringLiteral("  `Gerichtname` varchar(45) NOT NULL DEFAULT 'neu'"),
         QStringLiteral("  `Beschreibung` varchar(150) DEFAULT ''"),
         QStringLiteral("  `Preis` decimal(5,2) NOT NULL DEFAULT '0.00'"),
         QStringLiteral("  `Mengenrechner` tinyint(1) DEFAULT '0'"),
         QStringLiteral("  `Schaerfe` tinyint(4) NOT NULL DEFAULT '0'"),
         QStringLiteral("  `Anbieter_ID` int(11) NOT NULL DEFAULT '0'"),
         QStringLiteral("  PRIMARY KEY (`ID`)"), QStringLiteral("  UNIQUE KEY `ID_UNIQUE` (`ID`)"),
         QStringLiteral("  KEY `fk_Gerichte_Anbieter_idx` (`Anbieter_ID`)"),
         constraint(QStringLiteral("fk_Gerichte_Anbieter"), QStringLiteral("Anbieter_ID"),
                    QStringLiteral("anbieter"), QStringLiteral("ID"))},
        QStringLiteral(") ENGINE=InnoDB AUTO_INCREMENT=107 DEFAULT CHARSET=utf8;"));
}

// Keyed by the short name Kuerzel, which favoriten and vote reference. The window size, interval
// and refresh columns are the ones pNutzerFensterSchreiben updates.
QString nutzerBlock()
{
    return tableBlock(dropComment(QStringLiteral("nutzer")), QStringLiteral("nutzer"),
                      {QStringLiteral("  `Kuerzel` varchar(5) NOT NULL"),
                       QStringLiteral("  `Intervall` tinyint(4) NOT NULL DEFAULT '5'"),
                       QStringLiteral("  `Aktualisierung` tinyint(1) DEFAULT NULL"),
                       QStringLiteral("  `Fenster_Breite` smallint(6) NOT NULL DEFAULT '935'"),
                       QStringLiteral("  `Fenster_Hoehe` smallint(6) NOT NULL DEFAULT '790'"),
                       QStringLiteral("  `Startuhrzeit` time NOT NULL DEFAULT '12:00:00'"),
                       QStringLiteral("  PRIMARY KEY (`Kuerzel`)"),
                       QStringLiteral("  UNIQUE KEY `Kuerzel_UNIQUE` (`Kuerzel`)")},
                      QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8;"));
}

// Each vote row references one dish and one short name, and Datum holds the day of the vote.
QString voteBlock()
{
    return tableBlock(
        dropComment(QStringLiteral("vote")), QStringLiteral("vote"),
        {QStringLiteral("  `ID` int(11) NOT NULL AUTO_INCREMENT"),
         QStringLiteral("  `Anzahl` tinyint(4) DEFAULT NULL"),
         QStringLiteral("  `Optionen` varchar(200) DEFAULT NULL"),
         QStringLiteral("  `Gedruckt` tinyint(1) DEFAULT '0'"),
         QStringLiteral("  `Nutzer_Kuerzel` varchar(5) NOT NULL"),
         QStringLiteral("  `Gerichte_ID` int(11) NOT NULL"),
         QStringLiteral("  `Datum` date NOT NULL"), QStringLiteral("  PRIMARY KEY (`ID`)"),
         QStringLiteral("  UNIQUE KEY `ID_UNIQUE` (`ID`)"),
         QStringLiteral("  KEY `fk_Vote_Nutzer1_idx` (`Nutzer_Kuerzel`)"),
         QStringLiteral("  KEY `fk_Vote_Gerichte1_idx` (`Gerichte_ID`)"),
         constraint(QStringLiteral("fk_Vote_Gerichte1"), QStringLiteral("Gerichte_ID"),
                    QStringLiteral("gerichte"), QStringLiteral("ID")),
         constraint(QStringLiteral("fk_Vote_Nutzer1"), QStringLiteral("Nutzer_Kuerzel"),
                    QStringLiteral("nutzer"), QStringLiteral("Kuerzel"))},
        QStringLiteral(") ENGINE=InnoDB AUTO_INCREMENT=3 DEFAULT CHARSET=utf8;"));
}

// Lower-case names, matched against LOWER(TABLE_NAME) in fsFehlendeTabellen. A table added to the
// script needs an entry here as well, or its absence goes unreported.
const QStringList programTables = {QStringLiteral("anbieter"),  QStringLiteral("einstellungen"),
                                   QStringLiteral("favoriten"), QStringLiteral("gerichte"),
                                   QStringLiteral("nutzer"),    QStringLiteral("vote")};

} // namespace

QString TDataModuleMain::fsMakeSQLToSeachForDatabases(const QString &sDatabase)
{
    // The same quoted name goes into both CREATE DATABASE and USE, so the tables are created in
    // that database.
    const QString name = db::quotedName(sDatabase);
    // foreign_key_checks=0 lets favoriten declare keys to gerichte and nutzer before those tables
    // exist, since the blocks come in alphabetical order. The script does not switch the checks
    // back on.
    return QStringLiteral("CREATE DATABASE  IF NOT EXISTS ") + name + QStringLiteral(";USE ") +
           name + QStringLiteral("; SET NAMES utf8 ;set foreign_key_checks=0;") + anbieterBlock() +
           einstellungenBlock() + favoritenBlock() + gerichteBlock() + nutzerBlock() + voteBlock();
}

std::optional<QString> TDataModuleMain::fsFehlendeTabellen(TKolmSQLConnection &connection,
                                                           const QString &sDatabase)
{
    db::Params params;
    // The schema name is bound as a parameter rather than placed in the statement text.
    params.add(QStringLiteral("Datenbank")).setText(sDatabase);
    const db::ResultSet present =
        connection.select(QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                         "WHERE TABLE_SCHEMA = :Datenbank"),
                          params);
    // Starts from all six names and strikes each one the schema has; tables the program does not
    // know are ignored. removeAll compares case-sensitively, which is why the query lowers the
    // names. Example: a schema holding "Anbieter" and "nutzer" leaves einstellungen, favoriten,
    // gerichte and vote.
    QStringList missing = programTables;
    for (const auto &row : present.rows)
        missing.removeAll(row.at(0).toText());
    // nullopt means the database holds every program table.
    if (missing.isEmpty())
        return std::nullopt;
    // The missing names keep the order of programTables.
    return QStringLiteral("Der Datenbank \"%1\" fehlen Tabellen des Programms (%2). Bitte wählen "
                          "Sie eine andere Datenbank oder geben Sie einen neuen Namen ein, um "
                          "eine Datenbank für Zambrino anzulegen.")
        .arg(sDatabase, missing.join(QStringLiteral(", ")));
}
