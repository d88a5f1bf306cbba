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
#include <QProcess>

using namespace report;

namespace {

const QString templateFolder = QDir::cleanPath(ZMB_TEST_DATA_DIR "/../../app/reports");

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
        connection.setParams(connectionParams(server, databaseName));
    }

    void open(db::ClientDataSet &rows, const QStringList &sql)
    {
        query.setSql(sql);
        provider.setDataSet(&query);
        rows.setProvider(&provider);
        rows.fetchParams();
    }

    db::Connection connection;
    db::Query query{&connection};
    db::DataSetProvider provider;
};

QString outputPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

QString pdfText(const QString &fileName)
{
    QProcess process;
    process.start("pdftotext", {"-layout", fileName, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(OrderTemplatesTest, theListOfAllProvidersShowsEachProviderWithItsSums)
{
    db::ClientDataSet votes;
    open(votes, orderListSelect + QStringList{"ORDER BY anbieter.Name, nutzer.Kuerzel"});
    votes.open();
    const ReportDocument document =
        ReportLayout::layOut(TemplateReader::readFile(templateFolder + "/ZMBBestellung.qr2"),
                             {{"ClientDataSetVote", &votes}});
    ASSERT_EQ(document.pageCount(), 1);
    PagePainter(document).pageImage(0, 110).save(outputPath("template-all.png"));
    const QString fileName = outputPath("template-all.pdf");
    exportPdf(document, fileName, "Bestellung");
    const QString text = pdfText(fileName);
    for (const char *expected : {"Pizzeria Roma", "Pizza Salami (mit Peperoni)", "ohne Zwiebeln",
                                 "Wok Haus", "21,00 €", "22,00 €", "43,00 €", "Seite 1 von 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

TEST_F(OrderTemplatesTest, theListOfOneProviderShowsItsOrderAndSum)
{
    db::ClientDataSet printed;
    open(printed,
         orderListSelect + QStringList{"", "WHERE vote.Gerichte_ID IN", "(SELECT ID",
                                       "FROM gerichte", "WHERE Anbieter_ID =", "(SELECT ID",
                                       "FROM anbieter", "WHERE Name = :Anbieter))",
                                       "ORDER BY anbieter.Name, nutzer.Kuerzel"});
    printed.params().byName(u"Anbieter").setText("Wok Haus");
    printed.open();
    const ReportDocument document =
        ReportLayout::layOut(TemplateReader::readFile(templateFolder + "/ZMBBestellungEinzeln.qr2"),
                             {{"ClientDataSetDrucken", &printed}});
    PagePainter(document).pageImage(0, 110).save(outputPath("template-one.png"));
    const QStringList texts = document.pageTexts(0);
    EXPECT_TRUE(texts.contains("Wok Haus"));
    EXPECT_TRUE(texts.contains("22,00 €"));
    EXPECT_TRUE(texts.contains("4"));
    EXPECT_FALSE(texts.contains("Pizzeria Roma"));
}
