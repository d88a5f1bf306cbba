/*
 * Lays the program's report templates out over the order-list query and checks what they print.
 * SetUp builds a small schema with four votes for today on the admin connection, then points the
 * test connection at that database. layOut runs the order-list SELECT, narrowed to one provider by
 * name when one is given, through Query, DataSetProvider and ClientDataSet. It binds the rows
 * under the dataset name the template reads. Each test saves a page image and reads the text back,
 * either through a PDF and pdftotext or from the laid-out page.
 */
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateReader.h"
#include "tests/support/DbTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace report;

namespace {

// Resolved from the test data folder to the app's reports folder, so the tests read the program's
// own templates.
const QString templateFolder = QDir::cleanPath(ZMB_TEST_DATA_DIR "/../../app/reports");

// Gericht appends the description in parentheses only when it is not empty. For example, "Pizza
// Salami (mit Peperoni)" against a plain "Pizza Tonno".
const QStringList orderListSelect{
    "SELECT  anbieter.Name AS Anbieter,",
    "nutzer.Kuerzel,",
    "ifnull(gerichte.Preis, 0) as Preis,",
    "concat(gerichte.Gerichtname, if(gerichte.Beschreibung='', '', ' ('),gerichte.Beschreibung, "
    "if(gerichte.Beschreibung='', '', ')')) AS Gericht,",
    "vote.Anzahl, vote.Optionen, vote.Gedruckt, vote.Gerichte_ID,",
    "gerichte.Beschreibung, vote.ID, vote.Datum",
    "FROM vote",
    "JOIN nutzer ON (vote.Nutzer_Kuerzel=nutzer.Kuerzel)",
    "JOIN gerichte ON (vote.Gerichte_ID=gerichte.ID)",
    "JOIN anbieter ON (anbieter.ID=gerichte.Anbieter_ID)"};
const QStringList orderListOrder{"ORDER BY anbieter.Name, nutzer.Kuerzel"};
// Inserted between the SELECT and the ORDER BY. It keeps only votes for dishes of the provider
// whose name is bound to :Anbieter.
const QStringList oneProviderFilter{"",
                                    "WHERE vote.Gerichte_ID IN",
                                    "(SELECT ID",
                                    "FROM gerichte",
                                    "WHERE Anbieter_ID =",
                                    "(SELECT ID",
                                    "FROM anbieter",
                                    "WHERE Name = :Anbieter))"};

// The all-providers template reads the rows as ClientDataSetVote. The one-provider template reads
// them as ClientDataSetDrucken, as chosen in layOut.
const QString allProvidersTemplate = QStringLiteral("ZMBBestellung.qr2");
const QString oneProviderTemplate = QStringLiteral("ZMBBestellungEinzeln.qr2");

// The order list of a small office day, read from the server as the program reads it.
class OrderTemplatesTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        execAdmin("CREATE TABLE anbieter (ID int PRIMARY KEY, Name varchar(45))");
        execAdmin("CREATE TABLE nutzer (Kuerzel varchar(5) PRIMARY KEY)");
        execAdmin("CREATE TABLE gerichte (ID int PRIMARY KEY, Gerichtname varchar(45), "
                  "Beschreibung varchar(150), Preis decimal(7,2), Anbieter_ID int)");
        execAdmin("CREATE TABLE vote (ID int PRIMARY KEY AUTO_INCREMENT, Anzahl tinyint, "
                  "Optionen varchar(200), Gedruckt tinyint DEFAULT 0, Nutzer_Kuerzel varchar(5), "
                  "Gerichte_ID int, Datum date)");
        execAdmin("INSERT INTO anbieter VALUES (1, 'Pizzeria Roma'), (2, 'Wok Haus')");
        execAdmin("INSERT INTO nutzer VALUES ('AB'), ('CD'), ('EF'), ('GH')");
        execAdmin("INSERT INTO gerichte VALUES (1, 'Pizza Salami', 'mit Peperoni', 6.90, 1), "
                  "(2, 'Pizza Tonno', '', 7.20, 1), (3, 'Gebratene Nudeln', 'mit Huhn', 5.50, 2)");
        execAdmin("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, Datum) VALUES "
                  "(2, '', 'AB', 1, CURDATE()), (1, 'ohne Zwiebeln, dafür mit extra Käse und "
                  "bitte gut durchgebacken', 'CD', 2, CURDATE()), (1, 'scharf', 'EF', 3, "
                  "CURDATE()), (3, '', 'GH', 3, CURDATE())");
        // Set after the admin connection has filled the tables. Only layOut's query uses this
        // connection.
        connection.setParams(connectionParams(server, databaseName));
    }

    // The template laid out over the order list, of one provider's votes when one is named.
    ReportDocument layOut(const QString &templateFile, const QString &provider = QString())
    {
        // Closed first so layOut can run repeatedly on one fixture, as the long-names test does
        // once per template. Anbieter is filled only when the filter that uses it is part of the
        // SQL.
        rows.close();
        query.setSql(orderListSelect + (provider.isEmpty() ? QStringList() : oneProviderFilter) +
                     orderListOrder);
        dataSetProvider.setDataSet(&query);
        rows.setProvider(&dataSetProvider);
        rows.fetchParams();
        if (!provider.isEmpty())
            rows.params().byName(u"Anbieter").setText(provider);
        rows.open();
        const QString dataSet = provider.isEmpty() ? "ClientDataSetVote" : "ClientDataSetDrucken";
        return ReportLayout::layOut(TemplateReader::readFile(templateFolder + "/" + templateFile),
                                    {{dataSet, &rows}});
    }

    db::Connection connection;
    db::Query query{&connection};
    db::DataSetProvider dataSetProvider;
    db::ClientDataSet rows;
};

QString outputPath(const QString &name)
{
    // Creates the output folder on each call so any test may write first. mkpath succeeds when the
    // folder already exists.
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

// The PDF's text laid out as printed, or in the order it was drawn (a wrapped text's lines
// follow each other).
QString pdfText(const QString &fileName, const QString &mode = "-layout")
{
    QProcess process;
    // The "-" sends the text to standard output. A run that does not finish within 30 seconds
    // fails the test, but whatever output was read is still returned.
    process.start("pdftotext", {mode, fileName, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutBlanks(QString text)
{
    // Drops every whitespace character, so a word wrapped across lines in the -raw output matches
    // as one run.
    return text.remove(QRegularExpression("\\s"));
}

} // namespace

TEST_F(OrderTemplatesTest, theListOfAllProvidersShowsEachProviderWithItsSums)
{
    const ReportDocument document = layOut(allProvidersTemplate);
    ASSERT_EQ(document.pageCount(), 1);
    PagePainter(document).pageImage(0, 110).save(outputPath("template-all.png"));
    const QString fileName = outputPath("template-all.pdf");
    exportPdf(document, fileName, "Bestellung");
    const QString text = pdfText(fileName);
    // Worked sums: Pizzeria Roma 2 × 6.90 + 1 × 7.20 = 21.00, Wok Haus (1 + 3) × 5.50 = 22.00,
    // together 43.00.
    for (const char *expected : {"Pizzeria Roma", "Pizza Salami (mit Peperoni)", "ohne Zwiebeln",
                                 "Wok Haus", "21,00 €", "22,00 €", "43,00 €", "Seite 1 von 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

TEST_F(OrderTemplatesTest, theListOfOneProviderShowsItsOrderAndSum)
{
    const ReportDocument document = layOut(oneProviderTemplate, "Wok Haus");
    PagePainter(document).pageImage(0, 110).save(outputPath("template-one.png"));
    // These are the laid-out page's own texts, with no PDF involved. Here "4" is Wok Haus's
    // portion total, 1 + 3, and "22,00 €" is 4 × 5.50.
    const QStringList texts = document.pageTexts(0);
    EXPECT_TRUE(texts.contains("Wok Haus"));
    EXPECT_TRUE(texts.contains("22,00 €"));
    EXPECT_TRUE(texts.contains("4"));
    EXPECT_FALSE(texts.contains("Pizzeria Roma"));
}

// The longest remark the vote dialog takes, as one word, and the longest provider name and
// short name, in wide letters: each wraps within its column and is printed whole.
TEST_F(OrderTemplatesTest, longRemarksAndProviderNamesArePrintedWhole)
{
    // The asserts keep the lengths fixed if the strings are edited. The name fills anbieter.Name's
    // varchar(45), and WWWWW fills the five characters of Kuerzel.
    const QString name = "WOK & GRILL HAUS MÜNCHEN – WARME MITTAGSKÜCHE";
    const QString remark = "OhneZwiebelnOhneKnoblauchDafürMitDoppeltKäseUndExtraScharferSoßeAnDer"
                           "SeiteBitteGutDurchgebackenDanke";
    ASSERT_EQ(name.size(), 45);
    ASSERT_EQ(remark.size(), 100);
    execAdmin(QStringLiteral("INSERT INTO anbieter VALUES (3, '%1')").arg(name));
    execAdmin("INSERT INTO gerichte VALUES (4, 'Schnitzel', '', 9.90, 3)");
    execAdmin("INSERT INTO nutzer VALUES ('WWWWW')");
    execAdmin(QStringLiteral("INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, "
                             "Datum) VALUES (1, '%1', 'WWWWW', 4, CURDATE())")
                  .arg(remark));
    // Both templates run over the same data. The all-providers one gets no filter, and the
    // one-provider one is filtered to the long name.
    for (const auto &[templateFile, provider] :
         {std::pair{allProvidersTemplate, QString()}, std::pair{oneProviderTemplate, name}}) {
        const ReportDocument document = layOut(templateFile, provider);
        const QString output = outputPath("template-long-" + QFileInfo(templateFile).baseName());
        PagePainter(document).pageImage(0, 110).save(output + ".png");
        exportPdf(document, output + ".pdf", "Bestellung");
        // The -raw mode keeps a wrapped text's lines next to each other. The name is stripped of
        // blanks as well, since it contains spaces that wrapping may move.
        const QString text = withoutBlanks(pdfText(output + ".pdf", "-raw"));
        EXPECT_TRUE(text.contains(remark)) << templateFile.toStdString() << "\n"
                                           << text.toStdString();
        EXPECT_TRUE(text.contains(withoutBlanks(name))) << templateFile.toStdString();
        EXPECT_TRUE(text.contains("WWWWW")) << templateFile.toStdString();
    }
}
