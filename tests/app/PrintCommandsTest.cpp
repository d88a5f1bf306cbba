#include "app/core/PrintCommands.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"
#include "tests/app/PrintFixture.h"
#include "tests/support/MailClientStandIn.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Waits up to 30 seconds and records a non-fatal failure if the program has not ended by then.
// Only standard output is returned, decoded as UTF-8, so the tools' messages on standard error
// never reach the expectations.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Creates the folder and any missing parents on every call, since QFile::copy and pdftoppm do not
// create it.
QString outputPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

} // namespace

class PrintCommandsTest : public PrintFixture
{
protected:
    // Returns early after a fatal base failure, because the data module needs the fixture's
    // database. The commands member is declared after dm and printView, so it is destroyed before
    // the objects it refers to.
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (HasFatalFailure())
            return;
        dm = openedDataModule("AB");
        commands = std::make_unique<TPrintCommands>(*dm, printView);
    }

    // A missing folder yields an empty list, which the cancelling test relies on.
    QStringList pdfFiles() const
    {
        return QDir(programDataFolder() + "/ZMBBestellungen").entryList(QDir::Files);
    }

    // pPrintedStateChange acts on the current row, so this sets that row. ASSERT_TRUE only returns
    // from this helper, so the calling test continues after a failed locate.
    void moveOrderListTo(int voteID)
    {
        ASSERT_TRUE(dm->ClientDataSetVote.locate("ID", {db::Value(qint64(voteID))}));
    }

    std::unique_ptr<TDataModuleMain> dm;
    TRecordingPrintView printView;
    std::unique_ptr<TPrintCommands> commands;
    MessageBoxRecorder boxes;
};

// IJ adds a third Roma vote and Bistro has none, so the list must hold each of the two names once.
// It is sorted because the order is not fixed.
TEST_F(PrintCommandsTest, theDialogListsEachProviderWithVotesOnce)
{
    addVote("IJ", salami, 1);
    QStringList names = dm->fslAnbieterMitVotes();
    names.sort();
    EXPECT_EQ(names, (QStringList{"Pizzeria Roma", "Wok Haus"}));
}

TEST_F(PrintCommandsTest, printingOneProviderMarksOnlyItsVotesAndPreviewsItsOrder)
{
    // With result 1 and a provider name, only EF and GH (Wok Haus) get Gedruckt 1, and the preview
    // title carries the name.
    printView.result = 1;
    printView.anbieter = "Wok Haus";
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 1}, {voteGH, 1}}));
    ASSERT_EQ(printView.previews, QStringList{"Bestellung Wok Haus"});
    const QStringList texts = printView.previewed.pageTexts(0);
    EXPECT_TRUE(texts.contains("Wok Haus"));
    EXPECT_FALSE(texts.contains("Pizzeria Roma"));
    // The print data set is closed again after printing, while the order list stays open.
    EXPECT_FALSE(dm->ClientDataSetDrucken.isActive());
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());
}

TEST_F(PrintCommandsTest, printingAllMarksEveryVoteShown)
{
    // The anbieter is left null here, which stands for all providers, so every vote is marked and
    // the title carries no provider name.
    printView.result = 1;
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 1}, {voteCD, 1}, {voteEF, 1}, {voteGH, 1}}));
    EXPECT_EQ(printView.previews, QStringList{"Bestellung"});
    // The current row of the order list shows the new mark, so the list holds the marked data
    // after printing.
    EXPECT_EQ(dm->ClientDataSetVote.fieldByName(u"Gedruckt").toInteger(), 1);
}

TEST_F(PrintCommandsTest, sendingAllWritesThePdfHandsItToTheMailClientAndMarksTheVotes)
{
    MailClientStandIn mail;
    // Result 11 takes the mail road, which must show no message box when everything succeeds.
    printView.result = 11;
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(boxes.count(), 0);
    const QStringList files = pdfFiles();
    ASSERT_EQ(files.size(), 1);
    // Exactly one file is expected, named with the prefix followed by fourteen digits.
    EXPECT_TRUE(QRegularExpression("^ZMBBestellung_\\d{14}\\.pdf$").match(files[0]).hasMatch());
    const QString pdf = programDataFolder() + "/ZMBBestellungen/" + files[0];
    // The full path of the written PDF is passed as the attachment, after the fixed subject and
    // body.
    EXPECT_EQ(mail.arguments(),
              (QStringList{"--subject", "ZMB: Neue Bestellung", "--body",
                           "Hallo!\v\n\n\nIm Anhang dieser E-Mail befindet sich die aktuelle "
                           "Bestellliste von Zambrino.\nBitte werfen Sie einen Blick darauf. ",
                           "--attach", pdf}));
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 1}, {voteCD, 1}, {voteEF, 1}, {voteGH, 1}}));

    // pdfinfo checks the document properties, author ZMB and A4 pages, and pdftotext with -layout
    // checks the printed names and sums.
    const QString info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+ZMB"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    // 2 x 6,90 + 1 x 6,90 and 3 x 5,50 + 1 x 5,50
    for (const char *expected : {"Pizzeria Roma", "Wok Haus", "20,70 €", "22,00 €", "42,70 €"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // The earlier copy is removed first because QFile::copy does not overwrite an existing file.
    // The copy and the PNG stay in the output folder after the test.
    QFile::remove(outputPath("order-all.pdf"));
    QFile::copy(pdf, outputPath("order-all.pdf"));
    run("pdftoppm",
        {"-png", "-r", "80", "-singlefile", pdf, outputPath("order-all")}); // writes order-all.png
    EXPECT_TRUE(QFile::exists(outputPath("order-all.png")));
}

TEST_F(PrintCommandsTest, sendingOneProviderMarksOnlyItsVotes)
{
    MailClientStandIn mail;
    printView.result = 11;
    printView.anbieter = "Pizzeria Roma";
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 1}, {voteCD, 1}, {voteEF, 0}, {voteGH, 0}}));
    const QString text =
        run("pdftotext", {programDataFolder() + "/ZMBBestellungen/" + pdfFiles().value(0), "-"});
    EXPECT_TRUE(text.contains("Pizzeria Roma"));
    EXPECT_FALSE(text.contains("Wok Haus"));
}

TEST_F(PrintCommandsTest, aFailingMailClientShowsItsMessageAndMarksNothing)
{
    MailClientStandIn mail;
    mail.failWith(4, "Thunderbird ist abgestürzt");
    printView.result = 11;
    commands->JvBitBtnPrintClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Fehler beim E-Mail versenden: Thunderbird ist abgestürzt");
    EXPECT_EQ(boxes.last().caption, "Error");
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_EQ(boxes.last().buttons, forms::TMsgDlgButtons{forms::mbOK});
    // No vote is marked, yet the PDF written before the mail client was started is kept.
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 0}, {voteGH, 0}}));
    EXPECT_EQ(pdfFiles().size(), 1);
}

TEST_F(PrintCommandsTest, withoutMailClientTheBoxSaysSoAndNothingIsMarked)
{
    MailClientStandIn mail;
    mail.remove();
    printView.result = 11;
    commands->JvBitBtnPrintClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("Fehler beim E-Mail versenden: Es ist kein "
                                             "E-Mail-Programm eingerichtet"));
    // values() is in ascending ID order, so all four votes stay at 0.
    EXPECT_EQ(marks().values(), (QList<int>{0, 0, 0, 0}));
}

TEST_F(PrintCommandsTest, anUnwritableExportFolderEndsInTheBoxBeforeTheMailClient)
{
    MailClientStandIn mail;
    // /dev/null is a file, so no folder can be created beneath it, and the error ends in the box
    // before any mail client is started.
    qputenv("PROGRAMDATA", "/dev/null/ZMB");
    printView.result = 11;
    commands->JvBitBtnPrintClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("Fehler beim E-Mail versenden: Der Ordner für die "
                                             "Bestellungen kann nicht angelegt werden"));
    EXPECT_FALSE(mail.wasStarted());
    EXPECT_EQ(marks().values(), (QList<int>{0, 0, 0, 0}));
}

TEST_F(PrintCommandsTest, aMissingTemplateMarksNothing)
{
    MailClientStandIn mail;
    QTemporaryDir empty;
    // The fixture makes the program find its templates in the current folder, so an empty current
    // folder has no templates.
    QDir::setCurrent(empty.path());
    printView.result = 11;
    commands->JvBitBtnPrintClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains("ZMBBestellung.qr2")) << boxes.last().text.toStdString();
    EXPECT_FALSE(mail.wasStarted());

    // With preview chosen, the missing template is not turned into a box but thrown as
    // ReportError, and nothing is previewed or marked.
    printView.result = 1;
    EXPECT_THROW(commands->JvBitBtnPrintClick(), report::ReportError);
    EXPECT_TRUE(printView.previews.isEmpty());
    EXPECT_EQ(marks().values(), (QList<int>{0, 0, 0, 0}));
}

TEST_F(PrintCommandsTest, cancellingChangesNothing)
{
    MailClientStandIn mail;
    // Result 2 is also the view's default answer, so the dialog is shown once and nothing else
    // happens.
    printView.result = 2;
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(printView.dialogShown, 1);
    EXPECT_TRUE(printView.previews.isEmpty());
    EXPECT_FALSE(mail.wasStarted());
    EXPECT_TRUE(pdfFiles().isEmpty());
    EXPECT_EQ(marks().values(), (QList<int>{0, 0, 0, 0}));
}

TEST_F(PrintCommandsTest, anEmptyOrderListOpensNoDialog)
{
    // The other workstation empties the table and the refresh makes the order list empty, so the
    // dialog is never shown.
    otherWorkstation().exec("DELETE FROM vote");
    dm->ClientDataSetVote.refresh();
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(printView.dialogShown, 0);
}

// Another workstation stores a vote while this one's order list is already read: the printed
// list is read afresh, so the vote is printed and marked with the others.
TEST_F(PrintCommandsTest, aVoteStoredSinceTheListWasReadIsPrintedAndMarked)
{
    printView.result = 1;
    int late = 0;
    // The callback runs inside fiShowDruckDialog, after the order list was read, and captures late
    // by reference for the checks below.
    printView.whileDialogShown = [&] { late = addVote("KL", nudeln, 1); };
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(marks().value(late), 1);
    EXPECT_TRUE(printView.previewed.pageTexts(0).contains("KL"));
}

// Between printing and marking, other workstations store, change and delete votes: only the
// votes still as printed are marked.
TEST_F(PrintCommandsTest, onlyVotesStillAsPrintedAreMarked)
{
    // This snapshot of the order list is what pDruckUpdate compares with the rows as they stand
    // when it marks.
    const auto printed = TDataModuleMain::fGedruckteVotes(dm->ClientDataSetVote);
    const int late = addVote("KL", salami, 1);
    otherWorkstation().exec(QStringLiteral("UPDATE vote SET Anzahl = 5 WHERE ID = %1").arg(voteEF));
    otherWorkstation().exec(
        QStringLiteral("UPDATE vote SET Optionen = 'doch mild' WHERE ID = %1").arg(voteAB));
    otherWorkstation().exec(QStringLiteral("DELETE FROM vote WHERE ID = %1").arg(voteGH));
    dm->pDruckUpdate(printed);
    // AB's remarks and EF's count changed and GH is gone, so only CD still matches the snapshot.
    // The late vote was never part of it.
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 1}, {voteEF, 0}, {late, 0}}));
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 4);
}

TEST_F(PrintCommandsTest, twoProvidersOfOneNameArePrintedAndMarkedTogether)
{
    // A second provider with the same name and its own dish, so printing by name must include its
    // vote as well.
    const int second = addProvider("Wok Haus");
    const int vote = addVote("KL", addDish(second, "Frühlingsrolle", "3.00"), 2);
    printView.result = 1;
    printView.anbieter = "Wok Haus";
    commands->JvBitBtnPrintClick();
    EXPECT_EQ(marks(),
              (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 1}, {voteGH, 1}, {vote, 1}}));
    EXPECT_TRUE(printView.previewed.pageTexts(0).contains("KL"));

    dm->ClientDataSetVote.refresh();
    moveOrderListTo(vote);
    // The current row is the second provider's vote, marked 1, so the toggle sets 0 on the votes
    // of both same-named providers.
    commands->pPrintedStateChange();
    EXPECT_EQ(marks(),
              (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 0}, {voteGH, 0}, {vote, 0}}));
}

TEST_F(PrintCommandsTest, theToggleGivesTheProvidersVotesTheOppositeOfTheCurrentRowsMark)
{
    // Only EF is marked, so toggling on EF gives both Wok Haus votes 0, the opposite of EF's 1,
    // whatever GH held.
    setMark(voteEF, 1);
    dm->ClientDataSetVote.refresh();
    moveOrderListTo(voteEF);
    commands->pPrintedStateChange();
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 0}, {voteGH, 0}}));

    // Both marks are now 0 again apart from GH's 1. EF, the current row, is 0, so both votes
    // become 1.
    setMark(voteGH, 1);
    dm->ClientDataSetVote.refresh();
    moveOrderListTo(voteEF);
    commands->pPrintedStateChange();
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 1}, {voteGH, 1}}));
    EXPECT_EQ(dm->ClientDataSetVote.recordCount(), 4);
}

TEST_F(PrintCommandsTest, theTemplatesOpenInTheEditorOverTheOrderData)
{
    commands->EditAllClick();
    commands->EditOneClick();
    EXPECT_EQ(printView.editedTemplates,
              (QStringList{"ZMBBestellung.qr2", "ZMBBestellungEinzeln.qr2"}));
    // The print data set is open while the editor runs and closed once it returns.
    EXPECT_TRUE(printView.druckenOpenWhileEditing);
    EXPECT_EQ(printView.editedDataSets.value("ClientDataSetVote"), &dm->ClientDataSetVote);
    EXPECT_FALSE(dm->ClientDataSetDrucken.isActive());
}

// On a cluster each statement first waits for its node to catch up: the marks of a printed list,
// however long, go in one statement, so that other workstations' changes of the list do not give
// the marking up on every attempt.
TEST_F(PrintCommandsTest, aLongPrintedListIsMarkedInOneStatement)
{
    // Adds thirty votes alternating between the two dishes, with counts cycling through 1 to 3 and
    // NULL remarks on every fifth vote (n = 0, 5, …, 25), for 34 votes in all.
    for (int n = 0; n < 30; ++n)
        addVote("KL", n % 2 == 0 ? salami : nudeln, 1 + n % 3, n % 5 == 0 ? QString() : "mild");
    dm->ClientDataSetVote.refresh();
    const auto printed = TDataModuleMain::fGedruckteVotes(dm->ClientDataSetVote);
    // Com_update is this session's count of UPDATE statements, so the difference counts the
    // statements sent by pDruckUpdate.
    const auto updatesSent = [&] {
        return dm->SQLConnectionZMB.select(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_update'"))
            .rows.at(0)
            .at(1)
            .toInteger();
    };
    const qint64 before = updatesSent();
    dm->pDruckUpdate(printed);
    EXPECT_EQ(updatesSent() - before, 1);
    const QList<int> marked = marks().values();
    // The set of all marks is just {1}, so every one of the 34 votes was marked by that single
    // statement.
    EXPECT_EQ(QSet<int>(marked.cbegin(), marked.cend()), QSet<int>{1});
}
