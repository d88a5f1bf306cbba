/*
 * Sets up the main data module's datasets in code: the SQL of each query, starting parameter
 * values, the fields of each client dataset, the chains from query through provider to client
 * dataset with their data sources, and the event handlers. The helpers in the anonymous namespace
 * turn short lists into repeated calls on the db layer: field definitions, flags on named fields,
 * SQL kept as lists of lines, and parameters preset to -1. Each client dataset reads and applies
 * through a provider that works on its query, so the SQL set in pDesignQueries is what the
 * provider opens. The fieldByName calls in pDesignFields need the fields that defineFields added
 * just before them. pWireEvents binds the LIEFERT link to JvDataSourceAnbieter, which pWireChains
 * points at ClientDataSetAnbieter.
 */
#include "app/core/DMMain.h"

#include "app/core/TransactionRunner.h"
#include "platform/db/DatabaseError.h"

#include <initializer_list>

namespace {

using db::FieldType;

// A field as the controls bind to it: "decimal p,s" is precision p with s digits after the
// point, "text n" a text of at most n characters.
struct FieldDef
{
    // Converted with QString::fromLatin1 wherever it is used; the callers here pass only string
    // literals.
    const char *name;
    FieldType type;
    int size = 0;      // characters of a text, digits after the point of a decimal
    int precision = 0; // all digits of a decimal
};

// The member order is size, then precision, so the scale goes into size: decimal("PREIS", 7, 2)
// gives size 2 and precision 7, which is seven digits with two after the point.
constexpr FieldDef decimal(const char *name, int precision, int scale)
{
    return {name, FieldType::Decimal, scale, precision};
}
// Precision stays 0; text("Kuerzel", 5) gives a string field of at most 5 characters.
constexpr FieldDef text(const char *name, int size)
{
    return {name, FieldType::String, size, 0};
}
// For types whose width comes with the type itself, such as Int32, Date, Time or Blob; both sizes
// are 0.
constexpr FieldDef plain(const char *name, FieldType type)
{
    return {name, type, 0, 0};
}

// Adds one field per entry, in the order of the list.
void defineFields(db::ClientDataSet &dataSet, std::initializer_list<FieldDef> fields)
{
    for (const FieldDef &def : fields)
        dataSet.addField(QString::fromLatin1(def.name), def.type, def.size, def.precision);
}

// Columns that come with a row but are not the update table's own.
void keepOutOfUpdates(db::ClientDataSet &dataSet, std::initializer_list<const char *> names)
{
    // fieldByName needs the field to exist, so on any dataset these calls come after its
    // defineFields call.
    for (const char *name : names)
        dataSet.fieldByName(QString::fromLatin1(name)).setInUpdate(false);
}

// The default is a qint64 0 whatever the field's declared type; here it is used on Anbieter's
// weekday columns and LIEFERT, which are declared decimal(20,0).
void setDefaultZero(db::ClientDataSet &dataSet, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        dataSet.fieldByName(QString::fromLatin1(name)).setDefaultValue(db::Value(qint64(0)));
}

// Sets the currency flag on each named field; it is used on the decimal(7,2) fields Preis, PREIS,
// LIEFERMINIMUM and VORTEIL.
void setCurrency(db::ClientDataSet &dataSet, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        dataSet.fieldByName(QString::fromLatin1(name)).setCurrency(true);
}

// The provider reads from the query, and the client dataset reads and applies its changes through
// the provider.
void chain(db::Query &query, db::DataSetProvider &provider, db::ClientDataSet &dataSet)
{
    provider.setDataSet(&query);
    dataSet.setProvider(&provider);
    // Applies run in the transaction runner, which runs them again after such a conflict.
    provider.setOnIsConflict(&TTransactionRunner::fbIsConflict);
}

// Builds a UNION of every anbieter row, with Rank 1, and one made-up row with Rank 0, ID 0 and the
// name FAVORITEN, whose weekday columns are 0 and whose other columns are null or 0. ORDER BY
// Rank, Name puts the made-up row first and the real ones after it by name. Both SELECTs must list
// the same 16 columns in the same order, and pDesignFields defines those 16 fields.
QStringList anbieterSql()
{
    QStringList lines{
        QString(),
        QStringLiteral("SELECT 1 as Rank,ID, NAME, TELNR, MO, DI, MI, DO, FR, SA, SO, FERIEN_VON, "
                       "FERIEN_BIS,"),
        QStringLiteral("IFNULL(LIEFERT, 0) AS LIEFERT,"),
        QStringLiteral("IFNULL(LIEFERMINIMUM, 0) AS LIEFERMINIMUM,"),
        QStringLiteral("IFNULL(VORTEIL, 0) AS VORTEIL"),
        QString(),
        QStringLiteral("FROM anbieter"),
        QStringLiteral("union (SELECT"),
        QStringLiteral("\t"),
        QStringLiteral("0 as Rank,"),
        QStringLiteral("0 as ID,"),
        QStringLiteral("'FAVORITEN' as NAME,"),
        QStringLiteral("null as TELNR,")};
    // One line per weekday, from "0 as MO," to "0 as SO,", in the same order as the day columns of
    // the first SELECT.
    for (const char *day : {"MO", "DI", "MI", "DO", "FR", "SA", "SO"})
        lines << QStringLiteral("0 as %1,").arg(QLatin1String(day));
    // The parenthesis after VORTEIL closes the bracketed second SELECT before ORDER BY.
    lines << QStringLiteral("null as FERIEN_VON,") << QStringLiteral("null as FERIEN_BIS,")
          << QStringLiteral("0 as LIEFERT,") << QStringLiteral("0 as LIEFERMINIMUM,")
          << QStringLiteral("0 as VORTEIL)") << QStringLiteral("ORDER BY Rank, Name");
    return lines;
}

// Gericht is the dish name, followed by the description in parentheses when that is not empty:
// name X with description Y gives "X (Y)", and with an empty description just "X". The trailing
// comma lets it sit inside a select list.
const QString gerichtText = QStringLiteral(
    "concat(gerichte.Gerichtname, if(gerichte.Beschreibung='', '', ' ('),gerichte.Beschreibung, "
    "if(gerichte.Beschreibung='', '', ')')) AS Gericht,");

// The FROM clause and inner JOINs shared by voteSql and druckenSql: a vote appears only when its
// user, its dish and the dish's provider all exist.
const QStringList voteJoins = {
    QStringLiteral("FROM vote"),
    QStringLiteral("JOIN nutzer ON (vote.Nutzer_Kuerzel=nutzer.Kuerzel)"),
    QStringLiteral("JOIN gerichte ON (vote.Gerichte_ID=gerichte.ID)"),
    QStringLiteral("JOIN anbieter ON (anbieter.ID=gerichte.Anbieter_ID)")};

// Returns the votes of every user, sorted by provider name and then by short name; Datum is
// selected here but not in druckenSql.
QStringList voteSql()
{
    return QStringList{
               QString(),
               QStringLiteral("SELECT  anbieter.Name AS Anbieter,"),
               QStringLiteral("nutzer.Kuerzel,"),
               QStringLiteral("ifnull(gerichte.Preis, 0) as Preis,"),
               gerichtText,
               QStringLiteral("vote.Anzahl, vote.Optionen, vote.Gedruckt, vote.Gerichte_ID,"),
               QStringLiteral("gerichte.Beschreibung, vote.ID, vote.Datum")} +
           voteJoins + QStringList{QStringLiteral("ORDER BY anbieter.Name, nutzer.Kuerzel")};
}

// Limits the votes to dishes of providers whose Name equals :Anbieter, through two nested IN
// subqueries. Here Gericht is name and description joined by a space, not gerichtText's
// parentheses.
QStringList druckenSql()
{
    return QStringList{
               QString(),
               QStringLiteral("SELECT  anbieter.Name AS Anbieter,"),
               QStringLiteral("nutzer.Kuerzel,"),
               QStringLiteral(
                   "concat(gerichte.Gerichtname, ' ',gerichte. Beschreibung) AS Gericht,"),
               QStringLiteral("IFNULL(gerichte.Preis, 0) AS Preis,"),
               QStringLiteral("vote.Anzahl, vote.Optionen, vote.Gedruckt, vote.Gerichte_ID,"),
               QStringLiteral("gerichte.Beschreibung, vote.ID")} +
           voteJoins +
           QStringList{QString(),
                       QStringLiteral("WHERE vote.Gerichte_ID IN"),
                       QStringLiteral("(SELECT ID"),
                       QStringLiteral("FROM gerichte"),
                       QStringLiteral("WHERE Anbieter_ID IN"),
                       QStringLiteral("(SELECT ID"),
                       QStringLiteral("FROM anbieter"),
                       QStringLiteral("WHERE Name = :Anbieter))"),
                       QStringLiteral("ORDER BY anbieter.Name, nutzer.Kuerzel")};
}

// Gives one row per dish that the user in :Kuerzel has in favoriten, with the summed counter as
// Anzahl. The most counted dishes come first, and at equal counts favourites come before the
// others.
QStringList statistikSql()
{
    return {QString(), QStringLiteral("SELECT ") + gerichtText,
            QStringLiteral("Zaehler AS Anzahl,"), QStringLiteral("favoriten.Favorit,"),
            QStringLiteral("gerichte.ID AS Gericht_ID,"), QStringLiteral("gerichte.Gerichtname,"),
            QStringLiteral("gerichte.Beschreibung,"), QStringLiteral("gerichte.Preis,"),
            QStringLiteral("anbieter.ID AS Anbieter_ID,"),
            QStringLiteral("anbieter.Name AS Anbieter_Name"),
            // One line per dish even where a cluster left two favourites rows for it: the flag
            // counts when any row has it, the counters add up, a NULL counter as 0.
            QStringLiteral("FROM (SELECT Gerichte_ID, IFNULL(SUM(Zaehler), 0) AS Zaehler, "
                           "MAX(Favorit) AS Favorit FROM favoriten WHERE Nutzer_Kuerzel = "
                           ":Kuerzel GROUP BY Gerichte_ID) favoriten"),
            QStringLiteral("JOIN gerichte ON (favoriten.Gerichte_ID = gerichte.ID)"),
            QStringLiteral("JOIN anbieter ON (gerichte.Anbieter_ID = anbieter.ID)"), QString(),
            QStringLiteral("ORDER BY Anzahl DESC, Favorit DESC")};
}

// Adds one parameter per name. Numeric types get the number -1, and any other type gets the text
// "-1".
void setMinusOne(db::Params &params, FieldType type, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        // add returns the new parameter by reference, so its value is set in place.
        db::Param &param = params.add(QString::fromLatin1(name), type);
        if (db::isNumericType(type))
            param.setValue(type, db::Value(qint64(-1)));
        else
            param.setValue(type, db::Value(QStringLiteral("-1")));
    }
}

} // namespace

// Only sets SQL text; no dataset is opened here.
void TDataModuleMain::pDesignQueries()
{
    SQLQueryAnbieter.setSql(anbieterSql());
    // Selects the one user row whose Kuerzel matches the parameter.
    SQLQueryNutzer.setSql(QStringList{QString(), QStringLiteral("SELECT * FROM nutzer"),
                                      QStringLiteral("WHERE Kuerzel = :Kuerzel")});
    SQLQueryVote.setSql(voteSql());
    // IFNULL turns a NULL Favorit into 0, so the flag always reads as a number. The rows are those
    // of one dish and one user.
    SQLQueryFav.setSql(QStringList{
        QString(),
        QStringLiteral("SELECT ID, Nutzer_Kuerzel, Gerichte_ID, Zaehler, IFNULL(Favorit,0) AS "
                       "Favorit"),
        QStringLiteral("FROM favoriten"),
        QStringLiteral("WHERE Gerichte_ID = :Gerichte_ID AND Nutzer_Kuerzel = :Nutzer_Kuerzel")});
    // Replaced before the dataset first opens.
    SQLQueryGerichte.setSql(fsGerichteAnbieterSQL(QStringLiteral("g.Gerichtname")));
    SQLQueryDrucken.setSql(druckenSql());
    SQLQueryStatistik.setSql(statistikSql());
    // Selects every column, but ClientDataSetEinstellungen defines only nudelmenge and
    // hackfleischmenge.
    SQLQueryEinstellungen.setSql(QStringLiteral("Select * from einstellungen"));
    // A MySQL statement whose single result column, Database, binds to the one field of
    // ClientDataSetListDataBases.
    SQLQueryListDataBases.setSql(QStringLiteral(" show databases"));
    SQLQueryNutzerhinzu.setSql(QStringLiteral("INSERT INTO nutzer (Kuerzel) VALUES (:Kuerzel)"));
    SQLQueryVoten.setSql(QStringList{
        QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID)"),
        QStringLiteral("VALUES (:Anzahl, :Optionen, :Nutzer_Kuerzel, :Gerichte_ID)")});
    // Replaced by the script for the name given before every execution.
    SQLQuerySetupDataBase.setSql(
        fsMakeSQLToSeachForDatabases(QStringLiteral("database"))
            .replace(QStringLiteral("`database`"), QStringLiteral("#database#")));
}

// Every parameter added here starts at -1, as a number or as text, except Zeit, which gets no
// value, and AddZaehler, which starts at 0.
void TDataModuleMain::pDesignParams()
{
    setMinusOne(SQLQueryUniversal.params(), FieldType::Int32,
                {"Gerichte_ID", "Anbieter_ID", "Count", "Intervall", "Akt", "Hoehe", "Breite",
                 "Bool", "Vote_ID"});
    setMinusOne(SQLQueryUniversal.params(), FieldType::String, {"Kuerzel", "Option"});
    SQLQueryUniversal.params().add(QStringLiteral("Zeit"), FieldType::Time);
    SQLQueryUniversal.params()
        .add(QStringLiteral("AddZaehler"), FieldType::Int32)
        .setValue(FieldType::Int32, db::Value(qint64(0)));

    // Each client dataset parameter is named after a placeholder in its query's SQL: :Kuerzel,
    // :Gerichte_ID with :Nutzer_Kuerzel, :Anbieter_ID, :Anbieter and :Kuerzel.
    setMinusOne(ClientDataSetNutzer.params(), FieldType::String, {"Kuerzel"});
    setMinusOne(ClientDataSetFav.params(), FieldType::Int32, {"Gerichte_ID"});
    setMinusOne(ClientDataSetFav.params(), FieldType::String, {"Nutzer_Kuerzel"});
    setMinusOne(ClientDataSetGerichte.params(), FieldType::Int32, {"Anbieter_ID"});
    setMinusOne(ClientDataSetDrucken.params(), FieldType::String, {"Anbieter"});
    setMinusOne(ClientDataSetStatistik.params(), FieldType::String, {"Kuerzel"});
}

void TDataModuleMain::pDesignFields()
{
    // Sixteen fields, one for each column of anbieterSql, in the same order.
    defineFields(ClientDataSetAnbieter,
                 {decimal("Rank", 20, 0), decimal("ID", 20, 0), text("NAME", 45), text("TELNR", 45),
                  decimal("MO", 20, 0), decimal("DI", 20, 0), decimal("MI", 20, 0),
                  decimal("DO", 20, 0), decimal("FR", 20, 0), decimal("SA", 20, 0),
                  decimal("SO", 20, 0), plain("FERIEN_VON", FieldType::Date),
                  plain("FERIEN_BIS", FieldType::Date), decimal("LIEFERT", 20, 0),
                  decimal("LIEFERMINIMUM", 20, 2), decimal("VORTEIL", 20, 2)});
    // Rank exists only in the query, so it stays out of the statements that write to anbieter.
    keepOutOfUpdates(ClientDataSetAnbieter, {"Rank"});
    // A new provider row starts with 0 on every weekday and on LIEFERT; no other default is set
    // here.
    setDefaultZero(ClientDataSetAnbieter, {"MO", "DI", "MI", "DO", "FR", "SA", "SO", "LIEFERT"});
    // ID is the only field of this dataset flagged as key.
    ClientDataSetAnbieter.fieldByName(u"ID").setKey(true);

    // Kuerzel holds at most 5 characters, as in Vote and Fav.
    defineFields(ClientDataSetNutzer, {text("Kuerzel", 5), plain("Intervall", FieldType::Int8),
                                       plain("Aktualisierung", FieldType::Int8),
                                       plain("Fenster_Breite", FieldType::Int16),
                                       plain("Fenster_Hoehe", FieldType::Int16),
                                       plain("Startuhrzeit", FieldType::Time)});

    // Eleven fields for voteSql's eleven columns, with the same names in a different order.
    // Gericht allows 250 characters for the combined name and description.
    defineFields(ClientDataSetVote,
                 {text("Anbieter", 45), text("Kuerzel", 5), plain("ID", FieldType::Int32),
                  text("Gericht", 250), plain("Anzahl", FieldType::Int8), text("Optionen", 200),
                  plain("Gedruckt", FieldType::Int8), plain("Gerichte_ID", FieldType::Int32),
                  text("Beschreibung", 150), plain("Datum", FieldType::Date),
                  decimal("Preis", 7, 2)});
    setCurrency(ClientDataSetVote, {"Preis"});
    // The dataset keeps its own order by Anbieter.
    ClientDataSetVote.setIndexFieldNames(QStringLiteral("Anbieter"));

    defineFields(ClientDataSetFav,
                 {plain("ID", FieldType::Int32), plain("Gerichte_ID", FieldType::Int32),
                  plain("Zaehler", FieldType::Int32), text("Nutzer_Kuerzel", 5),
                  decimal("Favorit", 20, 0)});

    // favorit and haeufigkeit hold a user's flag and counter: any whole number of int's range.
    defineFields(ClientDataSetGerichte, {plain("ID", FieldType::Int32),
                                         plain("BILD", FieldType::Blob),
                                         text("GERICHTNAME", 45),
                                         text("BESCHREIBUNG", 150),
                                         decimal("PREIS", 7, 2),
                                         plain("MENGENRECHNER", FieldType::Int8),
                                         plain("SCHAERFE", FieldType::Int8),
                                         plain("ANBIETER_ID", FieldType::Int32),
                                         decimal("favorit", 11, 0),
                                         decimal("haeufigkeit", 11, 0),
                                         text("NAME", 45),
                                         text("TELNR", 45),
                                         plain("MO", FieldType::Int8),
                                         plain("DI", FieldType::Int8),
                                         plain("MI", FieldType::Int8),
                                         plain("DO", FieldType::Int8),
                                         plain("FR", FieldType::Int8),
                                         plain("SA", FieldType::Int8),
                                         plain("SO", FieldType::Int8),
                                         plain("FERIEN_VON", FieldType::Date),
                                         plain("FERIEN_BIS", FieldType::Date),
                                         decimal("LIEFERT", 3, 0),
                                         decimal("LIEFERMINIMUM", 7, 2),
                                         decimal("VORTEIL", 7, 2)});
    setCurrency(ClientDataSetGerichte, {"PREIS", "LIEFERMINIMUM", "VORTEIL"});
    // The 16 columns that come from the anbieter join or the favourites subqueries stay out of
    // updates. Only the 8 gerichte columns are written, to the table name that pWireChains has the
    // provider return.
    keepOutOfUpdates(ClientDataSetGerichte,
                     {"favorit", "haeufigkeit", "NAME", "TELNR", "MO", "DI", "MI", "DO", "FR", "SA",
                      "SO", "FERIEN_VON", "FERIEN_BIS", "LIEFERT", "LIEFERMINIMUM", "VORTEIL"});
    ClientDataSetGerichte.fieldByName(u"ID").setKey(true);

    // Nine fields for statistikSql's nine columns.
    defineFields(ClientDataSetStatistik,
                 {text("Gericht", 196), plain("Anzahl", FieldType::Int32),
                  plain("Favorit", FieldType::Int8), plain("Gericht_ID", FieldType::Int32),
                  text("Beschreibung", 150), decimal("Preis", 7, 2),
                  plain("Anbieter_ID", FieldType::Int32), text("Anbieter_Name", 45),
                  text("Gerichtname", 45)});

    defineFields(ClientDataSetEinstellungen, {plain("nudelmenge", FieldType::Int32),
                                              plain("hackfleischmenge", FieldType::Int32)});
    defineFields(ClientDataSetListDataBases, {text("Database", 192)});
}

// Wires nine chains and seven data sources; Einstellungen and ListDataBases get no data source
// here.
void TDataModuleMain::pWireChains()
{
    chain(SQLQueryAnbieter, DataSetProviderAnbieter, ClientDataSetAnbieter);
    chain(SQLQueryNutzer, DataSetProviderNutzer, ClientDataSetNutzer);
    chain(SQLQueryVote, DataSetProviderVote, ClientDataSetVote);
    chain(SQLQueryFav, DataSetProviderFav, ClientDataSetFav);
    chain(SQLQueryGerichte, DataSetProviderGerichte, ClientDataSetGerichte);
    chain(SQLQueryDrucken, DataSetProviderDrucken, ClientDataSetDrucken);
    chain(SQLQueryStatistik, DataSetProviderStatistik, ClientDataSetStatistik);
    chain(SQLQueryEinstellungen, DataSetProviderEinstellungen, ClientDataSetEinstellungen);
    chain(SQLQueryListDataBases, KolmDataSetProviderListDataBases, ClientDataSetListDataBases);
    JvDataSourceAnbieter.setDataSet(&ClientDataSetAnbieter);
    JvDataSourceNutzer.setDataSet(&ClientDataSetNutzer);
    JvDataSourceVote.setDataSet(&ClientDataSetVote);
    JvDataSourceFav.setDataSet(&ClientDataSetFav);
    JvDataSourceGerichte.setDataSet(&ClientDataSetGerichte);
    JvDataSourceDrucken.setDataSet(&ClientDataSetDrucken);
    JvDataSourceStatistik.setDataSet(&ClientDataSetStatistik);
    // DataSetProviderGerichteGetTableName: dish rows carry their provider's columns.
    DataSetProviderGerichte.setOnGetTableName([] { return QStringLiteral("gerichte"); });
}

// Each handler ignores its dataset argument and calls the member of the same name, which reaches
// the datasets as members.
void TDataModuleMain::pWireEvents()
{
    ClientDataSetAnbieter.beforeEdit = [this](db::ClientDataSet &) {
        ClientDataSetAnbieterBeforeEdit();
    };
    ClientDataSetAnbieter.afterEdit = [this](db::ClientDataSet &) {
        ClientDataSetAnbieterAfterEdit();
    };
    ClientDataSetAnbieter.afterPost = [this](db::ClientDataSet &) {
        ClientDataSetAnbieterAfterPost();
    };
    ClientDataSetAnbieter.afterScroll = [this](db::ClientDataSet &) {
        ClientDataSetAnbieterAfterScroll();
    };
    ClientDataSetGerichte.beforeEdit = [this](db::ClientDataSet &) {
        ClientDataSetGerichteBeforeEdit();
    };
    ClientDataSetGerichte.afterScroll = [this](db::ClientDataSet &) {
        ClientDataSetGerichteAfterScroll();
    };
    // A refresh may bring another flag or, when the dish is gone, another dish, without a scroll.
    ClientDataSetGerichte.afterRefresh = [this](db::ClientDataSet &) {
        ClientDataSetGerichteAfterScroll();
    };
    // The list's date follows every reading of the list, also one that makes an outdated list
    // today's, such as storing a vote on it after another workstation emptied it.
    ClientDataSetVote.afterOpen = [this](db::ClientDataSet &) { pDatumanzeigen(); };
    // Assigns the same handler that was just set on afterOpen, so a refresh runs pDatumanzeigen
    // just as an open does.
    ClientDataSetVote.afterRefresh = ClientDataSetVote.afterOpen;
    // The link follows LIEFERT in the row that JvDataSourceAnbieter shows. On activation and on
    // data changes, pLieferminimumFreigeben enables the minimum-order controls only while the
    // dataset is active and LIEFERT is not 0.
    m_liefertLink.setFieldName(QStringLiteral("LIEFERT"));
    m_liefertLink.onActiveChange = [this] { pLieferminimumFreigeben(); };
    m_liefertLink.onDataChange = [this] { pLieferminimumFreigeben(); };
    m_liefertLink.setDataSource(&JvDataSourceAnbieter);
    // The reconcile action is left as the handler receives it. pReportReconcileError builds the
    // message and reports a DatabaseError that carries the same code and message.
    const auto reportRefused =
        [this](db::ClientDataSet &dataSet, const db::ClientDataSet::ReconcileError &error,
               db::ClientDataSet::ReconcileAction &) { pReportReconcileError(dataSet, error); };
    // Only Anbieter and Gerichte get this handler here.
    ClientDataSetAnbieter.onReconcileError = reportRefused;
    ClientDataSetGerichte.onReconcileError = reportRefused;
}
